#!/usr/bin/env bash
# Builds everything into build/ and runs the main job: compiling the bundled
# example programs with kc and running HELLO.COM under kcrun.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
examples/build.sh build/kc
echo "== HELLO.COM under kcrun"
status=0
# --text: its Mazowia letters shown as UTF-8 on a Linux terminal.
build/kcrun --text build/examples/HELLO.COM || status=$?
# The program's exit code is AL at its end; kcrun's own failures to run it are 250 and above.
if [[ $status -ge 250 ]]; then
  echo "!! kcrun ended with its own exit code $status" >&2
  exit 1
fi
