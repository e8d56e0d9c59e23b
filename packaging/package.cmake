# The documentation installed beside the binary and the help file, and the
# Debian package `cpack -G DEB` makes of the whole install (scripts/package.sh
# configures a Release build with the prefix /usr for it).

# The address is a placeholder in a reserved domain: whoever publishes packages
# sets their own (-DQV_MAINTAINER="Name <address>").
set(QV_MAINTAINER "Quarvel developers <quarvel@quarvel.invalid>"
    CACHE STRING "Maintainer named in the Debian package and its changelog")
set(QV_DOC_DIR share/doc/quarvel)

# Manual page and changelog go in compressed the way Debian wants them: gzip -9
# without the name and time stamp, so that the same text gives the same bytes.
string(TIMESTAMP QV_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/packaging/quarvel.1.gz
  COMMAND sh -c "gzip -9nc '${CMAKE_SOURCE_DIR}/docs/quarvel.1' > '${CMAKE_BINARY_DIR}/packaging/quarvel.1.gz'"
  DEPENDS ${CMAKE_SOURCE_DIR}/docs/quarvel.1
  VERBATIM)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  COMMAND sh -c "gzip -9nc '${CMAKE_BINARY_DIR}/packaging/changelog' > '${CMAKE_BINARY_DIR}/packaging/changelog.gz'"
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(qv_docs ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/quarvel.1.gz ${CMAKE_BINARY_DIR}/packaging/changelog.gz)

install(FILES ${CMAKE_BINARY_DIR}/packaging/quarvel.1.gz DESTINATION share/man/man1)
install(FILES share/ovrexrc.example README.md ${CMAKE_CURRENT_LIST_DIR}/copyright
              ${CMAKE_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${QV_DOC_DIR})
# $acount (the auto-save counter) is the variable's name, not a misspelling.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/lintian-overrides DESTINATION share/lintian/overrides RENAME quarvel)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quarvel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Quarvel developers")
set(CPACK_PACKAGE_CONTACT ${QV_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${QV_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen text editor for character terminals")
set(CPACK_PACKAGE_DESCRIPTION
    "Quarvel is a small, fast emacs-style editor for character terminals. It shows\n"
    "windows onto buffers above a one-line message line and has a kill buffer,\n"
    "regions, word wrap, fill and justify, several buffers and windows, plain and\n"
    "pattern search, query-replace, incremental search and keyboard macros.\n"
    "\n"
    "Startup files and macros are written in a small command language with\n"
    "variables, functions and loops. Text can be filtered through shell commands,\n"
    "lock files guard against two people editing one file, and a failed save\n"
    "always leaves the file as it was.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # quarvel_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_QV_STRIP ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/strip.cmake)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
