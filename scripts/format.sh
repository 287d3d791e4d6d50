#!/usr/bin/env bash
# Formats every tracked C++ source and header in place with the repository's
# .clang-format.
#   scripts/format.sh            (CLANG_FORMAT names another binary)
set -euo pipefail
cd "$(dirname "$0")/.."
clang_format=${CLANG_FORMAT:-clang-format}
# A file deleted but not yet committed is still listed; only those present are formatted.
git ls-files -z -- '*.cpp' '*.h' | while IFS= read -r -d '' file; do
  if [[ -f "$file" ]]; then printf '%s\0' "$file"; fi
done | xargs -0 -r "$clang_format" -i --style=file
