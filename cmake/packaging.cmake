# The Debian package: in a Release tree, `cpack -G DEB` makes kvaril_<version>_<arch>.deb,
# installing under /usr, with its dependencies computed from the program (dpkg-shlibdeps).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kvaril)
set(CPACK_PACKAGE_VENDOR Talvor)
set(CPACK_PACKAGE_CONTACT "Talvor <talvor@kvaril.example>")
set(CPACK_PACKAGE_HOMEPAGE_URL https://kvaril.example/)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "noughts and crosses on a four-dimensional board")
set(CPACK_PACKAGE_DESCRIPTION
    "Четырёхмерные крестики-нолики: noughts and crosses on a 3x3x3x3 board of 81 cells, against\n"
    "the computer or for two players at one keyboard. Three axes are drawn as three slanted\n"
    "3x3 grids, the fourth is the colour of a mark. The game's texts are in Russian.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Qt's translations give its dialog buttons the user's language; Liberation gives the fonts the
# window asks for.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation, fonts-dejavu-core, qt6-translations-l10n")
include(CPack)
