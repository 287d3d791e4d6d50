#!/usr/bin/env bash
# Compiles every example program with kc and shows what kc prints. The
# sources are copied to an "examples" folder beside kc, where the .COM files
# are written, so the source tree stays clean.
#   examples/build.sh [path/to/kc]      (default: build/kc)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
kc="${1:-$here/../build/kc}"
if [[ ! -x "$kc" ]]; then
  echo "kc not found at $kc: build first (scripts/build.sh) or pass its path" >&2
  exit 2
fi
kc="$(cd "$(dirname "$kc")" && pwd)/$(basename "$kc")"
out="$(dirname "$kc")/examples"
mkdir -p "$out"
cp "$here"/*.kci "$out"/

failed=0
cd "$out"
for source in *.kci; do
  echo "== $source"
  status=0
  "$kc" "$source" </dev/null || status=$?
  if [[ $status -ne 0 ]]; then
    echo "!! kc ended with exit code $status"
    failed=1
  fi
done
echo "== programs in $out:"
ls -l "$out"/*.COM 2>/dev/null || true
exit $failed
