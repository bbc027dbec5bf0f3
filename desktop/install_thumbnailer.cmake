# Writes the thumbnailer entry as it installs: its Exec names zedconv by the path it is installed
# at, below the prefix installed to (make install PREFIX=..., the package's /usr), since a
# thumbnailing service need not have that bin folder in its PATH.
#
# Run by install(CODE): TEMPLATE and BINDIR (relative to the prefix) are set by the caller.
set(zed_thumbnailers "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/thumbnailers")
set(ZEDCONV "${CMAKE_INSTALL_PREFIX}/${BINDIR}/zedconv")
message(STATUS "Installing: ${zed_thumbnailers}/zedcells.thumbnailer")
configure_file("${TEMPLATE}" "${zed_thumbnailers}/zedcells.thumbnailer" @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${zed_thumbnailers}/zedcells.thumbnailer")
