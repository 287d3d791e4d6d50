# Where `cmake --install` puts the programs, their manual pages, the
# documentation with the examples, and the vim, Neovim and nano files.
include(GNUInstallDirs)

install(TARGETS kc kcedit kodmik kcrun kcdbg kcls RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# A file made at configure time, installed gzipped as Debian installs pages
# and changelogs (-n: no name or time in the header, so builds are alike).
# configure_file reruns CMake when the input changes, so the .gz follows it.
find_program(KOLCAN_GZIP gzip REQUIRED)
function(kolcan_gzip file)
  execute_process(COMMAND ${KOLCAN_GZIP} -9 -n -k -f ${file} COMMAND_ERROR_IS_FATAL ANY)
endfunction()

# The pages carry the project version.
set(kolcan_man_pages kc.1 kcedit.1 kodmik.1 kcrun.1 kcdbg.1 kcls.1 kolcan.7)
foreach(page ${kolcan_man_pages})
  configure_file(${CMAKE_SOURCE_DIR}/man/${page}.in ${CMAKE_BINARY_DIR}/man/${page} @ONLY)
  kolcan_gzip(${CMAKE_BINARY_DIR}/man/${page})
  string(REGEX REPLACE ".*\\." "" section ${page})
  install(FILES ${CMAKE_BINARY_DIR}/man/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()

# The README links the guide where it stands in the source tree, docs/;
# installed, the guide lies beside it, so the links lose the folder there.
file(READ ${CMAKE_SOURCE_DIR}/README.md kolcan_readme)
string(REPLACE "](docs/guide.md" "](guide.md" kolcan_readme "${kolcan_readme}")
file(WRITE ${CMAKE_BINARY_DIR}/doc/README.md "${kolcan_readme}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/README.md)
install(FILES ${CMAKE_BINARY_DIR}/doc/README.md ${CMAKE_SOURCE_DIR}/docs/guide.md ${CMAKE_SOURCE_DIR}/cmake/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples
        FILES_MATCHING PATTERN "*.kci" PATTERN "Makefile")

install(DIRECTORY ${CMAKE_SOURCE_DIR}/editors/vim/ DESTINATION ${CMAKE_INSTALL_DATADIR}/vim/vimfiles)
install(FILES ${CMAKE_SOURCE_DIR}/editors/nano/kolcan.nanorc DESTINATION ${CMAKE_INSTALL_DATADIR}/nano)
# Neovim loads the plugins of share/nvim/site under /usr, /usr/local and
# ~/.local by itself, so the language server starts for a .kci at once.
install(FILES ${CMAKE_SOURCE_DIR}/editors/nvim/kolcan.lua DESTINATION ${CMAKE_INSTALL_DATADIR}/nvim/site/plugin)
