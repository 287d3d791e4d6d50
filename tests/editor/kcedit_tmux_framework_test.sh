#!/bin/bash
# kcedit in tmux where the framework meets the host: told to end while its
# DOS shell holds the terminal, a terminal without an alternate screen, a
# resize after the wheel scrolled the text. One flow per row of the table.
# Usage: kcedit_tmux_framework_test.sh BUILD_DIR [FLOW...]. Exit 77 (skipped) without tmux.
set -u
build=$(cd "$1" && pwd)

. "$(dirname "$0")/tmux_lib.sh"
command -v bash >/dev/null || { echo "bash is not installed: skipped"; exit 77; }

# kcedit under a shell that keeps the pane after it and notes its exit
# status and standard error; the arguments are extra environment settings.
start_wrapped() {
    rm -f "$work/status" "$work/err"
    t -f /dev/null new-session -d -s kcedit -x 80 -y 25 -c "$work" \
        "env -u COMSPEC HOME=$work LANG=C.UTF-8 $* $build/kcedit 2>$work/err; echo \$? >$work/status; sleep 60"
    wait_for "F10 Koniec"
}
# The same, typed into an interactive shell: kcedit runs as its job, in a
# process group of its own whose parent is the shell.
start_from_shell() {
    rm -f "$work/status" "$work/err"
    t -f /dev/null new-session -d -s kcedit -x 80 -y 25 -c "$work" "env HOME=$work PS1='$ ' bash --norc -i"
    wait_for "$"
    t send-keys -t kcedit -l "env -u COMSPEC LANG=C.UTF-8 $* $build/kcedit 2>$work/err; echo \$? >$work/status"
    t send-keys -t kcedit Enter
    wait_for "F10 Koniec"
}
kcedit_pid() { pgrep -s "$(t display -p -t kcedit '#{pane_pid}')" -x kcedit; }
group_of() { ps -o pgid= -p "$1" | tr -d ' '; }
dos_shell() {
    t send-keys -t kcedit M-p
    t send-keys -t kcedit -l "d"
    wait_for "Napisz EXIT"
}
hides_editor() { ! shows "▒▒▒▒▒▒▒▒"; }   # the desktop
row_shows() { screen | sed -n "$1p" | grep -qF -- "$2"; }

# SIGTERM while an interactive shell run from the editor holds the terminal's
# foreground: the shell is ended, the copy written and said, status 143.
flow_termination_during_dos_shell() {
    # kcedit's standard error goes to a file: the shell's stays on the terminal.
    printf '#!/bin/sh\nexec bash --norc -i 2>/dev/tty\n' >"$work/ishell"
    chmod +x "$work/ishell"
    start_from_shell SHELL="$work/ishell"
    t send-keys -t kcedit M-p
    t send-keys -t kcedit -l "n"
    t send-keys -t kcedit -l "szkic"
    wait_for "szkic"
    dos_shell
    editor=$(kcedit_pid)
    shell=$(pgrep -P "$editor" -x bash) || fail "no shell under kcedit"
    wait_until test "$(group_of "$shell")" != "$(group_of "$editor")" || fail "the shell never took the terminal"
    kill -TERM "$editor"
    wait_until test -s "$work/status" || fail "kcedit did not end (state $(ps -o stat= -p "$editor"))"
    [ "$(cat "$work/status")" = 143 ] || fail "exit status $(cat "$work/status")"
    wait_until sh -c "! kill -0 $shell 2>/dev/null" || fail "the shell still runs"
    [ "$(cat "$work/kcedit.save")" = "szkic" ] || fail "kcedit.save holds $(cat "$work/kcedit.save")"
    grep -qxF "kcedit: kopia zapisana w kcedit.save" "$work/err" || fail "standard error: $(cat "$work/err")"
}

# TERM=linux has no alternate screen: the shell and the exit start on a clear screen.
flow_no_alternate_screen() {
    start_wrapped TERM=linux SHELL=/bin/sh
    dos_shell
    hides_editor || fail "the editor's frame stays behind the shell"
    t send-keys -t kcedit -l "exit"
    t send-keys -t kcedit Enter
    wait_for "F10 Koniec"
    t send-keys -t kcedit F10
    wait_until test -s "$work/status" || fail "kcedit did not end"
    hides_editor || fail "the editor's frame stays after the exit"
}

# Two wheel turns down (3 lines each), then a smaller and a larger terminal:
# the top line stays L07.
flow_resize_keeps_wheel_scroll() {
    for i in $(seq -w 1 99); do printf 'L%s\r\n' "$i"; done >"$work/lines.kci"
    start_wrapped
    open_with_f3 lines
    t send-keys -t kcedit -l $'\e[<65;20;10M\e[<65;20;10M'
    wait_until row_shows 3 L07 || fail "the wheel did not scroll"
    t resize-window -t kcedit -x 60 -y 18
    wait_until row_shows 18 "F2 Zapisz" || fail "no resize"
    row_shows 3 L07 || fail "the top line moved in the smaller terminal"
    t resize-window -t kcedit -x 80 -y 25
    wait_until row_shows 25 "F10 Koniec" || fail "no resize back"
    row_shows 3 L07 || fail "the top line moved in the larger terminal"
}

flows=(flow_termination_during_dos_shell flow_no_alternate_screen flow_resize_keeps_wheel_scroll)
[ $# -gt 1 ] && flows=("${@:2}")
for flow in "${flows[@]}"; do
    "$flow"
    t kill-session -t kcedit 2>/dev/null
    echo "$flow passed"
done
