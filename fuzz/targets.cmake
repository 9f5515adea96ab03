# The fuzz targets, shared by the libFuzzer build (fuzz/CMakeLists.txt) and
# the replay of their corpora in the ordinary test suite
# (tests/hardening.cmake).
set(MORVEX_FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR})
set(MORVEX_FUZZ_TARGETS
  line_reader
  line_classifier
  version_check
  parameter_list
  attribute_chunks
  part_naming
  whole_import
  checker_report)

# What a target needs beyond the shared support: the whole import runs the
# driver on the stand-in host.
set(MORVEX_FUZZ_LIBRARIES_whole_import morvex_entry morvex_core morvex_host_linked nxstandin nlohmann_json::nlohmann_json)
# The checker's reports are its library's own.
set(MORVEX_FUZZ_LIBRARIES_checker_report morvex_checker nlohmann_json::nlohmann_json)

# What every target shares: input helpers, the recording host, and the test
# doubles of tests/support (the in-memory platform, the answering one over
# the real files, the scratch folder), which convert text with
# morvex_platform's own code pages.
include(${MORVEX_FUZZ_DIR}/../tests/support/doubles.cmake)
add_library(morvex_fuzz_support STATIC
  ${MORVEX_FUZZ_DIR}/support/fuzz_input.cpp
  ${MORVEX_FUZZ_DIR}/support/recording_host.cpp
  ${MORVEX_FUZZ_DIR}/support/reference_text.cpp)
target_include_directories(morvex_fuzz_support PUBLIC ${MORVEX_FUZZ_DIR}/support)
target_link_libraries(morvex_fuzz_support PUBLIC morvex_test_doubles morvex_download
  morvex_partgen morvex_platform morvex_common)

# Adds the executable `name` for one target; extra arguments are more sources.
function(morvex_add_fuzz_executable name target)
  add_executable(${name} ${MORVEX_FUZZ_DIR}/targets/${target}_fuzzer.cpp ${ARGN})
  target_link_libraries(${name} PRIVATE morvex_fuzz_support ${MORVEX_FUZZ_LIBRARIES_${target}})
endfunction()
