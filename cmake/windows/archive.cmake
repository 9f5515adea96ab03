# The add-on as archives for the CAD administrator, made with CPack:
#   morvex-<version>-nx-win64.zip          the NX custom directory morvex/
#                                          (application/morvex.dll,
#                                          startup/morvex.men, the ribbon tab
#                                          startup/morvex.rtb, INSTALL.txt);
#   morvex-<version>-nx-win64-symbols.zip  morvex/application/morvex.dll.debug,
#                                          the library's debug information,
#                                          not installed: kept to read a
#                                          crash address;
#   morvex-check-<version>-win64.zip       for the catalogue vendor: the
#                                          folder morvex-check/ (the checker
#                                          morvex-check.exe, the stand-in's
#                                          nxstandin.dll that it loads,
#                                          README.txt), when the stand-in is
#                                          built.
#
#   cpack --config build/windows/CPackConfig.cmake -B build/windows
#
# (scripts/test-windows.sh does this after the build.)
set(morvex_addon_text ${CMAKE_BINARY_DIR}/addon/INSTALL.txt)
# Windows line ends, for the administrator's editor.
configure_file(${CMAKE_CURRENT_LIST_DIR}/INSTALL.txt ${morvex_addon_text} @ONLY NEWLINE_STYLE CRLF)

install(FILES $<TARGET_FILE:morvex> DESTINATION morvex/application COMPONENT addon)
install(FILES ${PROJECT_SOURCE_DIR}/src/platform/win32/morvex.men
  ${PROJECT_SOURCE_DIR}/src/platform/win32/morvex.rtb DESTINATION morvex/startup COMPONENT addon)
install(FILES ${morvex_addon_text} DESTINATION morvex COMPONENT addon)
# Where it is found beside the library once both archives are unpacked in
# one place.
install(FILES $<TARGET_FILE:morvex>.debug DESTINATION morvex/application COMPONENT symbols)
set(morvex_archive_components addon symbols)

if(TARGET morvex-check)
  set(morvex_checker_text ${CMAKE_BINARY_DIR}/checker-archive/README.txt)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/CHECKER-README.txt ${morvex_checker_text} @ONLY
    NEWLINE_STYLE CRLF)
  install(TARGETS morvex-check RUNTIME DESTINATION morvex-check COMPONENT checker)
  install(TARGETS nxstandin RUNTIME DESTINATION morvex-check COMPONENT checker
    ARCHIVE DESTINATION lib COMPONENT checker_import_library EXCLUDE_FROM_ALL)
  install(FILES ${morvex_checker_text} DESTINATION morvex-check COMPONENT checker)
  list(APPEND morvex_archive_components checker)
  set(CPACK_ARCHIVE_CHECKER_FILE_NAME morvex-check-${MORVEX_PROGRAM_VERSION}-win64)
  # What is installed as a target (the checker's two files) is stripped as it
  # is packed; the add-on's library, a plain file here, is packed as built.
  set(CPACK_STRIP_FILES ON)
endif()

set(CPACK_GENERATOR ZIP)
set(CPACK_SOURCE_GENERATOR "")
set(CPACK_PACKAGE_NAME morvex)
set(CPACK_PACKAGE_VENDOR Morvex)
set(CPACK_PACKAGE_VERSION ${MORVEX_PROGRAM_VERSION})
set(morvex_archive_name morvex-${MORVEX_PROGRAM_VERSION}-nx-win64)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
# The archives' top level is the custom directory itself.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY OFF)
# One archive for each component, under its own name.
set(CPACK_COMPONENTS_ALL ${morvex_archive_components})
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_ARCHIVE_ADDON_FILE_NAME ${morvex_archive_name})
set(CPACK_ARCHIVE_SYMBOLS_FILE_NAME ${morvex_archive_name}-symbols)
include(CPack)

# Where the archives lie once made.
set(MORVEX_ARCHIVE ${CMAKE_BINARY_DIR}/${morvex_archive_name}.zip)
set(MORVEX_SYMBOLS_ARCHIVE ${CMAKE_BINARY_DIR}/${morvex_archive_name}-symbols.zip)
if(TARGET morvex-check)
  set(MORVEX_CHECKER_ARCHIVE ${CMAKE_BINARY_DIR}/${CPACK_ARCHIVE_CHECKER_FILE_NAME}.zip)
endif()
