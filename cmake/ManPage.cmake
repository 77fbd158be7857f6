# A man page from docs/NAME.SECTION.in, carrying the project version, installed gzipped as
# Debian installs man pages, in the package of the install component. The plain page stays in
# the build folder for the tests.
find_program(ZENTREL_GZIP gzip REQUIRED)

function(zentrel_man_page name section component)
    set(page ${CMAKE_CURRENT_BINARY_DIR}/${name}.${section})
    configure_file(${CMAKE_SOURCE_DIR}/docs/${name}.${section}.in ${page} @ONLY)
    # -n: no name or time stamp inside, so the same page always gives the same bytes.
    add_custom_command(OUTPUT ${page}.gz
        COMMAND ${ZENTREL_GZIP} -9 -n -c ${page} > ${page}.gz
        DEPENDS ${page}
        VERBATIM)
    add_custom_target(${name}_man_page ALL DEPENDS ${page}.gz)
    install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section} COMPONENT ${component})
endfunction()
