#!/usr/bin/env bash
# Builds everything into build/ and runs the main job: compiling the bundled
# example programs with kc.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
examples/build.sh build/kc
