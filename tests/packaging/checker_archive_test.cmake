# The checker's archive as a vendor unpacks it: the folder holds the
# program, the stand-in's library and the README, nothing else; unpacked
# into an empty folder away from the build, it checks a copy of the sample
# catalogue under Wine and says what the Linux checker says of the same
# files, line for line (but for the separator in file names), with the same
# exit status.
#
#   cmake -DUNPACKED=<folder> -DCATALOGUE=<samples/catalogue>
#         -DLINUX_CHECKER=<morvex-check> -DWINE_RUN=<wine-run.sh> -DWORK=<folder>
#         -P checker_archive_test.cmake
#
# Run where the Wine prefix is ready and its services run (wineboot), as
# scripts/test-windows.sh runs the tests: the services that a first Wine
# program starts would hold its output open.
if(NOT EXISTS "${LINUX_CHECKER}")
  message(FATAL_ERROR "no Linux checker at ${LINUX_CHECKER} to compare with: build the ci preset first")
endif()

file(GLOB_RECURSE held RELATIVE "${UNPACKED}" "${UNPACKED}/*")
list(SORT held)
set(expected morvex-check/README.txt morvex-check/morvex-check.exe morvex-check/nxstandin.dll)
if(NOT held STREQUAL expected)
  message(FATAL_ERROR "the archive holds ${held}, not ${expected}")
endif()

# The same relative name for both checkers, in a folder of its own.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/vendor")
file(COPY "${CATALOGUE}" DESTINATION "${WORK}/vendor")
get_filename_component(catalogue_name "${CATALOGUE}" NAME)
set(arguments --format gcc --codepage 1252 --at "2026-12-22 09:30:05" ${catalogue_name})

execute_process(COMMAND /bin/bash "${WINE_RUN}" "${UNPACKED}/morvex-check/morvex-check.exe" ${arguments}
  WORKING_DIRECTORY "${WORK}/vendor" RESULT_VARIABLE windows_status
  OUTPUT_VARIABLE windows_findings ERROR_VARIABLE windows_errors)
execute_process(COMMAND "${LINUX_CHECKER}" ${arguments}
  WORKING_DIRECTORY "${WORK}/vendor" RESULT_VARIABLE linux_status
  OUTPUT_VARIABLE linux_findings ERROR_VARIABLE linux_errors)
# The Windows checker names the files with its own separator: the names
# below the catalogue are compared with "/" in its place.
set(previous "")
while(NOT windows_findings STREQUAL previous)
  set(previous "${windows_findings}")
  string(REGEX REPLACE "(${catalogue_name}(/[^ :\"\n\\]*)*)\\\\" "\\1/" windows_findings
    "${windows_findings}")
endwhile()
message(STATUS "the unpacked morvex-check.exe (exit status ${windows_status}):\n${windows_findings}${windows_errors}")
if(windows_findings STREQUAL "")
  message(FATAL_ERROR "the unpacked checker found nothing")
endif()
if(NOT windows_status STREQUAL linux_status OR NOT windows_findings STREQUAL linux_findings)
  file(WRITE "${WORK}/windows.txt" "${windows_findings}")
  file(WRITE "${WORK}/linux.txt" "${linux_findings}")
  message(FATAL_ERROR "the Linux checker (exit status ${linux_status}) says otherwise:\n${linux_findings}"
    "(both in ${WORK}: windows.txt, linux.txt)")
endif()
