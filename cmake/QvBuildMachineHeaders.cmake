# qv_build_machine_header_library(TARGET FOLDER): in a cross build, the
# header-only library that Debian installs for the build machine under
# /usr/include/FOLDER, as an imported target. Only that folder is made visible
# (through a link of its own), never the rest of the build machine's headers.
function(qv_build_machine_header_library target folder)
  if(TARGET ${target})
    return()
  endif()
  if(NOT EXISTS /usr/include/${folder})
    message(FATAL_ERROR "/usr/include/${folder} is missing: run scripts/setup.sh")
  endif()
  set(dir ${CMAKE_BINARY_DIR}/build-machine-headers)
  file(MAKE_DIRECTORY ${dir})
  file(CREATE_LINK /usr/include/${folder} ${dir}/${folder} SYMBOLIC)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${dir})
endfunction()
