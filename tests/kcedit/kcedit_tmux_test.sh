#!/bin/bash
# The editor in a real terminal: open a source with F3, type a line with
# Polish letters, save with F2, compile with F9 (good, then bad), open the
# ASCII chart, quit with F10; then check the .COM and the saved bytes.
# Usage: kcedit_tmux_test.sh BUILD_DIR. Exit 77 (skipped) without tmux or kc.
set -u
build=$(cd "$1" && pwd)

. "$(dirname "$0")/tmux_lib.sh"

cp "$build/kc" "$work/kc"
printf 'KONIEC\r\n' >"$work/prog.kci"

start_kcedit

open_with_f3 prog

t send-keys -t kcedit -l "PISZL Łódź"
t send-keys -t kcedit Enter
wait_for "PISZL Łódź"
t send-keys -t kcedit F2
wait_until grep -q PISZL "$work/prog.kci"

t send-keys -t kcedit F9
wait_for_file "$work/PROG.COM"
# The chart opens only when no message box holds the screen.
t send-keys -t kcedit M-o
wait_for "Znaki ASCII"
t send-keys -t kcedit -l "c"
wait_for "Dzies.:   0 Heks.: 00"
screen | grep -qF "Blad" && fail "an error box after a good compile"
t send-keys -t kcedit M-F4
expected="8c c8 8e d8 ba 0f 01 b4 09 cd 21 b4 4c cd 21 9c a2 64 a6 0d 0a 24"
[ "$(bytes "$work/PROG.COM")" = "$expected" ] || fail "PROG.COM is $(bytes "$work/PROG.COM")"

t send-keys -t kcedit -l "ZLE"
t send-keys -t kcedit Enter F2 F9
wait_for "Blad kompilacji!"
t send-keys -t kcedit Enter

t send-keys -t kcedit M-o
t send-keys -t kcedit -l "c"
wait_for "Dzies.:   0 Heks.: 00"
t send-keys -t kcedit -l "A"
wait_for "Dzies.:  65 Heks.: 41"

t send-keys -t kcedit F10
ended() { ! t has-session -t kcedit 2>/dev/null; }
wait_until ended || fail "F10 did not end the editor"

saved="50 49 53 5a 4c 20 9c a2 64 a6 0d 0a 5a 4c 45 0d 0a 4b 4f 4e 49 45 43 0d 0a"
[ "$(bytes "$work/prog.kci")" = "$saved" ] || fail "prog.kci holds $(bytes "$work/prog.kci")"
echo "kcedit end-to-end run passed"
