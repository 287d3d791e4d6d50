# `cpack -G DEB` in the build directory: a Debian package of what
# install.cmake installs, under /usr, its library dependencies found by
# dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kolcan)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the Kolcan toolchain developers")
set(CPACK_PACKAGE_CONTACT "Kolcan toolchain developers <kolcan@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "toolchain for Kolcan, a Polish-keyword language compiled to DOS .COM programs")
# The summary above is the first line; this is the rest.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Kolcan is a line-oriented programming language with Polish keywords that
stands close to the machine: each statement compiles to a short, fixed
sequence of 8086 code. The package holds the compiler kc, the text-mode
editor kcedit with its compile key, the code page converter kodmik and the
DOS program runner kcrun, with their manual pages, the language guide,
example programs and syntax files for vim and nano.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
