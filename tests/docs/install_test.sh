#!/bin/sh
# cmake --install into a temporary prefix puts every file in its place, the
# README's links to the guide lead to it both in the source tree and
# installed, and the installed kc builds the installed examples with their
# Makefile.
#   install_test.sh BUILD_DIR SOURCE_DIR
set -eu
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$1" --prefix "$prefix" >/dev/null

pages="share/man/man1/kc.1.gz share/man/man1/kcedit.1.gz share/man/man1/kodmik.1.gz share/man/man1/kcrun.1.gz
    share/man/man7/kolcan.7.gz"
for file in bin/kc bin/kcedit bin/kodmik bin/kcrun $pages \
    share/doc/kolcan/README.md share/doc/kolcan/guide.md share/doc/kolcan/copyright share/doc/kolcan/changelog.gz \
    share/doc/kolcan/examples/Makefile share/doc/kolcan/examples/hello.kci \
    share/vim/vimfiles/syntax/kolcan.vim share/vim/vimfiles/ftdetect/kolcan.vim share/vim/vimfiles/compiler/kc.vim \
    share/nano/kolcan.nanorc; do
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
check_guide_links "$2"
check_guide_links "$prefix/share/doc/kolcan"

cp -r "$prefix/share/doc/kolcan/examples" "$prefix/work"
make -s -C "$prefix/work" KC="$prefix/bin/kc" >/dev/null
for program in HELLO LICZ ZGADNIJ KOPIUJ EKRAN MYSZ; do
  [ -s "$prefix/work/$program.COM" ] || { echo "not built: $program.COM"; exit 1; }
done
