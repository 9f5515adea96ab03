# The Linux checker as a Debian package for the catalogue vendor, made with
# CPack:
#   morvex-check_<version>_<architecture>.deb
#     /usr/bin/morvex-check
#     /usr/lib/morvex-check/libnxstandin.so     the stand-in host's library,
#                                               the checker's alone
#     /usr/share/doc/morvex-check/README        its use in a vendor's CI
# Its Depends are the packages of the shared libraries the two programs
# load, as dpkg-shlibdeps finds them on the building machine.
#
#   cpack -G DEB --config build/ci/CPackConfig.cmake
#
# (the tests in tests/packaging make it and install it into a fresh root).
set(morvex_check_private_libraries lib/morvex-check)
# The installed checker finds the stand-in's library in its private folder.
set_target_properties(morvex-check PROPERTIES
  INSTALL_RPATH "$ORIGIN/../${morvex_check_private_libraries}")
install(TARGETS morvex-check RUNTIME DESTINATION bin COMPONENT checker)
install(TARGETS nxstandin LIBRARY DESTINATION ${morvex_check_private_libraries} COMPONENT checker)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/README.vendors DESTINATION share/doc/morvex-check
  RENAME README COMPONENT checker)

set(CPACK_GENERATOR DEB)
set(CPACK_SOURCE_GENERATOR "")
set(CPACK_PACKAGE_NAME morvex-check)
set(CPACK_PACKAGE_VENDOR Morvex)
set(CPACK_PACKAGE_VERSION ${MORVEX_PROGRAM_VERSION})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_COMPONENTS_ALL checker)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Morvex")
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "checks Morvex download files: what an import into Siemens NX would make of each")
set(CPACK_PACKAGE_DESCRIPTION
  "For the catalogue vendor: runs the Morvex import of each download file on a stand-in of the NX Open calls and reports what it made, every mistake at its line, as text, gcc lines, JSON, SARIF or GitHub Actions commands.")
# Stripped as packed: the build keeps its line tables.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The stand-in's library is the package's own: dpkg-shlibdeps finds it there
# (the folder is relative to the package's root) and asks for no package.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS usr/${morvex_check_private_libraries})
include(CPack)

# Where the package lies once made.
set(MORVEX_DEBIAN_PACKAGE_DIR ${CPACK_PACKAGE_DIRECTORY})
