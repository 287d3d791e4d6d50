#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the benchmarks need,
# only when some are missing. Needs root or sudo for that.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libncurses-dev
  libunicorn-dev  # only the processor's tests: the oracle its instructions are checked against
  clang clang-format libclang-rt-14-dev
  wasi-libc libc++-14-dev-wasm32 libc++abi-14-dev-wasm32  # the processor built for WebAssembly, in a test
  dosbox tmux procps hyperfine nasm
  man-db groff dpkg-dev vim
  nlohmann-json3-dev neovim  # kcls, and the real client its test drives
  lld-14 libclang-rt-14-dev-wasm32 binaryen nodejs chromium  # the playground's module, page and browser tests
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# The image's Node.js may come with its own npm; Debian's is only the fallback.
command -v npm >/dev/null || missing+=(npm)
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
