#!/bin/sh
# cmake --install into a temporary prefix puts every file in its place, the
# README's links to the guide lead to it both in the source tree and
# installed, and the installed kc builds the installed examples with their
# Makefile.
#   install_test.sh BUILD_DIR SOURCE_DIR
set -eu
build=$1 source=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

programs="kc kcedit kodmik kcrun kcdbg kcls"
pages=share/man/man7/kolcan.7.gz
for program in $programs; do
  pages="$pages share/man/man1/$program.1.gz"
done
for file in $(printf 'bin/%s ' $programs) $pages \
    share/doc/kolcan/README.md share/doc/kolcan/guide.md share/doc/kolcan/copyright share/doc/kolcan/changelog.gz \
    share/doc/kolcan/examples/Makefile share/doc/kolcan/examples/hello.kci \
    share/vim/vimfiles/syntax/kolcan.vim share/vim/vimfiles/ftdetect/kolcan.vim share/vim/vimfiles/compiler/kc.vim \
    share/nvim/site/plugin/kolcan.lua share/nano/kolcan.nanorc; do
  [ -f "$prefix/$file" ] || { echo "not installed: $file"; exit 1; }
done
for page in $pages; do
  gzip -t "$prefix/$page" || { echo "not a whole gzip file: $page"; exit 1; }
done
# The lintian overrides belong to the Debian package alone.
[ ! -e "$prefix/share/lintian" ] || { echo "installed outside the package: share/lintian"; exit 1; }

# Every link of a README to the guide leads to it.
check_guide_links() {
  links=$(grep -o '](\([^)#]*\)guide\.md' "$1/README.md" | sed 's/^](//')
  [ -n "$links" ] || { echo "$1/README.md: no link to the guide"; exit 1; }
  for link in $links; do
    [ -f "$1/$link" ] || { echo "$1/README.md: the link $link leads nowhere"; exit 1; }
  done
}
check_guide_links "$source"
check_guide_links "$prefix/share/doc/kolcan"

cp -r "$prefix/share/doc/kolcan/examples" "$prefix/work"
make -s -C "$prefix/work" KC="$prefix/bin/kc" >/dev/null
for program in HELLO LICZ ZGADNIJ KOPIUJ EKRAN MYSZ; do
  [ -s "$prefix/work/$program.COM" ] || { echo "not built: $program.COM"; exit 1; }
done
