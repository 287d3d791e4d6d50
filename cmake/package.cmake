# `cpack -G DEB` in the build directory: a Debian package of what
# install.cmake installs, under /usr, its library dependencies found by
# dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kolcan)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the Kolcan toolchain developers")
# No address of the project's takes mail yet; .invalid says so.
set(CPACK_PACKAGE_CONTACT "Kolcan toolchain developers <kolcan@kolcan.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "toolchain for Kolcan, a Polish-keyword language compiled to DOS .COM programs")
# The summary above is the first line; this is the rest.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Kolcan is a line-oriented programming language with Polish keywords that
stands close to the machine: each statement compiles to a short, fixed
sequence of 8086 code. The package holds the compiler kc, the text-mode
editor kcedit with its compile key, the code page converter kodmik, the
DOS program runner kcrun, the source-level debugger kcdbg and the language
server kcls, with their manual pages, the language guide, example programs,
syntax files for vim and nano and a Neovim set-up for the language server.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# kcrun runs on its own processor and links no x86 engine, so the package
# depends on no libunicorn; only the tests need it (as their oracle).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)

# A native package's changelog, one entry for the version being built,
# dated by SOURCE_DATE_EPOCH when it is set.
string(TIMESTAMP kolcan_changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${CMAKE_BINARY_DIR}/changelog @ONLY)
kolcan_gzip(${CMAKE_BINARY_DIR}/changelog)
install(FILES ${CMAKE_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_INSTALL_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/package_extras.cmake)
include(CPack)
