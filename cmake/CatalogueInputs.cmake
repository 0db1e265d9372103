# What the catalogue generator reads, found here or named by cache variables:
#   VIEWER_MINGW_ROOT          MinGW-w64 root of the system (include/ with the headers, lib/ with the
#                              import libraries) that the product is built with
#   VIEWER_CATALOGUE_MINGW_ROOT  the MinGW-w64 root whose headers and import libraries the catalogue
#                              describes: Debian's stable release's where tools/setup.sh unpacked it
#   VIEWER_LLVM_ROOT           LLVM installation with libclang (include/clang-c, a libclang in lib/ to link against)
#   VIEWER_CLANG_RESOURCE_DIR  that clang's resource folder (its built-in headers)
#   VIEWER_SYSTEM_DLLS_DIR     32-bit system DLLs whose exports confirm functions (may be absent)
#   VIEWER_WINE_INCLUDE_DIR    Wine's headers, a second header set that adds functions (may be absent)
#   VIEWER_WINE_SOURCE_DIR     Wine's source (dlls/), whose definitions name parameters (may be absent)
#   VIEWER_SDK_METADATA_DIR    the extract of the Windows SDK metadata: a third witness of constants and
#                              structures, the functions no header declares (may be absent)
#   VIEWER_CROSS_C_COMPILER, VIEWER_CROSS_CXX_COMPILER  the 32-bit Windows build's compilers, which the
#                              catalogue check asks
#   VIEWER_CATALOGUE_CXX_INCLUDE_DIRS  the C++ standard library's folders of that C++ compiler
#                              (libstdc++), which the generator's and the check's C++ units search first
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

# viewer_unpacked_input(VARIABLE FOLDERS SUBFOLDER FALLBACK DOC): a cache variable naming one of the
# folders that tools/setup.sh unpacks a package of Debian's stable release into (FOLDERS, a glob;
# each has a stamp .unpacked), the newest where there are several, SUBFOLDER below it; FALLBACK
# without one. A value that is still the default of an earlier configure (or, from before this
# default was kept, the fallback) follows the default, so a folder unpacked after the first
# configure is taken.
function(viewer_unpacked_input variable folders subfolder fallback doc)
  file(GLOB stamps "${folders}/.unpacked")
  set(default "${fallback}")
  if(stamps)
    list(SORT stamps COMPARE NATURAL)
    list(GET stamps -1 newest_stamp)
    get_filename_component(newest_folder "${newest_stamp}" DIRECTORY)
    set(default "${newest_folder}${subfolder}")
  endif()
  if(DEFINED ${variable})
    if(DEFINED ${variable}_DEFAULT)
      set(follows "${${variable}_DEFAULT}")
    else()
      set(follows "${fallback}")
    endif()
    if("${${variable}}" STREQUAL "${follows}")
      set_property(CACHE ${variable} PROPERTY VALUE "${default}")
    endif()
  endif()
  set(${variable} "${default}" CACHE PATH "${doc}")
  set(${variable}_DEFAULT "${default}" CACHE INTERNAL "The default ${variable} had at the last configure")
endfunction()

set(VIEWER_CATALOGUE_INPUTS_ROOT "/opt/catalogue-inputs" CACHE PATH "Where tools/setup.sh unpacks the MinGW-w64 headers and import libraries and Wine's headers of Debian's stable release")
viewer_unpacked_input(VIEWER_CATALOGUE_MINGW_ROOT "${VIEWER_CATALOGUE_INPUTS_ROOT}/mingw-w64-*" "/usr/i686-w64-mingw32"
  "${VIEWER_MINGW_ROOT}" "The MinGW-w64 root (include/, lib/) whose headers and import libraries the catalogue describes: Debian's stable release's where tools/setup.sh unpacked it, else the one the product is built with")
viewer_unpacked_input(VIEWER_WINE_INCLUDE_DIR "${VIEWER_CATALOGUE_INPUTS_ROOT}/libwine-dev-*" "/usr/include/wine/wine"
  "/usr/include/wine/wine" "Wine's include folder (windows/ with its Windows headers, msvcrt/ with their C runtime): a second header set that adds the functions no MinGW-w64 header declares (may be absent)")
# The folder tools/setup.sh unpacks Wine's source into (/usr/src/wine-source-VERSION). A cache of an
# earlier configure kept its default under another name.
if(DEFINED VIEWER_WINE_SOURCE_DEFAULT AND NOT DEFINED VIEWER_WINE_SOURCE_DIR_DEFAULT)
  set(VIEWER_WINE_SOURCE_DIR_DEFAULT "${VIEWER_WINE_SOURCE_DEFAULT}" CACHE INTERNAL "")
  unset(VIEWER_WINE_SOURCE_DEFAULT CACHE)
endif()
viewer_unpacked_input(VIEWER_WINE_SOURCE_DIR "/usr/src/wine-source-*" "" ""
  "Wine's source folder (dlls/ with its C files and export lists): Wine's own definitions of its DLLs' functions name the parameters that the headers leave unnamed (empty: none)")
set(VIEWER_SDK_METADATA_DIR "${CMAKE_SOURCE_DIR}/external/windows-sdk-metadata" CACHE PATH "The extract of the Windows SDK metadata (constants.txt, types.txt, functions.txt, guids.txt, plain or .gz): where the two header sets differ, its value decides; it adds the functions that no header declares and the GUIDs, and gives the SDK's parameter names (may be absent)")

set(VIEWER_CROSS_C_COMPILER "i686-w64-mingw32-gcc-posix" CACHE STRING "The C compiler of the 32-bit Windows build, which the catalogue check asks")
set(VIEWER_CROSS_CXX_COMPILER "i686-w64-mingw32-g++-posix" CACHE STRING "Its C++ compiler, which the catalogue check asks about the structures taken from C++ layouts")

# viewer_search_folders(COMPILER LANGUAGE VARIABLE): the folders COMPILER searches for <...> in LANGUAGE.
function(viewer_search_folders compiler language variable)
  execute_process(COMMAND "${compiler}" -x "${language}" -E -v -o /dev/null /dev/null
    ERROR_VARIABLE listing OUTPUT_QUIET RESULT_VARIABLE result)
  set(folders "")
  if(result EQUAL 0)
    string(REGEX MATCH "#include <\\.\\.\\.> search starts here:\n(.*)\nEnd of search list" block "${listing}")
    string(REPLACE "\n" ";" lines "${CMAKE_MATCH_1}")
    foreach(line IN LISTS lines)
      string(STRIP "${line}" folder)
      if(folder)
        get_filename_component(folder "${folder}" ABSOLUTE)
        list(APPEND folders "${folder}")
      endif()
    endforeach()
  endif()
  set(${variable} "${folders}" PARENT_SCOPE)
endfunction()

# The C++ standard library's folders: those the cross C++ compiler searches in C++ and not in C.
if(NOT DEFINED VIEWER_CATALOGUE_CXX_INCLUDE_DIRS)
  set(default_cxx_include_dirs "")
  find_program(catalogue_cxx_compiler NAMES "${VIEWER_CROSS_CXX_COMPILER}" NO_CACHE)
  if(catalogue_cxx_compiler)
    viewer_search_folders("${catalogue_cxx_compiler}" c++ cxx_folders)
    viewer_search_folders("${catalogue_cxx_compiler}" c c_folders)
    foreach(folder IN LISTS cxx_folders)
      if(NOT folder IN_LIST c_folders)
        list(APPEND default_cxx_include_dirs "${folder}")
      endif()
    endforeach()
  endif()
  set(VIEWER_CATALOGUE_CXX_INCLUDE_DIRS "${default_cxx_include_dirs}" CACHE STRING "The C++ standard library's folders (libstdc++ of VIEWER_CROSS_CXX_COMPILER, a list), which the catalogue generator's and the check's C++ units search first, as that compiler does (empty: none; the check then takes its compiler's own)")
endif()

set(VIEWER_DATA_DIR "" CACHE PATH "A folder with Apis.txt, Constants.txt and Types.txt (an unpacked release package) to take instead of generating them; needed without libclang")
