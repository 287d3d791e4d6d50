#!/bin/sh
# Runs the demo in a real pseudo-terminal under tmux: function keys, Alt+letter
# and an SGR mouse click must decode there. Exit 77 (skipped) without tmux.
demo="$1"
command -v tmux >/dev/null 2>&1 || { echo "tmux not installed: skipped"; exit 77; }
work=$(mktemp -d) || exit 1
socket="$work/tmux.sock"
session="tuidemo"
cleanup() { tmux -S "$socket" kill-server >/dev/null 2>&1; rm -rf "$work"; }
trap cleanup EXIT INT TERM
t() { tmux -S "$socket" "$@"; }
screen() { t capture-pane -p -t "$session"; }
fail() { echo "FAIL: $1"; echo "----- screen -----"; screen; exit 1; }
# Repeats the check until it holds (up to about 20 s: sanitizer builds under load are slow).
waitUntil() {
    i=0
    while [ $i -lt 200 ]; do
        "$@" && return 0
        sleep 0.1
        i=$((i + 1))
    done
    return 1
}
shows() { screen | grep -q -- "$1"; }
hides() { ! shows "$1"; }
waitFor() { waitUntil shows "$1"; }
waitGone() { waitUntil hides "$1"; }

# The shell around the demo shows what the terminal looks like after it.
t -f /dev/null new-session -d -s "$session" -x 100 -y 30 \
    "LANG=C.UTF-8 TERM=tmux-256color '$demo'; echo DEMO-ENDED; sleep 60" || exit 1
waitFor "Alt-X Exit" || fail "the demo did not start"
screen | grep -q "▒▒▒▒" || fail "no shaded desktop"

t send-keys -t "$session" F4
waitFor "Window 1" || fail "F4 did not open a window"
screen | grep -q "╔" || fail "no double frame on the active window"

t send-keys -t "$session" M-w
waitFor "Cascade" || fail "Alt+W did not open the Window menu"
t send-keys -t "$session" Escape
waitGone "Cascade" || fail "Esc did not close the menu"

# A left click on "File" as an SGR report (column 3, row 1), pressed and released.
t send-keys -t "$session" -l "$(printf '\033[<0;3;1M\033[<0;3;1m')"
waitFor "Dialog\.\.\." || fail "a mouse click did not open the File menu"
t send-keys -t "$session" Escape
waitGone "Dialog\.\.\." || fail "Esc did not close the File menu"

t send-keys -t "$session" F2
waitFor "Sample" || fail "F2 did not open the dialog"
t send-keys -t "$session" Tab Tab Tab Enter
waitGone "Sample" || fail "Tab to OK and Enter did not close the dialog"

# Ctrl+F5 (the size/move mode) and arrows: the window moves two columns.
t send-keys -t "$session" C-F5 Right Right Enter
movedRight() { screen | sed -n 2p | grep -q "^▒▒╔"; }
waitUntil movedRight || fail "Ctrl+F5 and Right did not move the window"

# A resized terminal relayouts: the status line moves to the new bottom row.
t resize-window -t "$session" -x 120 -y 36
statusOnNewBottom() { [ "$(screen | sed -n 36p | cut -c1-11)" = " Alt-X Exit" ]; }
waitUntil statusOnNewBottom || fail "no relayout after the resize"

# Stopped from outside, the terminal is handed back; continued, all is redrawn.
pane=$(t list-panes -t "$session" -F '#{pane_pid}')
pid=$(pgrep -P "$pane" | head -n 1)
if [ -n "$pid" ]; then
    kill -TSTP "$pid"
    waitGone "Alt-X Exit" || fail "SIGTSTP did not leave the alternate screen"
    kill -CONT "$pid"
    waitFor "Alt-X Exit" || fail "SIGCONT did not redraw the screen"
    cursorHidden() { [ "$(t display -p -t "$session" '#{cursor_flag}')" = 0 ]; }
    waitUntil cursorHidden || fail "the cursor stayed visible after SIGCONT"
fi

t send-keys -t "$session" M-x
waitFor "DEMO-ENDED" || fail "Alt+X did not end the demo"
screen | grep -q "Alt-X Exit" && fail "the screen was not restored at the end"
# Ended by a signal (a crash one too), the demo hands back the terminal:
# normal screen, no mouse reports, cursor shown, modes as before.
modes() { t display -p -t "$session" '#{alternate_on}#{mouse_any_flag}#{mouse_sgr_flag}#{cursor_flag}'; }
for sig in TERM HUP SEGV QUIT; do
    t kill-session -t "$session"
    t -f /dev/null new-session -d -s "$session" -x 100 -y 30 \
        "ulimit -c 0; stty -g > '$work/before'; LANG=C.UTF-8 TERM=tmux-256color '$demo'; stty -g > '$work/after'; echo DEMO-ENDED; sleep 60" || exit 1
    waitFor "Alt-X Exit" || fail "the demo did not start for SIG$sig"
    pane=$(t list-panes -t "$session" -F '#{pane_pid}')
    pid=$(pgrep -P "$pane" | head -n 1)
    [ -n "$pid" ] || fail "no demo process for SIG$sig"
    kill -"$sig" "$pid"
    waitFor "DEMO-ENDED" || fail "SIG$sig did not end the demo"
    [ "$(modes)" = 0001 ] || fail "SIG$sig left the terminal in modes $(modes)"
    cmp -s "$work/before" "$work/after" || fail "SIG$sig left the terminal settings changed"
done

# A terminal that cannot place the cursor is refused with a message.
t kill-session -t "$session"
t -f /dev/null new-session -d -s "$session" -x 100 -y 30 \
    "LANG=C.UTF-8 TERM=dumb '$demo'; echo DEMO-ENDED \$?; sleep 60" || exit 1
waitFor "DEMO-ENDED 1" || fail "TERM=dumb was not refused"
screen | grep -q "cannot place the cursor" || fail "no message for TERM=dumb"
echo "tmux run: all passed"
exit 0
