# Helpers shared by every folder's CMakeLists.

# zumi_unit_test(<name> SOURCES <files...> LIBS <targets...>)
# A GoogleTest executable that runs without a display; built in every configuration,
# the sanitizer build included. Tests are labelled "unit".
function(zumi_unit_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main Threads::Threads)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS unit)
endfunction()

# zumi_gui_test(<name> SOURCES <files...> LIBS <targets...>)
# A GoogleTest executable that needs a display and a session bus (the test command runs
# ctest under xvfb-run and dbus-run-session). Not built in the sanitizer build.
function(zumi_gui_test name)
  if(ZUMI_SANITIZE)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main Threads::Threads)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS gui RUN_SERIAL TRUE)
endfunction()
