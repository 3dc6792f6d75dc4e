# Warnings are errors for every target of the project.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options(-Wall -Wextra -Werror -Wno-unknown-pragmas)
endif()
# GCC 12 reports overlapping copies inside std::string's own inline code at high
# optimisation (a known false positive of that release); it says nothing about
# this project's code.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options(-Wno-restrict)
endif()
