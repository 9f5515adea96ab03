# The checker's archive as a vendor unpacks it: the folder holds the
# program, the stand-in's library and the README, nothing else; unpacked
# into an empty folder away from the build, it checks a copy of the sample
# catalogue under Wine and says what the Linux checker says of the same
# files in the same folder, its whole report and its gcc lines, line for
# line (but for the separator in the files' names), with the same exit
# status.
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

# Both the whole report and the lines a CI annotator reads.
foreach(format text gcc)
  set(arguments --format ${format} --codepage 1252 --at "2026-12-22 09:30:05" ${catalogue_name})
  execute_process(COMMAND /bin/bash "${WINE_RUN}" "${UNPACKED}/morvex-check/morvex-check.exe" ${arguments}
    WORKING_DIRECTORY "${WORK}/vendor" RESULT_VARIABLE windows_status
    OUTPUT_VARIABLE windows_report ERROR_VARIABLE windows_errors)
  execute_process(COMMAND "${LINUX_CHECKER}" ${arguments}
    WORKING_DIRECTORY "${WORK}/vendor" RESULT_VARIABLE linux_status
    OUTPUT_VARIABLE linux_report ERROR_VARIABLE linux_errors)
  if(windows_report STREQUAL "")
    message(FATAL_ERROR "the unpacked checker wrote no ${format} report (exit status "
      "${windows_status}):\n${windows_errors}")
  endif()
  # The Windows checker names the files as given with its own separator:
  # in those names (where a line, a space or a quote is followed by the
  # catalogue's name) "/" takes its place. Paths of the Windows kind, which
  # both write, stay as they are.
  set(previous "")
  while(NOT windows_report STREQUAL previous)
    set(previous "${windows_report}")
    string(REGEX REPLACE "(^|[\n \"])(${catalogue_name}(/[^ :\"\n\\]*)*)\\\\" "\\1\\2/"
      windows_report "${windows_report}")
  endwhile()
  if(NOT windows_status STREQUAL linux_status OR NOT windows_report STREQUAL linux_report)
    file(WRITE "${WORK}/windows.${format}.txt" "${windows_report}")
    file(WRITE "${WORK}/linux.${format}.txt" "${linux_report}")
    message(FATAL_ERROR "in ${format}, the unpacked checker (exit status ${windows_status}) and "
      "the Linux checker (exit status ${linux_status}) disagree: see ${WORK}/windows.${format}.txt "
      "and linux.${format}.txt")
  endif()
  message(STATUS "${format}: the same report, exit status ${windows_status}")
endforeach()
