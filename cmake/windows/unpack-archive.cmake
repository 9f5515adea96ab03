# Unpacks the add-on's archive into a fresh folder, as an administrator
# would, for the tests that read and load what it holds.
#
#   cmake -DARCHIVE=<zip> -DFOLDER=<folder> -P unpack-archive.cmake
if(NOT EXISTS "${ARCHIVE}")
  message(FATAL_ERROR "no archive ${ARCHIVE}: the build did not make it")
endif()
file(REMOVE_RECURSE "${FOLDER}")
file(MAKE_DIRECTORY "${FOLDER}")
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf "${ARCHIVE}"
  WORKING_DIRECTORY "${FOLDER}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cannot unpack ${ARCHIVE}: ${result}")
endif()
