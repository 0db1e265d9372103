# Cross build of the 32-bit Windows executable with MinGW-w64 (posix threads for std::mutex).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(viewer_mingw_triple i686-w64-mingw32)
set(VIEWER_MINGW_ROOT "/usr/${viewer_mingw_triple}" CACHE PATH "MinGW-w64 root: the Windows headers and import libraries")

set(CMAKE_C_COMPILER ${viewer_mingw_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${viewer_mingw_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${viewer_mingw_triple}-windres)

set(CMAKE_FIND_ROOT_PATH "${VIEWER_MINGW_ROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Packages (GoogleTest) only for the target, never the build machine's.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One static executable: nothing beyond the system's own DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
