#!/bin/sh
# Lists every include that runs against the layer order and exits non-zero
# when there is one. Inside tui/ a layer may include itself and the layers
# before it; runner/ may use tui/terminal/ only; common/, compiler/ and
# converter/ use nothing of tui/; no source stands loose at the top of tui/.
cd "$(dirname "$0")/.." || exit 2

layers="terminal views controls app editor stddlg"

# The tui/ folders a folder of the project may include, as a pattern.
allowed_for() {
    case "$1" in
    tui/*)
        own=${1#tui/}
        allowed=""
        for layer in $layers; do
            allowed="$allowed${allowed:+|}$layer"
            [ "$layer" = "$own" ] && break
        done
        echo "$allowed" ;;
    runner) echo "terminal" ;;
    *) echo "" ;;
    esac
}

status=0
for dir in $(printf 'tui/%s ' $layers) runner common compiler converter; do
    [ -d "$dir" ] || continue
    allowed=$(allowed_for "$dir")
    # Every '#include "tui/...' whose folder is not among the allowed ones.
    hits=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"tui/' "$dir" --include='*.h' --include='*.cpp' |
        grep -vE "\"tui/(${allowed:-^})/")
    if [ -n "$hits" ]; then
        echo "$hits" | while IFS= read -r hit; do
            echo "$hit    ($dir may include from tui/: ${allowed:-nothing})"
        done
        status=1
    fi
done
# Every source of the framework belongs to a layer.
for loose in tui/*.h tui/*.cpp; do
    [ -e "$loose" ] || continue
    echo "$loose    (outside every layer of tui/)"
    status=1
done
exit $status
