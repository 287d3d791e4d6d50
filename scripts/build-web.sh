#!/usr/bin/env bash
# Builds the playground as plain static files in OUTDIR (default build/web):
# the WebAssembly module (clang-14 for wasm32-wasi, built beside OUTDIR in
# kolcan-wasm/, or in $KOLCAN_WASM_BUILD), the
# page bundled by web/'s npm build, and the examples as their Mazowia
# bytes with an index. Installs the Debian packages the module needs when
# some are missing.
#   scripts/build-web.sh [OUTDIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$root/build/web}" && cd "${1:-$root/build/web}" && pwd)
wasm_build=${KOLCAN_WASM_BUILD:-$(dirname "$out")/kolcan-wasm}

# binaryen: clang runs its wasm-opt on the linked module when it is there.
packages=(clang-14 lld-14 wasi-libc libc++-14-dev-wasm32 libc++abi-14-dev-wasm32 libclang-rt-14-dev-wasm32 binaryen cmake make)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [[ $(id -u) -ne 0 ]] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
fi

cmake -S "$root/web/module" -B "$wasm_build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/wasm32-wasi.cmake" \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$wasm_build" -j"$(nproc)"
cp "$wasm_build/kolcan.wasm" "$out/kolcan.wasm"

# The page, once web/ has its package.json.
if [[ -f "$root/web/package.json" ]]; then
  (cd "$root/web" && npm ci --no-audit --no-fund && KOLCAN_WEB_OUT="$out" npm run build)
fi

# The examples under upper-case names, as the drive and kc see them.
mkdir -p "$out/examples"
names=()
for source in "$root"/examples/*.kci; do
  name=$(basename "$source" | tr '[:lower:]' '[:upper:]')
  cp "$source" "$out/examples/$name"
  names+=("\"$name\"")
done
(IFS=,; echo "[${names[*]}]") >"$out/examples/index.json"
echo "The playground is in $out"
