#!/bin/sh
# kcrun beside DOSBox (cycles=max, dynamic core), whole processes timed by
# hyperfine: (a) HELLO.COM start to exit, (b) a counting loop in registers,
# (c) the same count in a word variable, (d) 1 MB printed through 09h into a
# file, (e) REP MOVSB of 60 KB done 2000 times. Then the size of kcrun.
# The programs end with AL as their exit code, so hyperfine ignores it.
# Usage: bench/runner/run.sh [build directory]   (default: build)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cp "$here"/*.kci "$here/../../examples/hello.kci" "$work/"
cd "$work"
for program in hello registers variable megabyte repmovsb; do "$build/kc" "$program" > /dev/null; done
mkdir home
cat > dosbox.conf <<'CONF'
[cpu]
core=dynamic
cycles=max
[sdl]
output=surface
CONF

# No shell between hyperfine and the programs: its start would count too.
dosbox_run() {
  echo "env HOME=$work/home SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy dosbox -conf $work/dosbox.conf -c 'mount c $work' -c c: -c '$1 > OUT.TXT' -c exit"
}

bench() {
  name=$1
  program=$2
  hyperfine -N -i --warmup 1 --runs "${RUNS:-5}" --output "$work/out.txt" --export-markdown "$work/$name.md" \
    -n "kcrun $program" "$build/kcrun $program" \
    -n "DOSBox $program" "$(dosbox_run "$program")"
  cat "$work/$name.md"
}

bench hello HELLO.COM
bench registers REGISTER.COM
bench variable VARIABLE.COM
bench megabyte MEGABYTE.COM
bench repmovsb REPMOVSB.COM
echo "kcrun: $(stat -c %s "$build/kcrun") bytes"
