# qv_loadable_module(TARGET OUTPUT_NAME SUBDIR): a module loaded at run time by
# file name, named "<OUTPUT_NAME>.dll" on Windows and "<OUTPUT_NAME>.so"
# elsewhere (the platform layer maps a ".dll" name to ".so" the same way), and
# placed in ${QV_STAGE_DIR}/<SUBDIR>.
function(qv_loadable_module target output_name subdir)
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    OUTPUT_NAME ${output_name}
    LIBRARY_OUTPUT_DIRECTORY ${QV_STAGE_DIR}/${subdir}
    RUNTIME_OUTPUT_DIRECTORY ${QV_STAGE_DIR}/${subdir})
  if(WIN32)
    set_target_properties(${target} PROPERTIES SUFFIX ".dll")
  else()
    set_target_properties(${target} PROPERTIES SUFFIX ".so")
  endif()
endfunction()
