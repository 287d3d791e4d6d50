#!/bin/bash
# Walks through the guide's debugging session in kcdbg, in a real terminal
# (tmux), on the two programs of its "A loop that never ends" section, and
# checks at each step that the screen shows what the guide says it shows.
#   guide_debugging_test.sh BUILD_DIR GUIDE
set -u
build=$1 guide=$2
source "$(dirname "$0")/../kcedit/tmux_lib.sh"
[ -x "$build/kcdbg" ] && [ -x "$build/kodmik" ] || { echo "kcdbg or kodmik not built"; exit 1; }

key() { t send-keys -t kcedit "$@"; }
# The section's Nth kolcan block as a source: Mazowia bytes, CR LF.
write_block() {
  awk -v n="$1" '/^##/ { inside = ($0 == "### A loop that never ends") }
       inside && /^```kolcan$/ { block++; next }
       inside && /^```/ { block += (block % 2); next }
       inside && block == 2 * n - 1' "$guide" | sed 's/$/\r/' | iconv -f UTF-8 -t ISO-8859-2 >"$work/licz.iso"
  [ -s "$work/licz.iso" ] || fail "no block $1 in the guide's section"
  "$build/kodmik" "$work/licz.iso" 4 "$work/licz.kci" 1 >/dev/null || fail "kodmik cannot convert block $1"
}
start_kcdbg() {
  open_pane "$work" "env LANG=C.UTF-8 $build/kcdbg licz"
  wait_for "F9 Uruchom"
}
value_is() { wait_for "&LICZNIK bajt  0170  $1 "; }
marked() { wait_for "►$1"; }
# The stop named under the registers (the status line names F2's "Pulapka" too).
stopped_at() { wait_for "│$1 "; }
count_lines_of_001() { [ "$(screen | grep -c '^001')" -ge "$1" ]; }
quit_with_alt_x() {
  key M-x
  wait_until eval '! t has-session -t kcedit 2>/dev/null' || fail "Alt+X does not quit"
}
# From the top of the source window, the cursor down to line N.
cursor_to_line() {
  key C-PgUp
  for _ in $(seq 2 "$1"); do key Down; done
}

write_block 1
start_kcdbg
# 1. Before the first statement with code.
marked "PISZL Liczę do dziesięciu:"
value_is 0
# 2. The PISZL and the count, then three more statements; the program's screen.
key F8 F8
value_is 1
key F8 F8 F8
marked "PORÓWNAJ &LICZNIK, 10"
key M-F5
wait_until count_lines_of_001 1 || fail "no 001 on the program's screen"
key Space
wait_for "F9 Uruchom"
# 3. The jump goes back below the count.
key F8
marked "<SKOK :PĘTLA"
key F8
marked "AL=&LICZNIK"
# 4. A data breakpoint, a restart, a run that stops once, then runs forever.
key M-o m Space
wait_for "*&LICZNIK"
key C-F2
marked "PISZL Liczę do dziesięciu:"
key F9
wait_for "Zmiana zmiennej: &LICZNIK 0000h ->"
marked "AL=&LICZNIK"
key Enter F9
wait_until count_lines_of_001 20 || fail "the program's screen does not fill with 001"
key C-c
stopped_at Przerwano
value_is 1
# 5. A breakpoint on the compare stops each time round, the value still 1.
cursor_to_line 9
key F2 F9
wait_for "•►PORÓWNAJ"
stopped_at Pulapka
value_is 1
key F9
stopped_at Pulapka
value_is 1
quit_with_alt_x

# The mended program: one higher each round, a condition, the end.
write_block 2
start_kcdbg
cursor_to_line 9
key F2 F9
stopped_at Pulapka
value_is 1
key F9
value_is 2
key M-l w
wait_for "Warunek (NAZWA op liczba)"
key -l "&LICZNIK = 10"
key Enter F9
value_is 10
stopped_at Pulapka
key F9
wait_for "wyjscia 36."
key Enter
quit_with_alt_x
echo "the guide's debugging session shows what the guide says"
