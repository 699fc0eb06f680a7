# The Debian package, made by CPack from the install rules: `cpack -G DEB` in the build folder.

set(CPACK_PACKAGE_NAME quillet)
set(CPACK_PACKAGE_VERSION 0.6.0)
set(CPACK_PACKAGE_CONTACT "Quillet add-on developers <quillet@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "text and HTML editor host with the Lexitint, Trimlet and Huewave add-ons")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Quillet colours text and source files by word files as they are typed, cleans HTML with\n"
  "tidy (Trimlet) and makes gradient-coloured HTML from a line of text (Huewave).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
# The libraries' packages (SDL2, fontconfig, FreeType...) come from the images themselves;
# the kit's own libraries are inside.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/kit)
# Trimlet runs tidy, and the text is drawn in DejaVu Sans found through fontconfig.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "tidy, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "chromium | www-browser, xdg-utils")
include(CPack)
