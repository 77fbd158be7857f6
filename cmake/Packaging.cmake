# The Debian package (cpack -G DEB in the build folder): both programs and everything they
# install. The libraries it needs are read from the binaries by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zentrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "checks a web site for broken references and unused files")
# Lines of at most 80 characters: dpkg shows the description as it is written.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Zentrel reads a web site from its host over FTP, FTPS or SFTP, or from a local\n"
    "folder, crawls every HTML page reachable from the start page and reports the\n"
    "directories, files, references, unused files, invalid references, ignored\n"
    "references and duplicate files. It comes as a desktop program (zentrel) and as\n"
    "a command-line program for scripts and CI (zentrel-cli).")
set(ZENTREL_PACKAGE_MAINTAINER "Zentrel developers <zentrel@localhost>"
    CACHE STRING "Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${ZENTREL_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The desktop "Open" goes through xdg-open; the completion needs bash-completion.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "bash-completion, xdg-utils")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
# Debian's form: the licence named and found in /usr/share/common-licenses, not copied.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
include(CPack)
