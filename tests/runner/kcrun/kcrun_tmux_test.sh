#!/bin/sh
# kcrun in a real terminal (tmux): line mode's bytes shown as their glyphs,
# the screen demo in its colours with the last screen kept after the end,
# the mouse demo answering a click, keys read at a line-mode terminal as
# DOS echoes them, the stop by Ctrl-C, and the terminal's modes kept.
# Usage: kcrun_tmux_test.sh BUILD_DIR EXAMPLES_DIR
build=$(cd "$1" && pwd)
examples=$(cd "$2" && pwd)
command -v tmux >/dev/null || { echo "tmux is not installed: skipped"; exit 77; }
work=$(mktemp -d "${TMPDIR:-/tmp}/kcrun_tmux_XXXXXX")
socket="$work/tmux.socket"
t() { tmux -S "$socket" "$@"; }
trap 't kill-server 2>/dev/null; rm -rf "$work"' EXIT

session=
fail() {
  echo "FAIL: $*"
  t capture-pane -p -e -t "$session" 2>/dev/null | cat -v
  exit 1
}
screen() { t capture-pane -p -e -t "$session" 2>/dev/null; }
text() { t capture-pane -p -t "$session" 2>/dev/null; }
# Up to 20 s: sanitizer builds under load are slow.
wait_for() {
  for _ in $(seq 400); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.05
  done
  fail "never saw: $1"
}
# run SESSION PROGRAM [COLUMNS ROWS]: each program in a session of its own
# on one server; after the exit code, "modes kept" if the terminal's modes
# are as they were before.
run() {
  session=$1
  t -f /dev/null new-session -d -s "$1" -x "${3:-100}" -y "${4:-30}" -c "$work" \
    "s=\$(stty -g); env LANG=C.UTF-8 COLORTERM=truecolor $build/kcrun $2; echo \"exit \$?\";
     [ \"\$(stty -g)\" = \"\$s\" ] && echo 'modes kept'; sleep 60"
}

cp "$examples/hello.kci" "$examples/ekran.kci" "$examples/mysz.kci" "$examples/zgadnij.kci" "$work/"
(cd "$work" && for p in hello ekran mysz zgadnij; do "$build/kc" $p >/dev/null || exit 1; done) || fail "kc failed"

# Line mode: the Mazowia bytes appear as the letters they stand for.
run hello HELLO.COM
wait_for "Witaj, świecie!"
wait_for "To jest program w języku Kolcan."

# The screen demo: yellow on blue, the shaded bar, the cursor row; any key ends it.
run screen EKRAN.COM
wait_for "Naciśnij dowolny klawisz..."
screen | grep -qF "Kolcan na ekranie tekstowym" || fail "no title"
screen | grep -qF "▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒" || fail "no bar of 27 cells"
screen | grep -qF "48;2;0;0;170" || fail "no blue background"
screen | grep -qF "38;2;255;255;85" || fail "no yellow bar"
t send-keys -t screen x
wait_for "exit 0"

# A terminal below 80x25 shows the top left part and says so on its last
# row while the program runs, and once more after the end.
run small EKRAN.COM 60 20
wait_for "kcrun: the screen needs a terminal of 80x25"
screen | grep -qF "Kolcan na ekranie" || fail "no top left part"
t send-keys -t small x
wait_for "exit 0"
screen | grep -qF "the screen needs a terminal of 80x25" || fail "no word of the size after the end"

# A stop from outside where no shell does job control is dropped by the
# system: the screen stays taken and the program goes on.
run stop EKRAN.COM
wait_for "Naciśnij dowolny klawisz..."
kill -TSTP "$(pgrep -P "$(t display -p -t stop '#{pane_pid}')")"
sleep 0.3
[ "$(t display -p -t stop '#{alternate_on}')" = 1 ] || fail "the screen was given back at a dropped stop"
t send-keys -t stop x
wait_for "exit 0"

# SIGTERM and SIGHUP during screen mode give the terminal back.
for signal in TERM HUP; do
  run "end$signal" EKRAN.COM
  wait_for "Naciśnij dowolny klawisz..."
  kill -$signal "$(pgrep -P "$(t display -p -t "end$signal" '#{pane_pid}')")"
  wait_for "exit "
  [ "$(t display -p -t "end$signal" '#{alternate_on} #{mouse_any_flag}')" = "0 0" ] || fail "SIG$signal left the screen taken"
done

# The mouse demo: a click on column 41, row 13 of the terminal (cell 40, 12).
run mouse MYSZ.COM
wait_for "Kliknij lewym przyciskiem myszy..."
t send-keys -t mouse -l "$(printf '\033[<0;41;13M\033[<0;41;13m')"
wait_for "exit "
# The last screen stays on the normal screen after the end.
screen | grep -qF "Kliknij lewym przyciskiem myszy..." || fail "the last screen is gone"
screen | grep -qF "Kolumna 040, wiersz 012" || fail "no cell of the click"
# Mode 13h in half-block cells: the whole picture in colour 4 (red), kept
# after the end. mov ax,13h; int 10h; fill A000h with 4; wait for a key; int 20h.
printf '\270\023\000\315\020\270\000\240\216\300\063\377\260\004\271\000\372\363\252\264\000\315\026\315\040' > "$work/RED.COM"
run graphics RED.COM
wait_for "48;2;170;0;0m▀▀▀▀"  # red above red
t send-keys -t graphics x
wait_for "exit 0"
screen | grep -qF "▀▀▀▀" || fail "the last picture is gone"

# A line typed at a terminal in line mode shows as DOS shows it: the keys
# and Backspace echoed by DOS alone, a Polish letter as its glyph, the CR
# without LF, so the program's next line follows at once.
run line ZGADNIJ.COM
wait_for "Jak masz na imię?"
t send-keys -t line -l "Alx"
t send-keys -t line BSpace
t send-keys -t line -l "aż"
t send-keys -t line Enter
wait_for "Zgadnij cyfrę"
[ "$(text | head -2)" = "$(printf 'Jak masz na imię? Alaż\nZgadnij cyfrę od 0 do 9:')" ] || fail "the typed line is not shown as DOS shows it"
t send-keys -t line C-c
wait_for "modes kept"

# A hello program reads no key: its terminal is not touched at all.
run plain HELLO.COM
wait_for "modes kept"

# SIGTERM and SIGHUP while DOS reads a line give the terminal's modes back.
for signal in TERM HUP; do
  run "read$signal" ZGADNIJ.COM
  wait_for "Jak masz na imię?"
  kill -$signal "$(pgrep -P "$(t display -p -t "read$signal" '#{pane_pid}')")"
  wait_for "modes kept"
done

# Ctrl-Z in a shell with job control during a read: the shell gets its
# modes back, and after fg the line is read as before.
session=job
t -f /dev/null new-session -d -s job -x 100 -y 30 -c "$work" "env -i PATH=$PATH LANG=C.UTF-8 PS1='$ ' bash --norc --noprofile -i"
wait_for "$"
t send-keys -t job -l "s=\$(stty -g); $build/kcrun ZGADNIJ.COM"
t send-keys -t job Enter
wait_for "Jak masz na imię?"
t send-keys -t job C-z
wait_for "Stopped"
t send-keys -t job -l "[ \"\$(stty -g)\" = \"\$s\" ] && echo 'kept at the stop'; fg"
t send-keys -t job Enter
wait_for "kept at the stop"
sleep 0.3
t send-keys -t job -l "Ola"
t send-keys -t job Enter
wait_for "Zgadnij cyfrę"
text | grep -A1 -F "Ola" | tail -1 | grep -q "^Zgadnij cyfrę" || fail "after fg the typed line is not shown as DOS shows it"

# One Ctrl-C while DOS reads a line: "^C", and DOS's own handler ends the
# program with what a shell gives for Ctrl-C.
run break ZGADNIJ.COM
wait_for "Jak masz na imię?"
t send-keys -t break C-c
wait_for "exit 130"
screen | grep -qF "^C" || fail "no ^C"
wait_for "modes kept"

# A program that makes no DOS call stops at Ctrl-C pressed three times.
printf '\353\376' > "$work/LOOP.COM"  # jmp $
run loop LOOP.COM
sleep 0.3
for _ in 1 2 3; do  # one at a time: signals sent at once merge into one
  t send-keys -t loop C-c
  sleep 0.1
done
wait_for "exit 254"
screen | grep -qF "stopped by Ctrl-C pressed three times" || fail "no word of the stop"
echo "ok"
