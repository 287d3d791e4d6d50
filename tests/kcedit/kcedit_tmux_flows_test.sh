#!/bin/bash
# kcedit in a real terminal, one flow per row of the table at the end: what
# a user sees when a file changed on disk, when the editor is told to end
# under its DOS shell, where its emergency copies went, what save all, close
# all and quit ask, at 40x12, on a terminal without an alternate screen, and
# across a resize.
# Usage: kcedit_tmux_flows_test.sh BUILD_DIR [FLOW...]. Exit 77 (skipped) without tmux.
set -u
build=$(cd "$1" && pwd)

. "$(dirname "$0")/tmux_lib.sh"

# ---- helpers ---------------------------------------------------------------

type_text() { t send-keys -t kcedit -l "$1"; }
keys() { t send-keys -t kcedit "$@"; }
row_shows() { screen | sed -n "$1p" | grep -qF -- "$2"; }
lacks() { ! shows "$1"; }
holds() { [ "$(bytes "$1")" = "$2" ]; }
ended() { ! t has-session -t kcedit 2>/dev/null; }

# kcedit in DIR under a shell that keeps the pane and notes its exit status
# and standard error; the rest are extra environment settings.
start_logged() {
    local dir=$1
    shift
    rm -f "$work/status" "$work/err"
    open_pane "$dir" \
        "env -u COMSPEC HOME=$work LANG=C.UTF-8 $* $build/kcedit 2>$work/err; echo \$? >$work/status; sleep 60"
    wait_for "F10 Koniec"
}
# The same typed into an interactive shell: kcedit runs as its job, in a
# process group of its own.
start_from_shell() {
    rm -f "$work/status" "$work/err"
    open_pane "$work" "env HOME=$work PS1='$ ' bash --norc -i"
    wait_for "$"
    type_text "env -u COMSPEC LANG=C.UTF-8 $* $build/kcedit 2>$work/err; echo \$? >$work/status"
    keys Enter
    wait_for "F10 Koniec"
}
kcedit_pid() { pgrep -s "$(t display -p -t kcedit '#{pane_pid}')" -x kcedit; }
group_of() { ps -o pgid= -p "$1" | tr -d ' '; }
status_is() {
    wait_until test -s "$work/status" || fail "kcedit did not end"
    [ "$(cat "$work/status")" = "$1" ] || fail "exit status $(cat "$work/status"), not $1"
}
said() { grep -qxF -- "$1" "$work/err" || fail "standard error lacks '$1': $(cat "$work/err")"; }
new_window() {
    keys M-p
    type_text "n"
    wait_for "Untitled"
}
dos_shell() {
    keys M-p
    type_text "d"
    wait_for "Napisz EXIT"
}
hides_editor() { ! shows "▒▒▒▒▒▒▒▒"; }  # the desktop's pattern
# Every row between the top and bottom of a dialog ends with its frame.
right_side_whole() {
    local y
    for y in $(seq "$1" "$2"); do
        screen | sed -n "${y}p" | grep -q '║$' || fail "row $y of the dialog is not closed by its frame"
    done
}

# ---- flows -----------------------------------------------------------------

# Another program rewrote the file: saving asks first; Nie keeps their text,
# Tak writes ours.
flow_changed_on_disk_asks() {
    printf 'A\r\n' >"$work/disk.kci"
    start_kcedit
    open_with_f3 disk
    type_text "X"
    sleep 1.1  # a later modification time as well as another size
    printf 'their text\r\n' >"$work/disk.kci"
    keys F2
    wait_for "zostal zmieniony na dysku"
    type_text "n"
    holds "$work/disk.kci" "74 68 65 69 72 20 74 65 78 74 0d 0a" || fail "Nie wrote the file"
    keys F2
    wait_for "zostal zmieniony na dysku"
    type_text "t"
    wait_until holds "$work/disk.kci" "58 41 0d 0a" || fail "Tak did not save: $(bytes "$work/disk.kci")"
}

# SIGTERM while an interactive shell run from the editor holds the terminal's
# foreground: the shell is ended, the copy written and said, status 143.
flow_termination_during_dos_shell() {
    # the shell's own standard error stays on the terminal
    printf '#!/bin/sh\nexec bash --norc -i 2>/dev/tty\n' >"$work/ishell"
    chmod +x "$work/ishell"
    start_from_shell SHELL="$work/ishell"
    new_window
    type_text "szkic"
    wait_for "szkic"
    dos_shell
    local editor shell
    editor=$(kcedit_pid)
    shell=$(pgrep -P "$editor" -x bash) || fail "no shell under kcedit"
    wait_until test "$(group_of "$shell")" != "$(group_of "$editor")" || fail "the shell never took the terminal"
    kill -TERM "$editor"
    wait_until test -s "$work/status" || fail "kcedit did not end (state $(ps -o stat= -p "$editor"))"
    status_is 143
    wait_until sh -c "! kill -0 $shell 2>/dev/null" || fail "the shell still runs"
    [ "$(cat "$work/kcedit.save")" = "szkic" ] || fail "kcedit.save holds $(cat "$work/kcedit.save")"
    said "kcedit: kopia zapisana w kcedit.save"
    shows "Napisz EXIT, zeby powrocic do programu..." || fail "the ending wrote over what the shell showed"
    rm -f "$work/kcedit.save"
}

# A copy that can go nowhere (its directory gone, no home) is said as such.
flow_emergency_copy_not_written() {
    mkdir -p "$work/gone"
    start_logged "$work/gone" HOME="$work/nohome"
    new_window
    type_text "szkic"
    wait_for "szkic"
    rm -rf "$work/gone"
    kill -TERM "$(kcedit_pid)"
    status_is 143
    said "kcedit: nie moge zapisac kopii kcedit.save"
}

# Save all writes the named windows and asks nothing; close all asks about
# the untitled one, in front, and leaves an empty desktop.
flow_save_all_and_close_all() {
    printf 'A\r\n' >"$work/sa.kci"
    printf 'B\r\n' >"$work/sb.kci"
    start_kcedit
    open_with_f3 sa
    type_text "X"
    open_with_f3 sb
    type_text "Y"
    new_window
    type_text "Z"
    keys M-p
    type_text "w"  # Zapisz ~w~szystko
    wait_until holds "$work/sb.kci" "59 42 0d 0a" || fail "sb.kci not saved: $(bytes "$work/sb.kci")"
    holds "$work/sa.kci" "58 41 0d 0a" || fail "sa.kci not saved: $(bytes "$work/sa.kci")"
    shows "Zapisac" && fail "save all asked about the untitled window"
    keys M-o
    type_text "w"  # Zamknij ~w~szystko
    wait_for "Zapisac plik bez nazwy?"
    row_shows 2 "Untitled" || fail "the question stands over another window"
    type_text "n"
    closed() { ! shows "Untitled" && ! shows "$work/s"; }
    wait_until closed || fail "windows left open"
}

# Quit asks about each modified window with that window in front.
flow_quit_shows_each_window() {
    printf 'A\r\n' >"$work/qa.kci"
    printf 'B\r\n' >"$work/qb.kci"
    start_kcedit
    open_with_f3 qa
    type_text "X"
    new_window
    type_text "U"
    open_with_f3 qb
    keys F10
    wait_for "Zapisac plik bez nazwy?"
    row_shows 2 "Untitled" || fail "the untitled window is not in front for its question"
    type_text "n"
    wait_for "zostal zmieniony. Zapisac?"
    row_shows 2 "$work/qa.kci" || fail "qa.kci is not in front for its question"
    keys Escape
    wait_until lacks "Zapisac" || fail "Anuluj did not end the question"
    ended && fail "Anuluj ended the editor"
    return 0
}

# At 40x12 the dialogs end at their frames, the file list keeps a row, and
# Tab and Enter still work.
flow_small_terminal_dialogs() {
    printf 'A\r\n' >"$work/aaa.kci"  # first in the list, whatever other flows left
    start_kcedit 40 12
    keys F3
    wait_for "Otworz plik"
    right_side_whole 3 10
    row_shows 8 "aaa.kci" || fail "the file list shows no row"
    keys Tab Tab Tab BTab Enter  # input, list, back to the input, open the list's file
    wait_for "aaa.kci [↕]"
    wait_until lacks "Otworz plik" || fail "Enter did not end the file dialog"
    keys M-s
    type_text "a"  # Z~a~mien...
    wait_for "Replace"
    right_side_whole 3 10
    keys Tab Tab Tab Tab Escape
    wait_until lacks "Replace" || fail "Esc did not end the replace dialog"
}

# TERM=linux has no alternate screen: the shell and the exit start on a clear screen.
flow_no_alternate_screen() {
    start_logged "$work" TERM=linux SHELL=/bin/sh
    dos_shell
    hides_editor || fail "the editor's frame stays behind the shell"
    type_text "exit"
    keys Enter
    wait_for "F10 Koniec"
    keys F10
    status_is 0
    hides_editor || fail "the editor's frame stays after the exit"
}

# Two wheel turns down (3 lines each), then a smaller and a larger terminal:
# the top line stays L07.
flow_resize_keeps_wheel_scroll() {
    for i in $(seq -w 1 99); do printf 'L%s\r\n' "$i"; done >"$work/lines.kci"
    start_kcedit
    open_with_f3 lines
    type_text $'\e[<65;20;10M\e[<65;20;10M'
    wait_until row_shows 3 L07 || fail "the wheel did not scroll"
    t resize-window -t kcedit -x 60 -y 18
    wait_until row_shows 18 "F2 Zapisz" || fail "no resize"
    row_shows 3 L07 || fail "the top line moved in the smaller terminal"
    t resize-window -t kcedit -x 80 -y 25
    wait_until row_shows 25 "F10 Koniec" || fail "no resize back"
    row_shows 3 L07 || fail "the top line moved in the larger terminal"
}

# TERM=xterm's entry knows 8 colours: the bright white of a window's frame
# still comes as xterm's colour 15, not as a bold font.
flow_xterm_sixteen_colours() {
    start_logged "$work" TERM=xterm
    new_window
    local frame
    frame=$(t capture-pane -e -p -t kcedit | sed -n 2p)
    [[ "$frame" == *$'\e[97m'* ]] || fail "no bright white in the frame: $(printf %s "$frame" | cat -v)"
    [[ "$frame" != *$'\e[1m'* ]] || fail "bold in the frame: $(printf %s "$frame" | cat -v)"
}

# A file-size limit fails the save with the write error: the editor lives
# on with the edit, the file keeps its text, no temporary file is left.
flow_file_size_limit() {
    head -c 3000 /dev/zero | tr '\0' a >"$work/lim.kci"
    open_pane "$work" \
        "ulimit -f 4; env LANG=C.UTF-8 $build/kcedit; sleep 60"
    wait_for "F10 Koniec"
    open_with_f3 lim
    type_text "$(head -c 2000 /dev/zero | tr '\0' b)"
    keys F2
    wait_for "Blad w zapisie do pliku"
    [ "$(wc -c <"$work/lim.kci")" = 3000 ] || fail "the file was cut"
    ls -A "$work" | grep -q '^\.lim' && fail "a temporary file is left"
    keys Enter
    wait_until lacks "Blad w zapisie" || fail "the message stayed"
    shows "bbbb" || fail "the edit is gone"
}

# ---- the table ---------------------------------------------------------------

# flow                               on  what it shows
table="
flow_changed_on_disk_asks            1   a file changed on disk is not overwritten without asking
flow_termination_during_dos_shell    1   SIGTERM under the DOS shell ends both, saves and says so
flow_emergency_copy_not_written      1   a copy that could not be written is said
flow_save_all_and_close_all          1   save all and close all act
flow_quit_shows_each_window          1   each quit question shows its window
flow_small_terminal_dialogs          1   dialogs at 40x12
flow_no_alternate_screen             1   TERM=linux: the screen is cleared
flow_resize_keeps_wheel_scroll       1   a resize keeps the wheel-scrolled top line
flow_xterm_sixteen_colours           1   TERM=xterm: bright colours, not bold
flow_file_size_limit                 1   a file-size limit fails the save, the editor and its text live on
"

run_flows "$table" "${@:2}"
