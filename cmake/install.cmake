# Installation and the Debian package.
#
#   cmake --install <build> [--prefix <dir>]   bin/varlock, share/man/man1/varlock.1.gz and
#                                              share/doc/varlock/{copyright,changelog.gz}
#   cpack --config <build>/CPackConfig.cmake   varlock_<version>_<arch>.deb, the same under /usr
#
# Included at the end of the top-level CMakeLists.txt, once the varlock target exists.

include(GNUInstallDirs)

set(packaging ${PROJECT_BINARY_DIR}/packaging)

# The manual page and the changelog are installed compressed, as Debian wants
# them: gzip -9n, the most compression and no time stamp, so that the same
# sources give the same package.
find_program(VARLOCK_GZIP gzip REQUIRED)
set(compressed)
foreach(source IN ITEMS docs/varlock.1 cmake/debian/changelog)
  get_filename_component(name ${source} NAME)
  add_custom_command(
    OUTPUT ${packaging}/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/${source} ${packaging}/${name}
    COMMAND ${VARLOCK_GZIP} -9nf ${packaging}/${name}
    DEPENDS ${PROJECT_SOURCE_DIR}/${source}
    VERBATIM)
  list(APPEND compressed ${packaging}/${name}.gz)
endforeach()
add_custom_target(varlock_packaging ALL DEPENDS ${compressed})
add_dependencies(varlock varlock_packaging)

set(CPACK_PACKAGE_CONTACT "VARLOCK maintainers <varlock@example.org>")

# LICENSE in Debian's machine-readable copyright format: its copyright line,
# then the licence's text with each line indented and each blank line a dot.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
if(NOT licence MATCHES "\nCopyright \\(c\\) ([^\n]+)\n\n(.+)$")
  message(FATAL_ERROR "LICENSE has no line \"Copyright (c) <year> <holder>\" before its text")
endif()
set(varlock_copyright ${CMAKE_MATCH_1})
string(STRIP "${CMAKE_MATCH_2}" varlock_licence)
string(REPLACE "\n\n" "\n.\n" varlock_licence "${varlock_licence}")
string(REPLACE "\n" "\n " varlock_licence " ${varlock_licence}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/copyright.in ${packaging}/copyright @ONLY)

install(TARGETS varlock RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${packaging}/varlock.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${packaging}/copyright ${packaging}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME varlock)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "design calculator for an LF/VLF T antenna over buried radials")
set(CPACK_STRIP_FILES ON)
# A Debian package installs under /usr; /usr/local is left to the local administrator.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The extended description; CPack puts the summary above it as its first line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "VARLOCK puts an existing HF wire antenna on the air far below its own
bands, on 2200 m (136 kHz) or at VLF: the dipole and its twin feeder, the
feeder's wires in parallel, are worked as a T antenna, tuned by a large
loading coil at its foot against buried radials.

It is a full-screen terminal program. From fourteen design values (the
antenna, the radials, the soil, the coil former, the frequency and the power)
it shows how much of the transmitter's power is radiated and how much the
antenna wire, the coil and the ground take, what coil to wind, where to tap
it and what voltage it must stand, and, where a licence limits the radiated
power, how much transmitter power that allows. One letter changes one value
and everything is recomputed.")

# The shared libraries that the binary links (ncursesw, tinfo, the C and C++
# runtimes) give the dependencies; without dpkg-shlibdeps they are named here.
find_program(VARLOCK_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(VARLOCK_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libgcc-s1, libstdc++6, libncursesw6, libtinfo6")
endif()

include(CPack)
