#!/bin/sh
# kcdbg's benchmarks, on bench/runner's VARIABLE program (a word variable
# counted 1017 x 65535 times) with a line after its end that no run reaches:
# (a) kcdbg's start to its first full screen in a pseudo-terminal, (b) kcdbg
# running the program to its end after F9 beside kcrun running its .COM,
# with no breakpoint and with one on the unreached line, (c) the stepping
# engine's run beside the machine's own in one process, the same two ways.
# Usage: bench/debugger/run.sh [build directory]   (default: build)
# STARTS sets the starts of (a) (50), RUNS the runs of (b) and (c) (5).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
program="$here/../runner/variable.kci"

if [ -x "$build/kcdbg" ]; then
  "$build/kcdbg_startup_bench" "$program" "$build/kcdbg" "${STARTS:-50}"
else
  echo "kcdbg is not built in $build: no start-up figures"
fi
"$build/kcdbg_run_bench" "$program" "$build/kcdbg" "$build/kcrun" "${RUNS:-5}"
"$build/debugger_engine_speed" "$program" "${RUNS:-5}"
