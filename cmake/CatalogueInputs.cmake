# What the catalogue generator reads, found here or named by cache variables:
#   VIEWER_MINGW_ROOT          MinGW-w64 root (include/ with the headers, lib/ with the import libraries)
#   VIEWER_LLVM_ROOT           LLVM installation with libclang (include/clang-c, a libclang in lib/ to link against)
#   VIEWER_CLANG_RESOURCE_DIR  that clang's resource folder (its built-in headers)
#   VIEWER_SYSTEM_DLLS_DIR     32-bit system DLLs whose exports confirm functions (may be absent)
#   VIEWER_WINE_INCLUDE_DIR    Wine's headers, a second header set that adds functions (may be absent)
#   VIEWER_WINE_SOURCE_DIR     Wine's source (dlls/), whose definitions name parameters (may be absent)
#   VIEWER_SDK_METADATA_DIR    the extract of the Windows SDK metadata: a third witness of constants and
#                              structures, the functions no header declares (may be absent)
#   VIEWER_DATA_DIR            a folder with the data files to take instead (an unpacked release package)
# Sets VIEWER_LIBCLANG_FOUND.

if(NOT DEFINED VIEWER_MINGW_ROOT)
  if(MINGW AND CMAKE_HOST_WIN32)
    # A native MinGW-w64 compiler (MSYS2's MINGW32): the root is the folder above its bin/.
    get_filename_component(compiler_bin "${CMAKE_CXX_COMPILER}" DIRECTORY)
    get_filename_component(default_mingw_root "${compiler_bin}" DIRECTORY)
  else()
    set(default_mingw_root "/usr/i686-w64-mingw32")
  endif()
  set(VIEWER_MINGW_ROOT "${default_mingw_root}" CACHE PATH "MinGW-w64 root: the Windows headers and import libraries")
endif()

if(NOT DEFINED VIEWER_LLVM_ROOT)
  set(default_llvm_root "/usr/lib/llvm-14")
  find_program(VIEWER_LLVM_CONFIG NAMES llvm-config-14 llvm-config DOC "llvm-config that names the LLVM installation")
  if(VIEWER_LLVM_CONFIG)
    execute_process(COMMAND "${VIEWER_LLVM_CONFIG}" --prefix OUTPUT_VARIABLE llvm_prefix
      OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE llvm_config_result)
    if(llvm_config_result EQUAL 0 AND IS_DIRECTORY "${llvm_prefix}")
      set(default_llvm_root "${llvm_prefix}")
    endif()
  endif()
  set(VIEWER_LLVM_ROOT "${default_llvm_root}" CACHE PATH "LLVM installation whose libclang parses the Windows headers")
endif()

# Looked for by name, not with find_library: a cross build would search for Windows libraries.
# Only a library to link against counts, not a runtime alone (libclang.so.1).
set(VIEWER_LIBCLANG_FOUND OFF)
if(EXISTS "${VIEWER_LLVM_ROOT}/include/clang-c/Index.h")
  foreach(name IN ITEMS libclang.so libclang.dylib libclang.dll.a libclang.lib)
    if(EXISTS "${VIEWER_LLVM_ROOT}/lib/${name}")
      set(VIEWER_LIBCLANG_FOUND ON)
    endif()
  endforeach()
endif()

file(GLOB clang_resource_dirs LIST_DIRECTORIES true "${VIEWER_LLVM_ROOT}/lib/clang/*")
set(default_resource_dir "")
if(clang_resource_dirs)
  list(GET clang_resource_dirs 0 default_resource_dir)
endif()
set(VIEWER_CLANG_RESOURCE_DIR "${default_resource_dir}" CACHE PATH "The resource folder (built-in headers) of that libclang")

# On Windows the system's own 32-bit DLLs (SysWOW64 beside a 64-bit system); elsewhere Wine's,
# which carry the export tables of the DLLs they stand in for.
set(default_system_dlls "/usr/lib/i386-linux-gnu/wine/i386-windows")
if(CMAKE_HOST_WIN32)
  file(TO_CMAKE_PATH "$ENV{SystemRoot}" system_root)
  if(IS_DIRECTORY "${system_root}/SysWOW64")
    set(default_system_dlls "${system_root}/SysWOW64")
  else()
    set(default_system_dlls "${system_root}/System32")
  endif()
endif()
set(VIEWER_SYSTEM_DLLS_DIR "${default_system_dlls}" CACHE PATH "32-bit DLLs whose export tables confirm functions that a header declares and its import library lacks (may be absent)")

set(VIEWER_WINE_INCLUDE_DIR "/usr/include/wine/wine" CACHE PATH "Wine's include folder (windows/ with its Windows headers, msvcrt/ with their C runtime): a second header set that adds the functions no MinGW-w64 header declares (may be absent)")

# The folder tools/setup.sh unpacks Wine's source into (/usr/src/wine-source-VERSION), the
# newest where there are several. A value that is still the default of an earlier configure
# follows the default, so a folder unpacked after the first configure is taken.
file(GLOB wine_source_stamps "/usr/src/wine-source-*/.unpacked")
set(default_wine_source "")
if(wine_source_stamps)
  list(SORT wine_source_stamps COMPARE NATURAL)
  list(GET wine_source_stamps -1 newest_wine_source_stamp)
  get_filename_component(default_wine_source "${newest_wine_source_stamp}" DIRECTORY)
endif()
if(DEFINED VIEWER_WINE_SOURCE_DIR AND DEFINED VIEWER_WINE_SOURCE_DEFAULT AND
   VIEWER_WINE_SOURCE_DIR STREQUAL VIEWER_WINE_SOURCE_DEFAULT)
  set_property(CACHE VIEWER_WINE_SOURCE_DIR PROPERTY VALUE "${default_wine_source}")
endif()
set(VIEWER_WINE_SOURCE_DIR "${default_wine_source}" CACHE PATH "Wine's source folder (dlls/ with its C files and export lists): Wine's own definitions of its DLLs' functions name the parameters that the headers leave unnamed (empty: none)")
set(VIEWER_WINE_SOURCE_DEFAULT "${default_wine_source}" CACHE INTERNAL "The default VIEWER_WINE_SOURCE_DIR had at the last configure")
set(VIEWER_SDK_METADATA_DIR "${CMAKE_SOURCE_DIR}/external/windows-sdk-metadata" CACHE PATH "The extract of the Windows SDK metadata (constants.txt, types.txt, functions.txt, plain or .gz): where the two header sets differ, its value decides; it adds the functions that no header declares and gives the SDK's parameter names (may be absent)")

set(VIEWER_DATA_DIR "" CACHE PATH "A folder with Apis.txt, Constants.txt and Types.txt (an unpacked release package) to take instead of generating them; needed without libclang")
