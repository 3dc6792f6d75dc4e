# Type libraries of the Windows build.
#
# qv_build_machine_program(OUTPUT SOURCE INCLUDE_DIRS...): a one-file program
#   for the machine that runs the build (a generator used during the build),
#   compiled with that machine's own C++ compiler even in a cross build.
# qv_type_library(IDL TLB [DEPENDS files...]): compiles IDL into the type
#   library TLB with widl, against the system's IDL files and stdole2.tlb.
if(NOT WIN32)
  return()
endif()

find_program(QV_BUILD_MACHINE_CXX NAMES c++ g++ clang++)
find_program(QV_WIDL NAMES x86_64-w64-mingw32-widl widl)
find_path(QV_SYSTEM_IDL_DIR oaidl.idl PATHS /usr/include/wine/wine/windows /usr/include/wine/windows
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_path(QV_STDOLE2_DIR stdole2.tlb PATHS /usr/lib/x86_64-linux-gnu/wine/x86_64-windows /usr/lib/wine/x86_64-windows
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT QV_BUILD_MACHINE_CXX OR NOT QV_WIDL OR NOT QV_SYSTEM_IDL_DIR OR NOT QV_STDOLE2_DIR)
  message(FATAL_ERROR "The Windows build compiles type libraries with widl against the system IDL files and "
    "stdole2.tlb (found: compiler '${QV_BUILD_MACHINE_CXX}', widl '${QV_WIDL}', IDL files '${QV_SYSTEM_IDL_DIR}', "
    "stdole2.tlb '${QV_STDOLE2_DIR}'): run scripts/setup-windows.sh")
endif()

function(qv_build_machine_program output source)
  set(includes)
  foreach(dir ${ARGN})
    list(APPEND includes -I${dir})
  endforeach()
  add_custom_command(OUTPUT ${output}
    COMMAND ${QV_BUILD_MACHINE_CXX} -std=c++20 -O1 -Wall -Wextra -Werror ${includes} -MD -MF ${output}.d
            ${source} -o ${output}
    DEPENDS ${source}
    DEPFILE ${output}.d
    COMMENT "Building ${output} for the build machine"
    VERBATIM)
endfunction()

function(qv_type_library idl tlb)
  cmake_parse_arguments(arg "" "" "DEPENDS" ${ARGN})
  add_custom_command(OUTPUT ${tlb}
    COMMAND ${QV_WIDL} --win64 -I${QV_SYSTEM_IDL_DIR} -L${QV_STDOLE2_DIR} -t -o ${tlb} ${idl}
    DEPENDS ${idl} ${arg_DEPENDS}
    COMMENT "Compiling the type library ${tlb}"
    VERBATIM)
endfunction()
