#!/bin/sh
# The vim files: a .kci file (either case) gets the kolcan file type, is
# read as latin1 whatever 'fileencodings' says and written back byte for
# byte, with CR LF whatever it was read with; its statements (Mazowia
# spellings too), labels and comments are coloured (a remark only where one
# can stand, a * in a text stays text, a lone * swallows the next line), with
# no error from the syntax file; and ":compiler kc" then ":make" lists kc's
# warnings and errors with their types, jumping to the first.
#   vim_files_test.sh VIMFILES_DIR KC      (exit 77: no vim here)
set -u
command -v vim >/dev/null || exit 77
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
mkdir bin && ln -s "$2" bin/kc

printf 'ZMIENNA %%N\n:PETLA\n* uwaga\nKONIEC\nNIC * uwaga\nPISZL 2 * 3\n*\nAX=5\nAX=6\nNIC *\nAX=7\n' > lf.kci
cp lf.kci UPPER.KCI
# ZWIEKSZ, ZWIEKSZ in lower case, PORownaj, LADUJ, CZYSC with their Polish
# letters in Mazowia, then the UTF-8 spelling, which kc does not take, and
# two Polish letters in a text.
printf 'ZWI\220KSZ AL\r\nzwi\221ksz al\r\nPOR\243WNAJ AL,1\r\n\234ADUJ\r\nCZY\230\225\r\nZWI\304\230KSZ AL\r\nPISZL \206\247\r\n' \
  > mazowia.kci
cp mazowia.kci mazowia.orig
printf 'NIC\r\n#WSTAW lib.kci\r\n' > main.kci
printf 'AXE=5\r\nPISZ8 %%X\r\nKONIEC\r\n' > lib.kci
mkdir W.COM && printf 'KONIEC\r\n' > w.kci

cat > test.vim <<'EOF'
let s:report = []
function! s:Group(line, column)
  let id = synID(a:line, a:column, 1)
  return id ? synIDattr(id, 'name') : 'text'
endfunction
function! s:Note(...)
  call add(s:report, join(a:000))
endfunction
" The entries of the quickfix list, then where the jump went.
function! s:NoteList()
  for e in getqflist()
    call s:Note(e.type == '' ? '-' : join([e.type, e.nr, bufname(e.bufnr), e.lnum, e.col]), e.text)
  endfor
  call s:Note('at', bufname('%'), line('.'))
endfunction

silent e lf.kci
call s:Note(&ft, &ff, s:Group(1,1), s:Group(2,1), s:Group(3,1), s:Group(5,5), s:Group(6,9))
" From the bottom up: a swallowed line is found without the line before drawn.
call s:Note(s:Group(11,1), s:Group(10,5), s:Group(9,1), s:Group(8,1), s:Group(7,1), s:Group(8,1))
silent w
silent e UPPER.KCI
call s:Note(&ft, &ff)
set fileencodings=ucs-bom,utf-8,latin2
silent e mazowia.kci
call s:Note(&fenc, &fileencodings, s:Group(1,1), s:Group(2,1), s:Group(3,1), s:Group(4,1), s:Group(5,1), s:Group(6,1))
silent w

silent e main.kci
compiler kc
silent make
call s:NoteList()
silent e w.kci
compiler kc
silent make
call s:NoteList()
call writefile(s:report, 'report')
qa!
EOF

PATH="$dir/bin:$PATH" vim -Nu NONE -i NONE -es --cmd "set rtp^=$1" --cmd 'filetype on' --cmd 'syntax on' \
  -S test.vim 2>errors >/dev/null
expected='kolcan dos kolcanDeclaration kolcanLabel kolcanComment kolcanComment text
kolcanComment kolcanComment kolcanRegister kolcanComment kolcanComment kolcanComment
kolcan dos
latin1 ucs-bom,utf-8,latin2 kolcanStatement kolcanStatement kolcanStatement kolcanStatement kolcanStatement text
W -1 lib.kci 1 1 "AXE" czytane jako rejestr po dwoch pierwszych literach, a nie jest rejestrem
- main.kci:2: w pliku wstawionym stad
E 4 lib.kci 2 1 Zly parametr w poleceniu PISZ8
at lib.kci 1
E 2 W.COM 0 0 Blad dyskowy!
at W.COM 1'
status=0
report=$(cat report 2>/dev/null)
[ "$report" = "$expected" ] || { echo "vim reported:"; echo "$report"; status=1; }
[ ! -s errors ] || { cat errors; status=1; }
grep -q "$(printf 'KONIEC\r')" lf.kci || { echo "not written with CR LF"; status=1; }
cmp -s mazowia.kci mazowia.orig || { echo "the Mazowia bytes were not written back as read"; status=1; }
exit $status
