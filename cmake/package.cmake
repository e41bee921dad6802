# The Debian package, built by CPack from the install rules:
#   cmake --build build/release --target package   (or: cd build/release && cpack -G DEB)
# gives dxfclean_<version>_<arch>.deb with the version of project().
set(DXFCLEAN_MAINTAINER "dxfclean maintainers <maintainers@dxfclean.invalid>" CACHE STRING
    "Maintainer named in the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dxfclean)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "${DXFCLEAN_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "cleans messy 2D DXF drawings into closed outlines")
set(CPACK_PACKAGE_DESCRIPTION
    "dxfclean turns messy two-dimensional DXF drawings into clean outlines for laser cutters, CNC
machines and plotters: polylines without doubled strokes, overlapping ends, back-tracking points,
spikes or self-crossings, joined end to end and closed wherever their ends meet.
.
The package holds the desktop program dxfclean (drop files or folders, preview, optimise, save)
and the batch tool dxfclean-cli, which needs no display.")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from what the programs are linked with (the wxWidgets GTK and base
# libraries among them); the Japanese font is what every text of the windows is drawn in.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk")

include(CPack)
