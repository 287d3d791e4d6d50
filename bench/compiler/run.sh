#!/usr/bin/env bash
# Times whole kc runs on a generated ~15,000-line source whose .COM nearly
# fills 64 KB, beside cat reading the same source and NASM assembling the
# same program.
#   bench/compiler/run.sh [path/to/kc]   (default: a Release build in build-bench)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
kc=${1:-}
if [[ -z "$kc" ]]; then
  cmake -S "$root" -B "$root/build-bench" -DCMAKE_BUILD_TYPE=Release > /dev/null
  cmake --build "$root/build-bench" --target kc -j"$(nproc)" > /dev/null
  kc=$root/build-bench/kc
fi
kc=$(realpath "$kc")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
expected=$(/usr/bin/python3 "$root/bench/compiler/generate.py" BENCH.KCI bench.asm)
echo "source: $(wc -l < BENCH.KCI) lines, $(wc -c < BENCH.KCI) bytes; expected .COM: $expected bytes"

# One checked run first: exit code 0 and the .COM size, so no error is timed.
"$kc" BENCH.KCI > kc.out || { cat kc.out; echo "kc failed"; exit 1; }
size=$(wc -c < BENCH.COM)
[[ "$size" == "$expected" ]] || { echo "BENCH.COM has $size bytes, expected $expected"; exit 1; }

commands=("$kc BENCH.KCI" "cat BENCH.KCI")
if command -v nasm > /dev/null; then
  nasm -f bin -O0 bench.asm -o bench.bin
  cmp bench.bin BENCH.COM && echo "nasm writes the same $size bytes"
  commands+=("nasm -f bin -O0 bench.asm -o bench.bin")
fi
# hyperfine fails on a non-zero exit code, so every timed run is checked.
hyperfine -N --warmup 5 --min-runs 50 "${commands[@]}"
