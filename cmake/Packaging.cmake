# The Debian packages (cpack -G DEB in the build folder), one per install component:
# zentrel-cli (the command-line program, its network module, man page and completion; no Qt)
# and zentrel (the desktop program and its assets, depending on zentrel-cli of the same
# version). The libraries each needs are read from its binaries by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_PACKAGE_NAME zentrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The builder's to set; the changelog's trailer carries it too.
set(ZENTREL_DEB_MAINTAINER "Zentrel developers <developers@zentrel.org>"
    CACHE STRING "Maintainer field of the Debian packages")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${ZENTREL_DEB_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SOURCE zentrel)
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)

set(CPACK_DEBIAN_CLI_PACKAGE_NAME zentrel-cli)
set(CPACK_DEBIAN_CLI_PACKAGE_SECTION web)
set(CPACK_DEBIAN_CLI_PACKAGE_RECOMMENDS "bash-completion")
set(CPACK_COMPONENT_CLI_DESCRIPTION
    "checks a web site for broken references and unused files (command line)\n"
    "Zentrel reads a web site from its host over FTP, FTPS or SFTP, or from a local\n"
    "folder, crawls every HTML page reachable from the start page and reports the\n"
    "directories, files, references, unused files, invalid references, ignored\n"
    "references and duplicate files. This package holds zentrel-cli, the\n"
    "command-line program for scripts and CI; it needs no desktop libraries.")
set(CPACK_DEBIAN_DESKTOP_PACKAGE_NAME zentrel)
set(CPACK_DEBIAN_DESKTOP_PACKAGE_SECTION web)
set(CPACK_DEBIAN_DESKTOP_PACKAGE_DEPENDS "zentrel-cli (= ${PROJECT_VERSION})")
# The desktop "Open" goes through xdg-open.
set(CPACK_DEBIAN_DESKTOP_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_COMPONENT_DESKTOP_DESCRIPTION
    "checks a web site for broken references and unused files (desktop)\n"
    "Zentrel reads a web site from its host over FTP, FTPS or SFTP, or from a local\n"
    "folder, crawls every HTML page reachable from the start page and reports the\n"
    "directories, files, references, unused files, invalid references, ignored\n"
    "references and duplicate files. This package holds zentrel, the desktop\n"
    "program (Qt 6).")
string(REPLACE ";" "" CPACK_COMPONENT_CLI_DESCRIPTION "${CPACK_COMPONENT_CLI_DESCRIPTION}")
string(REPLACE ";" "" CPACK_COMPONENT_DESKTOP_DESCRIPTION "${CPACK_COMPONENT_DESKTOP_DESCRIPTION}")

# Each package's documentation folder: the copyright in Debian's form (the licence named and
# found in /usr/share/common-licenses, not copied) and the changelog of a native package.
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${CMAKE_BINARY_DIR}/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/changelog.gz
    COMMAND ${ZENTREL_GZIP} -9 -n -c ${CMAKE_BINARY_DIR}/changelog > ${CMAKE_BINARY_DIR}/changelog.gz
    DEPENDS ${CMAKE_BINARY_DIR}/changelog
    VERBATIM)
add_custom_target(zentrel_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/changelog.gz)
foreach(component cli desktop)
    set(package zentrel)
    if(component STREQUAL cli)
        set(package zentrel-cli)
    elseif(NOT ZENTREL_GUI)
        continue()
    endif()
    install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${CMAKE_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${component})
endforeach()
include(CPack)
