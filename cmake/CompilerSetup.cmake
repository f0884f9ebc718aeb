# The compiler set-up every GasArchive build shares: the top-level project and the
# stand-alone fuzz project (fuzz/CMakeLists.txt) include this file.
#   GA_SANITIZERS: empty, "address" (with undefined behaviour), "thread", or "fuzzer"
#   (libFuzzer coverage with address and undefined behaviour; clang only).

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_AUTOMOC ON)
if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE RelWithDebInfo)
endif()

if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options(-Wall -Wextra)
endif()
# Qt's signal and slot keywords would clash with names in the libraries we use.
add_compile_definitions(QT_NO_KEYWORDS)

if("${GA_SANITIZERS}" STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif("${GA_SANITIZERS}" STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif("${GA_SANITIZERS}" STREQUAL "fuzzer")
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "the fuzz targets need clang (-DCMAKE_CXX_COMPILER=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
elseif(NOT "${GA_SANITIZERS}" STREQUAL "")
  message(FATAL_ERROR "GA_SANITIZERS: address, thread, fuzzer or empty, not '${GA_SANITIZERS}'")
endif()

# ccache, when it is installed and no launcher was chosen: a build folder made again, or
# a second checkout, compiles only what changed. It is told that the precompiled headers'
# time stamps and defines differ from build to build (cmake/BuildSpeed.cmake).
option(GA_CCACHE "compile through ccache when it is installed" ON)
if(GA_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  find_program(GA_CCACHE_PROGRAM ccache)
  if(GA_CCACHE_PROGRAM)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${GA_CCACHE_PROGRAM})
  endif()
endif()
