# Run by cpack while it stages the package, never by `cmake --install`:
# files only the Debian package carries, under the package's prefix.
file(INSTALL ${CMAKE_CURRENT_LIST_DIR}/lintian_overrides
     DESTINATION ${CPACK_PACKAGING_INSTALL_PREFIX}/share/lintian/overrides RENAME kolcan)
