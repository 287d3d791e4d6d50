#!/bin/sh
# kcls on bench/compiler's generated source (about 600 KB): the time from a
# change to its diagnostics, median of many with the debounce at 0, and the
# growth of resident memory over 10,000 changes, beside a whole kc run on
# the same file. Targets: a median of at most 20 ms, at most 2 MB of growth.
#   bench/kcls/run.sh [path/to/kcls] [changes]   (default: a Release build in build-bench)
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
kcls=${1:-}
if [ -z "$kcls" ]; then
  cmake -S "$root" -B "$root/build-bench" -DCMAKE_BUILD_TYPE=Release > /dev/null
  cmake --build "$root/build-bench" --target kcls kc -j"$(nproc)" > /dev/null
  kcls=$root/build-bench/kcls
fi
kcls=$(realpath "$kcls")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 "$root/bench/compiler/generate.py" "$work/BENCH.KCI" "$work/bench.asm" > /dev/null
/usr/bin/python3 "$root/bench/kcls/latency.py" "$kcls" "$work/BENCH.KCI" "${2:-10000}"

# Beside it, what the same compile costs as a kc process, writing its .COM.
kc=$(dirname "$kcls")/kc
if [ -x "$kc" ] && command -v hyperfine > /dev/null; then
  cd "$work"
  hyperfine -N --warmup 3 --min-runs 30 --output null "$kc BENCH.KCI"
fi
