#!/bin/bash
# kcedit's dialogs in a real terminal, one row per flow in the table at the
# end: save as onto an existing file, the file dialogs after the current
# directory is removed, and message boxes and the change-directory dialog on
# small terminals.
# Usage: kcedit_tmux_dialogs_test.sh BUILD_DIR [FLOW...]. Exit 77 (skipped) without tmux.
set -u
build=$(cd "$1" && pwd)

. "$(dirname "$0")/tmux_lib.sh"

# ---- helpers ---------------------------------------------------------------

type_text() { t send-keys -t kcedit -l "$1"; }
keys() { t send-keys -t kcedit "$@"; }
lacks() { ! shows "$1"; }
holds() { [ "$(bytes "$1")" = "$2" ]; }
save_as() {
    keys M-p
    type_text "a"  # Zapisz j~a~ko...
    wait_for "~Z~apisz jako"
    type_text "$1"
    keys Enter
}
# Every row from FIRST to LAST ends with the frame's right side.
closed_by_frame() {
    local y
    for y in $(seq "$1" "$2"); do
        screen | sed -n "${y}p" | grep -q '║$' || fail "row $y is not closed by the frame"
    done
}
# The text inside a box's sides, its lines joined without their margins.
box_text() { screen | grep -o '║.*║' | sed 's/^║ *//; s/ *║$//' | tr -d '\n'; }
# The row (1-based) where TEXT shows first.
row_of() { screen | grep -nF -- "$1" | head -1 | cut -d: -f1; }
# TEXT shows between the rows of the frame's top and bottom corners.
inside_frame() {
    local top bottom at
    top=$(row_of "╔")
    bottom=$(row_of "╚")
    at=$(row_of "$1")
    [ -n "$at" ] && [ "$at" -gt "$top" ] && [ "$at" -lt "$bottom" ] || fail "'$1' is not inside the frame"
    closed_by_frame $((top + 1)) $((bottom - 1))
}

# ---- flows -----------------------------------------------------------------

# Save as onto another file asks; Enter (Nie, the default) keeps both files
# and the window's name; Tak replaces it with its backup.
flow_save_as_over_existing_file() {
    printf 'A\r\n' >"$work/mine.kci"
    printf 'B\r\n' >"$work/theirs.kci"
    rm -f "$work/theirs.BAK"
    start_kcedit
    open_with_f3 mine
    type_text "X"
    save_as theirs.kci
    wait_for "juz istnieje. Zastapic?"
    shows "$work/theirs.kci" || fail "the question does not name the file"
    shows "Uwaga" || fail "the question is not a warning"
    keys Enter
    wait_until lacks "juz istnieje" || fail "Enter did not answer"
    holds "$work/theirs.kci" "42 0d 0a" || fail "Nie replaced theirs.kci: $(bytes "$work/theirs.kci")"
    holds "$work/mine.kci" "41 0d 0a" || fail "mine.kci was written"
    [ -e "$work/theirs.BAK" ] && fail "Nie made a backup"
    shows "$work/mine.kci" || fail "the window lost its name"
    save_as theirs.kci
    wait_for "juz istnieje. Zastapic?"
    type_text "t"
    wait_until holds "$work/theirs.kci" "58 41 0d 0a" || fail "Tak did not replace: $(bytes "$work/theirs.kci")"
    holds "$work/theirs.BAK" "42 0d 0a" || fail "no backup of what was replaced"
    wait_for "$work/theirs.kci"
}

# The current directory removed under kcedit: the save-as dialog stays in it
# by its name, and a bare name typed there fails with the create message,
# never landing in /.
flow_removed_current_directory() {
    local probe=kcedit_tmux_removed_cwd.kci
    rm -f "/$probe"
    mkdir -p "$work/gone"
    open_pane "$work/gone" "env LANG=C.UTF-8 $build/kcedit"
    wait_for "Esc Menu"
    keys M-p
    type_text "n"
    wait_for "Untitled"
    type_text "Z"
    rmdir "$work/gone"
    save_as "$probe"
    wait_for "Nie moge utworzyc pliku"
    box_text | grep -qF "$work/gone/$probe." || fail "the message names another file"
    [ -e "/$probe" ] && { rm -f "/$probe"; fail "the file was written in /"; }
    keys Enter
    keys M-p
    type_text "m"  # Z~m~ien katalog...
    wait_for "Zmien katalog"
    shows "$work/gone" || fail "the change-directory dialog left the directory"
    keys Escape
}

# A long path at 40x12, at 30x8 and through a resize while the box shows:
# the question and the buttons stay inside the frame.
flow_small_message_boxes() {
    local deep=bardzo_dlugi_katalog_z_programami/podkatalog_drugi/trzeci_poziom
    mkdir -p "$work/$deep"
    printf 'A\r\n' >"$work/$deep/p.kci"
    start_kcedit 40 12
    keys F3
    wait_for "Otworz plik"
    type_text "$deep/p"
    keys Enter
    wait_until lacks "Otworz plik" || fail "the file did not open"
    type_text "X"
    sleep 1.1  # a later modification time as well as another size
    printf 'theirs\r\n' >"$work/$deep/p.kci"
    local size
    for size in "40 12" "30 8"; do
        t resize-window -t kcedit -x "${size% *}" -y "${size#* }"
        keys F2
        wait_for "to?"
        for shown in "to?" Tak Nie Anuluj; do inside_frame "$shown"; done
        keys Escape
        wait_until lacks "to?" || fail "Anuluj did not end the question"
    done
    keys F2
    wait_for "to?"
    t resize-window -t kcedit -x 30 -y 8
    wait_until inside_frame Anuluj
    inside_frame "to?"
    keys Escape
}

# The change-directory dialog at 40x12: the OK button its frame cuts shows
# no green stub, and Tab never lands on it.
flow_small_change_directory_dialog() {
    start_kcedit 40 12
    keys M-p
    type_text "m"
    wait_for "Zmien katalog"
    local row
    for _ in 1 2 3 4; do
        keys Tab
        sleep 0.1
        # right of the tree's scroll bar, where the buttons stand
        for row in 8 9 10; do
            t capture-pane -e -p -t kcedit | sed -n "${row}p" | sed 's/.*[▲■▼]//' | grep -qF $'\e[42m' &&
                fail "a piece of a button shows on row $row"
        done
    done
    keys Escape
    wait_until lacks "Zmien katalog" || fail "Esc did not end the dialog"
}

# ---- the table ---------------------------------------------------------------

# flow                                 on  what it shows
table="
flow_save_as_over_existing_file        1   save as onto another file asks; Nie keeps both, Tak replaces
flow_removed_current_directory         1   a removed current directory is kept; nothing lands in /
flow_small_message_boxes               1   message boxes at 40x12 and 30x8 keep the question and buttons
flow_small_change_directory_dialog     1   a cut button is neither shown nor focused
"

run_flows "$table" "${@:2}"
