# Warnings are errors for every target of the project.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options(-Wall -Wextra -Werror -Wno-unknown-pragmas)
endif()
# GCC 12 reports overlapping copies, and bytes it thinks uninitialised, inside
# std::string's own inline code at high optimisation (known false positives of
# that release). The first says nothing about this project's code; the second
# stays visible as a warning but does not fail a Release build.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options(-Wno-restrict -Wno-error=maybe-uninitialized)
endif()
