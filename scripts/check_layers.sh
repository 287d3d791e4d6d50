#!/bin/sh
# Lists every include that runs against the layer order and exits non-zero
# when there is one. Inside tui/ and inside runner/ a layer may include
# itself and the layers before it; runner/ may use tui/terminal/ only;
# common/, compiler/ and converter/ use nothing of tui/; no source stands
# loose at the top of tui/ or runner/; the processor, the machine and the
# stepping engine use no threads, signals or POSIX headers, so they run anywhere.
cd "$(dirname "$0")/.." || exit 2

layers="terminal views controls app textedit stddlg"
runner_layers="cpu machine bios mouse dos debug web host kcrun"

# The layers of an order up to and including own, as a pattern.
layers_up_to() {
    own=$1
    shift
    allowed=""
    for layer in "$@"; do
        allowed="$allowed${allowed:+|}$layer"
        [ "$layer" = "$own" ] && break
    done
    echo "$allowed"
}

# The tui/ folders a folder of the project may include, as a pattern.
allowed_for() {
    case "$1" in
    tui/*)
        # shellcheck disable=SC2086
        layers_up_to "${1#tui/}" $layers ;;
    runner/*) echo "terminal" ;;
    *) echo "" ;;
    esac
}

status=0
# Prints each hit (one a line) with why it runs against the order, and fails the check.
report() {
    [ -n "$1" ] || return 0
    echo "$1" | while IFS= read -r hit; do
        echo "$hit    ($2)"
    done
    status=1
}

for dir in $(printf 'tui/%s ' $layers) $(printf 'runner/%s ' $runner_layers) common compiler converter; do
    [ -d "$dir" ] || continue
    allowed=$(allowed_for "$dir")
    # Every '#include "tui/...' whose folder is not among the allowed ones.
    hits=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"tui/' "$dir" --include='*.h' --include='*.cpp' |
        grep -vE "\"tui/(${allowed:-^})/")
    report "$hits" "$dir may include from tui/: ${allowed:-nothing}"
done
# Inside runner/: every '#include "runner/...' whose folder comes later.
for dir in $runner_layers; do
    [ -d "runner/$dir" ] || continue
    # shellcheck disable=SC2086
    allowed=$(layers_up_to "$dir" $runner_layers)
    hits=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"runner/' "runner/$dir" --include='*.h' --include='*.cpp' |
        grep -vE "\"runner/(${allowed})/")
    report "$hits" "runner/$dir may include from runner/: $allowed"
done
# The processor, the machine and the stepping engine: no threads, signals or POSIX.
hits=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<(thread|mutex|condition_variable|future|csignal|signal\.h|unistd\.h|poll\.h|fcntl\.h|pthread\.h|sys/[a-z_]+\.h)>' \
    runner/cpu runner/machine runner/debug runner/web --include='*.h' --include='*.cpp' 2>/dev/null)
report "$hits" "runner/cpu, runner/machine, runner/debug and runner/web use no threads, signals or POSIX"
# Every source of the framework and of the runner belongs to a layer.
for loose in tui/*.h tui/*.cpp runner/*.h runner/*.cpp; do
    [ -e "$loose" ] || continue
    echo "$loose    (outside every layer of ${loose%%/*}/)"
    status=1
done
exit $status
