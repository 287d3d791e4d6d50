#!/bin/sh
# Runs each command of the README's "Running a program with kcrun" section
# in a temporary directory, with its build/ paths pointing at this build, and
# checks that it ends with the exit code its comment names ("# exit code N";
# none: 0). The commands are read from the README, so the test follows it.
#   readme_kcrun_test.sh README.md path/to/kc path/to/kcrun examples/
set -u
absolute() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
readme=$1 kc=$(absolute "$2") kcrun=$(absolute "$3") examples=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/examples"
cp "$examples"/*.kci "$work/examples/"
for source in "$work"/examples/*.kci; do
  (cd "$work/examples" && "$kc" "$(basename "$source")" </dev/null >/dev/null) || {
    echo "kc cannot compile $source"
    exit 1
  }
done

# The lines of the section's sh blocks.
awk '/^## / { inside = ($0 == "## Running a program with kcrun") }
     inside && /^```/ { fenced = !fenced && ($0 == "```sh"); next }
     inside && fenced' "$readme" >"$work/commands"
[ -s "$work/commands" ] || { echo "no sh block in the README's kcrun section"; exit 1; }

failed=0
while IFS= read -r line; do
  if printf '%s\n' "$line" | sed 's#build/kcrun##g; s#build/examples/##g' | grep -q 'build/'; then
    printf 'a build/ path this test does not provide: %s\n' "$line"
    failed=1
    continue
  fi
  command=$(printf '%s\n' "$line" | sed "s#build/kcrun#$kcrun#g; s#build/examples/#$work/examples/#g")
  expected=$(printf '%s\n' "$line" | sed -n 's/.*# exit code \([0-9][0-9]*\).*/\1/p')
  (cd "$work" && sh -c "$command" </dev/null >/dev/null 2>&1)
  status=$?
  if [ "$status" -ne "${expected:-0}" ]; then
    printf 'exit code %s, the README says %s: %s\n' "$status" "${expected:-0}" "$line"
    failed=1
  fi
done <"$work/commands"
[ "$failed" -eq 0 ] && echo "ok: $(wc -l <"$work/commands") commands"
exit "$failed"
