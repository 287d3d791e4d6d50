#!/bin/bash
# kcdbg in a real terminal, one flow per row of the table at the end:
# stepping and a breakpoint, editing a variable, the program's own screen,
# typing into a program, Ctrl-C in an endless loop, a source in error, a
# missing source, and a larger terminal that is resized.
# Usage: kcdbg_tmux_test.sh BUILD_DIR [FLOW...]. Exit 77 (skipped) without tmux.
set -u
build=$(cd "$1" && pwd)
shift
fixtures=$(cd "$(dirname "$0")/fixtures" && pwd)

# shellcheck source=../kcedit/tmux_lib.sh
. "$(dirname "$0")/../kcedit/tmux_lib.sh"
[ -x "$build/kcdbg" ] || { echo "kcdbg not built: skipped"; exit 77; }
cp "$fixtures"/*.kci "$work"

keys() { t send-keys -t kcedit "$@"; }
row_shows() { screen | sed -n "$1p" | grep -qF -- "$2"; }
lacks() { ! shows "$1"; }
# start_kcdbg SOURCE [WIDTH HEIGHT]: waits for the status line's key labels.
start_kcdbg() {
    local source=$1
    shift
    open_pane "$work" "env LANG=C.UTF-8 $build/kcdbg $source" "$@"
    wait_for "F7 Krok"
}
# The column where text first stands on the screen, from 0, counted in characters.
column_of() {
    local LC_ALL=C.UTF-8 line
    line=$(screen | grep -F -- "$1" | head -1)
    line=${line%%"$1"*}
    echo "${#line}"
}

# ---- flows -----------------------------------------------------------------

step_and_breakpoint() {
    start_kcdbg calls
    wait_for "►%N=1"
    keys F7
    wait_for "►LICZ()"
    keys F7
    wait_for "►ZWIEKSZ %N"
    keys F8
    wait_for "►KONIEC LICZ()"
    keys C-F2
    wait_for "Start"
    keys Down Down F2
    wait_for "• AL=7"
    keys F9
    wait_for "•►AL=7"
    shows "Pulapka" || fail "no breakpoint stop told"
    keys F9
    wait_for "wyjscia 7"
}

edit_variable() {
    start_kcdbg calls
    keys M-z
    wait_for "Zmien wartosc"
    keys Enter
    wait_for "Wartosc %N"
    keys BSpace
    t send-keys -t kcedit -l "\$2A"
    keys Enter
    wait_for "42    \$002A"
    keys F7
    wait_for "1     \$0001"
}

user_screen() {
    start_kcdbg screen
    keys F9
    wait_for "Ekran programu"
    lacks "F7 Krok" || fail "the debugger's screen over the program's"
    keys x
    wait_for "wyjscia"
    keys Enter M-F5
    wait_until lacks "F7 Krok" || fail "Alt+F5 showed no program screen"
    shows "Ekran programu" || fail "the program's screen is not shown whole"
    keys x
    wait_for "F7 Krok"
}

typing_into_program() {
    start_kcdbg keys
    keys F9
    wait_for "Imie?"
    t send-keys -t kcedit -l "Ala"
    keys Enter
    wait_for "wyjscia"
    shows "'Ala" || fail "the typed name is not in the variable"
}

ctrl_c_in_loop() {
    start_kcdbg loop
    keys F9
    wait_for "Petla"
    keys C-c
    wait_for "Przerwano"
    shows "F7 Krok" || fail "the windows did not come back"
    keys F7
    wait_for "Krok"
}

# A step over a call that never returns shows the program's screen after
# a moment, and Ctrl-C breaks it there.
ctrl_c_in_step() {
    start_kcdbg forever
    keys F8
    wait_until lacks "F7 Krok" || fail "the long step kept the debugger's screen"
    keys C-c
    wait_for "Przerwano"
    wait_until shows "►ZWIEKSZ %N" || shows "►SKOK :P" || fail "not stopped inside the loop"
}

source_in_error() {
    open_pane "$work" "env LANG=C.UTF-8 $build/kcdbg bad"
    wait_for "Nieznana komenda \"BLEDNE\""
    shows "►BLEDNE 3" || fail "not opened on the error line"
    keys Enter F9
    wait_for "nie skompilowal"
}

missing_source() {
    local status=0
    "$build/kcdbg" "$work/none" 2>"$work/err" || status=$?
    [ "$status" = 1 ] || fail "exit status $status for a missing source"
    grep -qF "none" "$work/err" || fail "no message for a missing source: $(cat "$work/err")"
}

larger_terminal() {
    start_kcdbg calls 132 43
    [ "$(column_of "Rejestry")" -gt 112 ] || fail "the registers are not at the right edge"
    t resize-window -t kcedit -x 100 -y 30
    wait_until [ "$(column_of "Rejestry")" -lt 100 ] || fail "no new layout after the resize"
    keys F7
    wait_for "►LICZ()"
    row_shows 30 "F7 Krok" || fail "the status line is not on the last row"
}

run_flows "
step_and_breakpoint 1 open, step, breakpoint, run to the end at 80x25
edit_variable 1 a variable's value written through its dialog
user_screen 1 the program's screen while it runs and after Alt+F5
typing_into_program 1 keys typed reach a program that reads a line
ctrl_c_in_loop 1 Ctrl-C breaks into an endless loop
ctrl_c_in_step 1 Ctrl-C breaks a step over a call that never returns
source_in_error 1 a source that does not compile opens on its error
missing_source 1 a missing source is a message and exit code 1
larger_terminal 1 a 132x43 terminal, then resized to 100x30
" "$@"
