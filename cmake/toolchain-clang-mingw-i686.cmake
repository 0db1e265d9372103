# Cross build of the 32-bit Windows executable with clang, on the MinGW-w64 headers, import
# libraries and C++ runtime (libstdc++, libgcc, posix threads) of the MinGW-w64 GCC, linked by lld.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(viewer_mingw_triple i686-w64-mingw32)
set(VIEWER_MINGW_ROOT "/usr/${viewer_mingw_triple}" CACHE PATH "MinGW-w64 root: the Windows headers and import libraries")
set(VIEWER_MINGW_GCC "${viewer_mingw_triple}-g++-posix" CACHE STRING "MinGW-w64 GCC (posix threads) whose C++ runtime the clang build uses")
# The MinGW linker (bfd) works as well, but warns about type-name sections of different sizes in
# clang's objects and GCC's libstdc++; lld takes either copy silently.
set(VIEWER_CLANG_LINKER lld CACHE STRING "Linker for clang's -fuse-ld= (lld, or bfd for the MinGW linker)")

set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET ${viewer_mingw_triple})
set(CMAKE_CXX_COMPILER_TARGET ${viewer_mingw_triple})
set(CMAKE_RC_COMPILER ${viewer_mingw_triple}-windres)
set(CMAKE_SYSROOT "${VIEWER_MINGW_ROOT}")

# clang does not take GCC's runtime folder (named like 12-posix) for a version, so it is asked of GCC.
execute_process(COMMAND "${VIEWER_MINGW_GCC}" -print-libgcc-file-name
  OUTPUT_VARIABLE viewer_libgcc OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE viewer_gcc_result)
if(NOT viewer_gcc_result EQUAL 0 OR NOT EXISTS "${viewer_libgcc}")
  message(FATAL_ERROR "${VIEWER_MINGW_GCC} did not name its libgcc; set VIEWER_MINGW_GCC to the MinGW-w64 g++")
endif()
get_filename_component(viewer_gcc_runtime "${viewer_libgcc}" DIRECTORY)
set(viewer_cxx_headers "${viewer_gcc_runtime}/include/c++")
if(NOT EXISTS "${viewer_cxx_headers}/vector")
  message(FATAL_ERROR "No libstdc++ headers in ${viewer_cxx_headers}")
endif()

set(CMAKE_CXX_FLAGS_INIT "-isystem ${viewer_cxx_headers} -isystem ${viewer_cxx_headers}/${viewer_mingw_triple} -isystem ${viewer_cxx_headers}/backward")
# One static executable: nothing beyond the system's own DLLs. GCC's driver links the posix threads
# library by itself; clang's only with -pthread.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fuse-ld=${VIEWER_CLANG_LINKER} -static -pthread -L${viewer_gcc_runtime}")

set(CMAKE_FIND_ROOT_PATH "${VIEWER_MINGW_ROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Packages (GoogleTest) only for the target, never the build machine's.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
