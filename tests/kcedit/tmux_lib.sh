# Shared by the tmux runs of kcedit: a private tmux server in a temporary
# directory, and waiting for what the screen or a file shows.
# Expects $build (the build directory); sets $work.
command -v tmux >/dev/null || { echo "tmux is not installed: skipped"; exit 77; }
[ -x "$build/kc" ] && [ -x "$build/kcedit" ] || { echo "kc or kcedit not built: skipped"; exit 77; }

work=$(mktemp -d "${TMPDIR:-/tmp}/kcedit_tmux_XXXXXX")
socket="$work/tmux.socket"
t() { tmux -S "$socket" "$@"; }
trap 't kill-server 2>/dev/null; rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*"
    echo "--- screen ---"
    t capture-pane -p -t kcedit 2>/dev/null
    exit 1
}
screen() { t capture-pane -p -t kcedit; }
# Repeats the check until it holds, up to 20 s (sanitizer builds under load are slow).
wait_until() {
    for _ in $(seq 400); do
        "$@" && return 0
        sleep 0.05
    done
    return 1
}
shows() { screen | grep -qF -- "$1"; }
wait_for() { wait_until shows "$1" || fail "never saw: $1"; }
wait_for_file() { wait_until test -s "$1" || fail "no file $1"; }
bytes() { od -An -v -tx1 "$1" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'; }

# open_pane DIR COMMAND [WIDTH HEIGHT]: the session every run drives, 80x25 unless told.
open_pane() { t -f /dev/null new-session -d -s kcedit -x "${3:-80}" -y "${4:-25}" -c "$1" "$2"; }

# start_kcedit [WIDTH HEIGHT]
start_kcedit() {
    open_pane "$work" "env LANG=C.UTF-8 $build/kcedit" "$@"
    wait_for "Esc Menu"
}

# Opens NAME.kci of the work directory through F3's dialog, by its bare name.
open_with_f3() {
    t send-keys -t kcedit F3
    wait_for "Otworz plik"
    t send-keys -t kcedit -l "$1"
    t send-keys -t kcedit Enter
    wait_for "$work/$1.kci"
}

# run_flows TABLE [FLOW...]: runs the flows of a table of "flow on what" rows,
# each in a session of its own: those named, else every row whose on is 1.
run_flows() {
    local table=$1 flow on what
    shift
    local chosen=("$@")
    while read -r flow on what; do
        [ -n "$flow" ] || continue
        if [ ${#chosen[@]} -gt 0 ]; then
            [[ " ${chosen[*]} " == *" $flow "* ]] || continue
        elif [ "$on" != 1 ]; then
            echo "$flow skipped: $what"
            continue
        fi
        "$flow"
        t kill-session -t kcedit 2>/dev/null
        echo "$flow passed: $what"
    done <<<"$table"
}
