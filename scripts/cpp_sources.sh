# Sourced by format.sh and check_format.sh: the clang-format to run and the
# tracked C++ sources and headers, NUL-separated. A file deleted but not yet
# committed is still tracked; only those present are listed.
clang_format=${CLANG_FORMAT:-clang-format}
cpp_sources() {
  git ls-files -z -- '*.cpp' '*.h' | while IFS= read -r -d '' file; do
    if [[ -f "$file" ]]; then printf '%s\0' "$file"; fi
  done
}
