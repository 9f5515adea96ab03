# The add-on as archives for the CAD administrator, made with CPack:
#   morvex-<version>-nx-win64.zip          the NX custom directory morvex/
#                                          (application/morvex.dll,
#                                          startup/morvex.men, the ribbon tab
#                                          startup/morvex.rtb, INSTALL.txt);
#   morvex-<version>-nx-win64-symbols.zip  morvex/application/morvex.dll.debug,
#                                          the library's debug information,
#                                          not installed: kept to read a
#                                          crash address.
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
set(CPACK_COMPONENTS_ALL addon symbols)
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_ARCHIVE_ADDON_FILE_NAME ${morvex_archive_name})
set(CPACK_ARCHIVE_SYMBOLS_FILE_NAME ${morvex_archive_name}-symbols)
include(CPack)

# Where the archives lie once made.
set(MORVEX_ARCHIVE ${CMAKE_BINARY_DIR}/${morvex_archive_name}.zip)
set(MORVEX_SYMBOLS_ARCHIVE ${CMAKE_BINARY_DIR}/${morvex_archive_name}-symbols.zip)
