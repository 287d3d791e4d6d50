#!/bin/sh
# The processor compiles for WebAssembly (wasm32-wasi, no exceptions), as the
# browser's runner will build it: every source of runner/cpu/, each alone.
# Skipped (77) where clang's wasm32 C++ library is not installed.
# Usage: wasm_build_test.sh SOURCE_ROOT
root=$1
clang=$(command -v clang++-14 || command -v clang++) || exit 77
cxx_headers=/usr/include/wasm32-wasi/c++/v1
[ -d "$cxx_headers" ] || exit 77
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
status=0
for source in "$root"/runner/cpu/*.cpp; do
    "$clang" --target=wasm32-wasi -nostdinc++ -isystem "$cxx_headers" -isystem /usr/include/wasm32-wasi \
        -std=c++20 -O1 -fno-exceptions -Wall -Wextra -I"$root" -c "$source" -o "$out/$(basename "$source").o" ||
        status=1
done
[ $status -eq 0 ] && echo "runner/cpu builds for wasm32-wasi"
exit $status
