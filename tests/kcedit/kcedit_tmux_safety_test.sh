#!/bin/bash
# kcedit in a real terminal, one flow per row of the table at the end: a job
# started in the DOS shell does not outlive the editor when the editor is
# told to end, and F9 never runs a kc that the current directory brings.
# Usage: kcedit_tmux_safety_test.sh BUILD_DIR [FLOW...]. Exit 77 (skipped) without tmux.
set -u
build=$(cd "$1" && pwd)

. "$(dirname "$0")/tmux_lib.sh"

# ---- helpers ---------------------------------------------------------------

type_text() { t send-keys -t kcedit -l "$1"; }
keys() { t send-keys -t kcedit "$@"; }
status_is() {
    wait_until test -s "$work/status" || fail "kcedit did not end"
    [ "$(cat "$work/status")" = "$1" ] || fail "exit status $(cat "$work/status"), not $1"
}
# Gone, or a zombie waiting to be reaped.
gone() { ! ps -o stat= -p "$1" | grep -q '^[^Z]'; }

# kcedit typed into an interactive shell, so that it runs as a job of its
# own; its DOS shell is the interactive SHELL_COMMAND, which puts what it
# runs in the terminal's foreground group.
start_with_job_shell() {
    printf '#!/bin/sh\nexec %s -i 2>/dev/tty\n' "$1" >"$work/ishell"
    chmod +x "$work/ishell"
    rm -f "$work/status"
    open_pane "$work" "env HOME=$work PS1='$ ' bash --norc -i"
    wait_for "$"
    type_text "env -u COMSPEC SHELL=$work/ishell LANG=C.UTF-8 $build/kcedit; echo \$? >$work/status"
    keys Enter
    wait_for "F10 Koniec"
}

# COMMAND typed into kcedit's DOS shell SHELL_NAME; sets job to the id of
# the process NAME it started.
start_job() {
    local editor=$1 shell_name=$2 name=$3 shell
    keys M-p
    type_text "d"
    wait_for "Napisz EXIT"
    wait_until pgrep -P "$editor" -x "$shell_name" >/dev/null || fail "no shell under kcedit"
    shell=$(pgrep -P "$editor" -x "$shell_name")
    type_text "$4"
    keys Enter
    wait_until pgrep -P "$shell" -x "$name" >/dev/null || fail "the job never started"
    job=$(pgrep -P "$shell" -x "$name")
    wait_until test "$(ps -o pgid= -p "$job" | tr -d ' ')" = "$job" || fail "the job has no group of its own"
}

# SIGNAL to kcedit while JOB_COMMAND runs in its DOS shell SHELL_NAME:
# kcedit ends with STATUS and the job is gone.
ends_job() {
    local shell_name=$1 signal=$2 status=$3 job_command=$4 editor job
    start_with_job_shell "$shell_name"
    editor=$(pgrep -s "$(t display -p -t kcedit '#{pane_pid}')" -x kcedit) || fail "no kcedit"
    start_job "$editor" "$shell_name" sleep "$job_command"
    kill "-$signal" "$editor"
    status_is "$status"
    wait_until gone "$job" || fail "the job ($job_command) outlived kcedit"
}

# A stub kc that notes WHO in $work/ran.
stub_kc() {
    mkdir -p "$(dirname "$1")"
    printf '#!/bin/sh\necho %s >>%s/ran\n' "$2" "$work" >"$1"
    chmod +x "$1"
}

# F9 from a project directory holding its own kc, with a copy of kcedit in
# EDITOR_DIR; PATH starts with the current directory in its two spellings.
compile_in_project() {
    local editor_dir=$1
    mkdir -p "$editor_dir" "$work/project"
    cp "$build/kcedit" "$editor_dir/kcedit"
    stub_kc "$work/project/kc" project
    stub_kc "$work/bin/kc" path
    rm -f "$work/ran"
    open_pane "$work/project" "env PATH=.::$work/bin:/usr/bin:/bin LANG=C.UTF-8 $editor_dir/kcedit"
    wait_for "F10 Koniec"
    keys F9
    wait_for_file "$work/ran"
    wait_for "F10 Koniec"
}

# ---- flows -----------------------------------------------------------------

# dash does not pass its own hang-up on to its jobs.
flow_term_ends_foreground_job() { ends_job dash TERM 143 "sleep 301"; }

# bash passes it on, but this job ignores it: the kill after the wait ends it.
flow_hangup_kills_job_ignoring_it() { ends_job bash HUP 129 "(trap '' HUP; exec sleep 302)"; }

flow_kc_of_current_directory_not_run() {
    compile_in_project "$work/alone"
    [ "$(cat "$work/ran")" = path ] || fail "F9 ran: $(cat "$work/ran")"
}

flow_kc_beside_editor_first() {
    stub_kc "$work/paired/kc" beside
    compile_in_project "$work/paired"
    [ "$(cat "$work/ran")" = beside ] || fail "F9 ran: $(cat "$work/ran")"
}

# ---- the table ---------------------------------------------------------------

# flow                                 on  what it shows
table="
flow_term_ends_foreground_job          1   SIGTERM under the DOS shell ends the shell's foreground job
flow_hangup_kills_job_ignoring_it      1   SIGHUP ends a foreground job that ignores the hang-up
flow_kc_of_current_directory_not_run   1   F9 runs PATH's kc, not the current directory's
flow_kc_beside_editor_first            1   F9 runs the kc beside the editor first
"

run_flows "$table" "${@:2}"
