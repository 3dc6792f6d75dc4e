# qv_glob_library(TARGET DIR): a static library of every .cpp below DIR/src, with
# DIR/include as its public include folder. Until the folder has sources the
# target is an interface library, so the project always configures.
function(qv_glob_library target dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/src/*.cpp)
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${dir}/include PRIVATE ${dir}/src)
    set(${target}_SCOPE PUBLIC PARENT_SCOPE)
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${dir}/include)
    set(${target}_SCOPE INTERFACE PARENT_SCOPE)
  endif()
endfunction()
