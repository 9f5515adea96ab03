# Hardening, in the ordinary test suite of both presets: the fuzz targets
# replayed over their seed corpora and the inputs they once found, the
# fault-injection sweep over every host call and allocation of whole
# imports, and the bad-input corpus. Included from tests/CMakeLists.txt;
# the fuzzing itself is fuzz/ (scripts/test-fuzz.sh).
if(WIN32 OR NOT MORVEX_BUILD_STANDIN)
  return()
endif()

get_filename_component(morvex_hardening_root ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
set(morvex_hardening_figures ${CMAKE_BINARY_DIR}/hardening)
find_package(GTest REQUIRED)
find_package(nlohmann_json REQUIRED)
include(GoogleTest)

# The fuzz targets without libFuzzer: every file of their corpora, once.
include(${morvex_hardening_root}/fuzz/targets.cmake)
foreach(target ${MORVEX_FUZZ_TARGETS})
  morvex_add_fuzz_executable(morvex_fuzz_replay_${target} ${target}
    ${MORVEX_FUZZ_DIR}/support/replay_main.cpp)
  add_test(NAME fuzz_replay.${target}
    COMMAND morvex_fuzz_replay_${target} ${MORVEX_FUZZ_DIR}/corpus/${target}
      ${MORVEX_FUZZ_DIR}/regressions/${target})
  set_tests_properties(fuzz_replay.${target} PROPERTIES LABELS hardening)
endforeach()

# The harness: whole imports on the stand-in in child processes, each raw
# host call passing through a wrapper of ours (the harness's own table of
# the calls, made from their list), and a global operator new that can run
# out on purpose.
set(morvex_hardening_harness_sources
  ${CMAKE_CURRENT_LIST_DIR}/sweep/harness/allocation_faults.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sweep/harness/figures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sweep/harness/file_identity.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sweep/harness/host_call_log.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sweep/harness/host_call_logger.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sweep/harness/import_run.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sweep/harness/observed_platform.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sweep/harness/replacement_check.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sweep/harness/run_checks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sweep/harness/run_report.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sweep/harness/scenario.cpp)
add_library(morvex_hardening_harness OBJECT ${morvex_hardening_harness_sources})
target_include_directories(morvex_hardening_harness PUBLIC ${CMAKE_CURRENT_LIST_DIR}/sweep/harness
  ${morvex_hardening_root}/src ${morvex_hardening_root}/standin/lib)
target_link_libraries(morvex_hardening_harness PUBLIC morvex_test_doubles morvex_platform morvex_entry morvex_core morvex_host_linked nxstandin
  GTest::gtest nlohmann_json::nlohmann_json)
target_compile_definitions(morvex_hardening_harness PRIVATE
  MORVEX_FIGURES_DIR="${morvex_hardening_figures}")

function(morvex_add_hardening_test name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE morvex_hardening_harness GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    MORVEX_CORPUS_DIR="${CMAKE_CURRENT_LIST_DIR}/corpus/fixtures")
  # The longest tests of the suite: started first, so that the shorter ones
  # fill the other processors meanwhile rather than wait at the end.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 900 LABELS hardening
    COST 1000)
endfunction()

morvex_add_hardening_test(morvex_fault_sweep ${CMAKE_CURRENT_LIST_DIR}/sweep/fault_sweep_test.cpp)
set(morvex_corpus_test_sources
  ${CMAKE_CURRENT_LIST_DIR}/corpus/bad_input_test.cpp)
if(morvex_corpus_test_sources)
  morvex_add_hardening_test(morvex_bad_input_corpus ${morvex_corpus_test_sources})
endif()
