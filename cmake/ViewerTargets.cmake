# Helpers that every module folder uses to add its tests.

set(VIEWER_WARNINGS -Wall -Wextra)

# A test of window-free code: built for the host (with sanitizers) and for Windows (run under Wine).
function(viewer_text_test name)
  add_executable(${name} ${ARGN})
  target_compile_options(${name} PRIVATE ${VIEWER_WARNINGS})
  target_link_libraries(${name} PRIVATE viewer_text GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name})
endfunction()

# A test that creates real windows; Windows only, run under Wine.
# DESKTOP: the test needs the foreground, focus or real input, so it never runs beside another such
# test; the test command runs these on their own, after all the others.
function(viewer_wine_test name)
  if(NOT WIN32)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 arg "DESKTOP" "TIMEOUT" "")
  add_executable(${name} ${arg_UNPARSED_ARGUMENTS})
  target_compile_options(${name} PRIVATE ${VIEWER_WARNINGS})
  target_link_libraries(${name} PRIVATE viewer_win GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name})
  if(arg_DESKTOP)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK desktop LABELS desktop)
  endif()
  if(arg_TIMEOUT)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${arg_TIMEOUT})
  else()
    set_tests_properties(${name} PROPERTIES TIMEOUT 300)
  endif()
endfunction()

# Adds every sub-folder of the current folder that has a CMakeLists.txt (test folders of a module).
function(viewer_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true "${CMAKE_CURRENT_SOURCE_DIR}/*")
  foreach(child IN LISTS children)
    if(IS_DIRECTORY "${child}" AND EXISTS "${child}/CMakeLists.txt")
      add_subdirectory("${child}")
    endif()
  endforeach()
endfunction()

# An end-to-end test of the built executable, driven from outside through tests/driver/driver.h;
# Windows only, never beside another DESKTOP test. Builds the application folder first.
function(viewer_e2e_test name)
  if(NOT WIN32)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "TIMEOUT" "")
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 300)
  endif()
  viewer_wine_test(${name} DESKTOP TIMEOUT ${arg_TIMEOUT} ${arg_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE viewer_driver)
  add_dependencies(${name} KivDAZIvudaz application_data)
endfunction()
