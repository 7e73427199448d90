# Helpers shared by every folder's CMakeLists.

# zumi_unit_test(<name> SOURCES <files...> LIBS <targets...>)
# A GoogleTest executable that runs without a display; built in every configuration,
# the sanitizer build included. Tests are labelled "unit".
#
# ctest lists each executable's tests when it runs them; on a busy machine a sanitizer build can
# take longer to list them than the five seconds CMake allows by default.
set(ZUMI_TEST_LISTING_SECONDS 120)
function(zumi_unit_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main Threads::Threads)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                       DISCOVERY_TIMEOUT ${ZUMI_TEST_LISTING_SECONDS} PROPERTIES LABELS unit)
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
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                       DISCOVERY_TIMEOUT ${ZUMI_TEST_LISTING_SECONDS}
                       PROPERTIES LABELS gui RUN_SERIAL TRUE)
endfunction()

# zumi_fuzz_target(<name> SOURCES <files...> LIBS <targets...> SEEDS <folder> MAX_LEN <bytes>)
# A libFuzzer target, built only in the fuzz build (ZUMI_FUZZ). Its test, labelled "fuzz", runs
# it for ZUMI_FUZZ_SECONDS from the committed seeds; the inputs it finds stay in the build
# folder (<name>_corpus, searched on by the next run), and so does a crashing input
# (<name>-crash-*).
function(zumi_fuzz_target name)
  if(NOT ZUMI_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "SEEDS;MAX_LEN" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL OFF)
  # libFuzzer's runtime needs GCC's C++ library beside libc++ (named as a file: there is no
  # libstdc++.so link where libc++ is searched).
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} -l:libstdc++.so.6)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set(corpus ${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus)
  file(MAKE_DIRECTORY ${corpus})
  add_test(NAME fuzz.${name}
           COMMAND ${name} -max_total_time=${ZUMI_FUZZ_SECONDS} -max_len=${ARG_MAX_LEN}
                   -rss_limit_mb=1024 -artifact_prefix=${CMAKE_CURRENT_BINARY_DIR}/${name}-
                   ${corpus} ${ARG_SEEDS})
  set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz)
endfunction()
