#!/usr/bin/env bash
# Lists the tracked C++ sources and headers that scripts/format.sh would
# change, and exits non-zero when there is any; changes nothing.
#   scripts/check_format.sh      (CLANG_FORMAT names another binary)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/cpp_sources.sh
command -v "$clang_format" > /dev/null || { echo "check_format: $clang_format not found" >&2; exit 2; }
formatted=$(mktemp)
trap 'rm -f "$formatted"' EXIT
differ=0
while IFS= read -r -d '' file; do
  "$clang_format" --style=file "$file" > "$formatted" || { echo "check_format: $clang_format failed on $file" >&2; exit 2; }
  if ! cmp -s "$formatted" "$file"; then
    echo "$file"
    differ=1
  fi
done < <(cpp_sources)
if (( differ )); then
  echo "check_format: these files differ from .clang-format; scripts/format.sh formats them" >&2
fi
exit "$differ"
