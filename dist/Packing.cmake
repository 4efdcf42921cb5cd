# CPack settings for `cpack -G DEB` in the build folder: the package's dependencies are computed
# from the installed programs by dpkg-shlibdeps, not listed by hand.
set(CPACK_PACKAGE_NAME vantor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tarsel&Ombrik")
set(CPACK_PACKAGE_CONTACT "Tarsel&Ombrik" CACHE STRING "Maintainer named in the Debian package")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "two-player space shooter on one keyboard")
set(CPACK_PACKAGE_DESCRIPTION
    "Two player ships share one keyboard while two timed waves of enemy squadrons hunt them. \
A hidden console tunes the game while it runs.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
