# The GNU layout on every other system, manual pages and documents compressed,
# and the Debian package made of it.

# The changelog's signature lines name the maintainer the build is configured
# with, in Debian's form "name <address>".
if(NOT CALCULATOR_MAINTAINER MATCHES "^([^<>]*[^<> ]) <([^<> ]+@[^<> ]+)>$")
  message(FATAL_ERROR "CALCULATOR_MAINTAINER is not \"name <user@host>\": ${CALCULATOR_MAINTAINER}")
endif()
set(MAINTAINER_NAME "${CMAKE_MATCH_1}")
set(MAINTAINER_ADDRESS "${CMAKE_MATCH_2}")
configure_file(changelog changelog @ONLY)

# Manual pages and the documents over 4 KB install compressed, as Debian wants
# them: gzip at its best, without name or time stamp, so that builds are
# reproducible.
find_program(GZIP gzip REQUIRED)
set(compressed)
function(compress source target)
  add_custom_command(OUTPUT "${target}.gz"
                     COMMAND "${CMAKE_COMMAND}" -E copy "${source}" "${target}"
                     COMMAND "${GZIP}" -9nf "${target}"
                     DEPENDS "${source}" VERBATIM)
  set(compressed ${compressed} "${target}.gz" PARENT_SCOPE)
endfunction()

configure_file("${PROJECT_SOURCE_DIR}/man/complex-calculator.1" man/complex-calculator.1 @ONLY)
configure_file("${PROJECT_SOURCE_DIR}/man/ru/complex-calculator.1" man/ru/complex-calculator.1 @ONLY)
set(man "${CMAKE_CURRENT_BINARY_DIR}/man")
compress("${man}/complex-calculator.1" "${man}/gz/complex-calculator.1")
compress("${man}/ru/complex-calculator.1" "${man}/gz/ru/complex-calculator.1")
compress("${CMAKE_CURRENT_BINARY_DIR}/changelog" "${CMAKE_CURRENT_BINARY_DIR}/gz/changelog")
compress("${PROJECT_SOURCE_DIR}/README.md" "${CMAKE_CURRENT_BINARY_DIR}/gz/README.md")
add_custom_target(compressed_documents ALL DEPENDS ${compressed})

install(TARGETS complex-calculator RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT program)
install(FILES "${man}/gz/complex-calculator.1.gz"
        DESTINATION "${CMAKE_INSTALL_MANDIR}/man1" COMPONENT documents)
install(FILES "${man}/gz/ru/complex-calculator.1.gz"
        DESTINATION "${CMAKE_INSTALL_MANDIR}/ru/man1" COMPONENT documents)
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/gz/README.md.gz" "${CMAKE_CURRENT_BINARY_DIR}/gz/changelog.gz"
        DESTINATION "${CMAKE_INSTALL_DOCDIR}" COMPONENT documents)
install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" DESTINATION "${CMAKE_INSTALL_DOCDIR}" COMPONENT licence)

# Debian holds the licence in its machine-readable copyright file instead.
file(READ "${PROJECT_SOURCE_DIR}/LICENSE" licence)
string(REGEX REPLACE "^.*\n\n(Permission)" "\\1" licence "${licence}")
string(REGEX REPLACE "\n+$" "" licence "${licence}")
string(REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REPLACE "\n" "\n " licence "${licence}")
set(EXPAT_TEXT " ${licence}")
configure_file(copyright.in copyright @ONLY)
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/copyright"
        DESTINATION "${CMAKE_INSTALL_DOCDIR}" COMPONENT debian EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL program documents debian)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
