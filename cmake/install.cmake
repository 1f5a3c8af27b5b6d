# Installation and the Debian package.
#
#   cmake --install <build> [--prefix <dir>]   bin/varlock and share/man/man1/varlock.1
#   cpack --config <build>/CPackConfig.cmake   varlock_<version>_<arch>.deb, the same under /usr
#
# Included at the end of the top-level CMakeLists.txt, once the varlock target exists.

include(GNUInstallDirs)

install(TARGETS varlock RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/docs/varlock.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME varlock)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "design calculator for an LF/VLF T antenna over buried radials")
set(CPACK_PACKAGE_CONTACT "VARLOCK maintainers <varlock@example.org>")
set(CPACK_STRIP_FILES ON)
# A Debian package installs under /usr; /usr/local is left to the local administrator.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "design calculator for an LF/VLF T antenna over buried radials
 A full-screen terminal program for radio amateurs who work an HF dipole and
 its twin feeder as a T antenna at LF and VLF, tuned by a loading coil against
 buried radials. From fourteen design values it computes the coil to wind and
 how the transmitter's power divides among radiation and the losses in the
 antenna wire, the coil and the ground.")

# The shared libraries that the binary links (ncursesw, tinfo, the C and C++
# runtimes) give the dependencies; without dpkg-shlibdeps they are named here.
find_program(VARLOCK_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(VARLOCK_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libgcc-s1, libstdc++6, libncursesw6, libtinfo6")
endif()

include(CPack)
