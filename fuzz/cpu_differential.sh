#!/usr/bin/env bash
# Builds runner_cpu_differential and compares COUNT random cases of our
# processor against unicorn from SEED; the first mismatches also go to
# /tmp/cpu_mismatches.txt. BUILD names another build directory, JOBS the
# build jobs.
#   fuzz/cpu_differential.sh [COUNT] [SEED]   (default 2000000, the time now)
set -euo pipefail
count=${1:-2000000}
seed=${2:-$(date +%s)}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$root/build-cpufuzz}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$build" --target runner_cpu_differential -j"${JOBS:-$(nproc)}"
"$build/runner_cpu_differential" "$count" "$seed"
