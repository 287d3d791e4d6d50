#!/bin/sh
# Neovim, headless, as a client of kcls on a source with an error and on a
# program with an include file; kcls_client.lua checks the answers.
#   kcls_client_test.sh KCLS KC KOLCAN_LUA CLIENT_LUA
set -eu
command -v nvim > /dev/null || { echo "nvim not found: this test needs Neovim" >&2; exit 1; }
kcls=$(realpath "$1") kc=$(realpath "$2") snippet=$(realpath "$3") client=$(realpath "$4")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/kc"

# The editor's files are UTF-8; kc reads the same text as Mazowia bytes.
# Line 2's error stands after a label of Polish letters (":ZOLW" with Z-dot,
# O-acute, L-stroke), so a column counted in the wrong units shows.
printf 'ZWIEKSZ AI\r\n:\305\273\303\223\305\201W ZROB\r\nKONIEC\r\n' > "$work/BLAD.KCI"
printf 'ZWIEKSZ AI\r\n:\241\243\234W ZROB\r\nKONIEC\r\n' > "$work/kc/BLAD.KCI"
printf 'ZMIENNA %%LICZNIK\r\n%%LICZNIK=5\r\nZWIEKSZ %%LICZNIK, 2\r\nSKOK :DALEJ\r\nKONIEC\r\n#WSTAW LIB.KCI\r\n' \
  > "$work/MAIN.KCI"
printf '* Biblioteka\r\n:DALEJ\r\nPISZ8 %%LICZNIK\r\nKONIEC\r\n' > "$work/LIB.KCI"
cp "$work/MAIN.KCI" "$work/LIB.KCI" "$work/kc/"

cd "$work/kc"
status=0
"$kc" BLAD.KCI > /dev/null 2> "$work/kc.err" || status=$?
[ "$status" = 1 ] || { echo "kc BLAD.KCI ended with $status, not 1" >&2; exit 1; }
# The one variable lies first in the data, right after the code at 100h.
code=$("$kc" MAIN.KCI | sed -n 's/^Dlugosc programu: \([0-9]*\) bajtow$/\1/p')
[ -n "$code" ] || { echo "kc MAIN.KCI failed" >&2; exit 1; }

cd "$work"
KCLS=$kcls KOLCAN_LUA=$snippet KC_DIAGNOSTICS=$work/kc.err VARIABLE_ADDRESS=$(printf '%04X' $((0x100 + code))) \
  timeout 50 nvim --headless --clean -u NONE -c "luafile $client" < /dev/null
