#!/bin/bash
# The terminal goes away under a running editor with unsaved edits in an
# opened file and in an untitled window: both must be written as .save
# copies, and the original file must stay as it was.
# Usage: kcedit_tmux_hangup_test.sh BUILD_DIR. Exit 77 (skipped) without tmux.
set -u
build=$(cd "$1" && pwd)

. "$(dirname "$0")/tmux_lib.sh"

printf 'KONIEC\r\n' >"$work/prog.kci"
start_kcedit

open_with_f3 prog
t send-keys -t kcedit -l "NIC"
t send-keys -t kcedit Enter
wait_for "NIC"

t send-keys -t kcedit M-p
t send-keys -t kcedit -l "n"
wait_for "Untitled"
t send-keys -t kcedit -l "PISZL szkic"
wait_for "PISZL szkic"

# Closing the pane hangs up its terminal.
t kill-session -t kcedit
wait_for_file "$work/prog.kci.save"
wait_for_file "$work/kcedit.save"

[ "$(bytes "$work/prog.kci.save")" = "4e 49 43 0d 0a 4b 4f 4e 49 45 43 0d 0a" ] ||
    fail "prog.kci.save holds $(bytes "$work/prog.kci.save")"
[ "$(cat "$work/kcedit.save")" = "PISZL szkic" ] || fail "kcedit.save holds $(cat "$work/kcedit.save")"
[ "$(bytes "$work/prog.kci")" = "4b 4f 4e 49 45 43 0d 0a" ] || fail "prog.kci was changed"
echo "kcedit hang-up run passed"
