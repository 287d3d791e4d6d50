#!/usr/bin/env bash
# Formats every tracked C++ source and header in place with the repository's
# .clang-format.
#   scripts/format.sh            (CLANG_FORMAT names another binary)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/cpp_sources.sh
cpp_sources | xargs -0 -r "$clang_format" -i --style=file
