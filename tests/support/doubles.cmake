# The test doubles every harness shares (tests, sweep, fuzzers, benchmarks,
# checker tests): forwarding bases for Host and Platform, the in-memory
# platform and the scratch folder. No test framework: the fuzzers link it
# too. Included wherever a project needs it; defined once.
if(TARGET morvex_test_doubles)
  return()
endif()
add_library(morvex_test_doubles STATIC
  ${CMAKE_CURRENT_LIST_DIR}/memory_platform.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scratch_folder.cpp)
target_include_directories(morvex_test_doubles PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(morvex_test_doubles PUBLIC morvex_platform morvex_host morvex_common)
# Another writer in the folder, for the harnesses that run on Linux.
if(NOT WIN32)
  target_sources(morvex_test_doubles PRIVATE ${CMAKE_CURRENT_LIST_DIR}/second_writer.cpp)
endif()
