#!/usr/bin/env bash
# The playground in chromium beside the native tools, served by
# scripts/serve-web.sh: page ready (navigation start to body[data-ready]),
# bench/compiler's generated source compiled in the page (its map and bytes
# panel included) against kc's whole run, bench/runner/variable.kci in the
# page against kcrun's whole run, the module's size raw and gzipped, and
# what the page's load transfers; the compile and the run also with the
# module alone in node, to tell the module's time from the page's.
# Medians of RUNS runs (default 9).
#   bench/web/run.sh [build directory]   (default: build-bench, a Release build)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build-bench}
if [[ -z "${1:-}" ]]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release > /dev/null
  cmake --build "$build" --target kc kcrun -j"$(nproc)" > /dev/null
fi
build=$(cd "$build" && pwd)
[[ -f "$build/web/kolcan.wasm" ]] || "$root/scripts/build-web.sh" "$build/web"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$root/tests/web/package.json" "$root/tests/web/package-lock.json" "$work/"
(cd "$work" && npm ci --no-audit --no-fund > /dev/null)
(cd "$work" && /usr/bin/python3 "$root/bench/compiler/generate.py" BENCH.KCI bench.asm > /dev/null)
cp "$root/bench/runner/variable.kci" "$work/"
(cd "$work" && "$build/kc" variable.kci > /dev/null)

KOLCAN_SOURCE_DIR=$root KOLCAN_WEB_OUT=$build/web KOLCAN_WEB_DEPS=$work \
  KOLCAN_KC=$build/kc KOLCAN_KCRUN=$build/kcrun \
  node "$root/bench/web/measure.mjs" "$work/BENCH.KCI" "$work/variable.kci" "$work/VARIABLE.COM"
