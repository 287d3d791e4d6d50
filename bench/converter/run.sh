#!/bin/bash
# Converts a 200 MB CP 1250 text to ISO 8859-2 with kodmik, side by side
# with tr (the same 18-byte mapping), iconv, and dd bs=1M as the floor of a
# user-space copy. Checks that the three converters give identical bytes and
# that every command succeeds, then prints the times and the ratios of the medians.
#
# Usage: bench/converter/run.sh [path/to/kodmik]   (default: build/kodmik)
set -euo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
kodmik=$(realpath "${1:-$repo/build/kodmik}")
[[ -x $kodmik ]] || { echo "no kodmik at $kodmik: build it first" >&2; exit 1; }
for tool in hyperfine tr iconv dd /usr/bin/python3; do
  command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# Words of ASCII letters and the 18 CP 1250 letters (about one letter in
# eight is Polish), CR LF lines, one 1 MiB block repeated to 200 MiB.
/usr/bin/python3 - <<'PY'
import random
random.seed(1250)
polish = bytes([0xB9, 0xE6, 0xEA, 0xB3, 0xF1, 0xF3, 0x9C, 0x9F, 0xBF,
                0xA5, 0xC6, 0xCA, 0xA3, 0xD1, 0xD3, 0x8C, 0x8F, 0xAF])
ascii_letters = b"abcdefghijklmnoprstuwyzABCDEFGHIJKLMNOPRSTUWYZ"
words = [bytes(random.choice(polish) if random.random() < 0.12 else random.choice(ascii_letters)
               for _ in range(random.randint(1, 10))) for _ in range(5000)]
block = bytearray()
while len(block) < 1 << 20:
    block += b" ".join(random.choice(words) for _ in range(10)) + b".\r\n"
block = bytes(block[:1 << 20])
with open("input.txt", "wb") as out:
    for _ in range(200):
        out.write(block)
PY

from_cp1250='\271\346\352\263\361\363\234\237\277\245\306\312\243\321\323\214\217\257'
to_iso='\261\346\352\263\361\363\266\274\277\241\306\312\243\321\323\246\254\257'
cmd_kodmik="'$kodmik' input.txt 3 out-kodmik.txt 4 >/dev/null"
cmd_tr="LC_ALL=C tr '$from_cp1250' '$to_iso' <input.txt >out-tr.txt"
cmd_iconv="iconv -f CP1250 -t ISO-8859-2 input.txt >out-iconv.txt"
cmd_dd="dd if=input.txt of=out-dd.txt bs=1M status=none"

# One checked run of each: every exit status 0, the same bytes from all three converters.
for cmd in "$cmd_kodmik" "$cmd_tr" "$cmd_iconv" "$cmd_dd"; do
  bash -c "$cmd" || { echo "failed with status $?: $cmd" >&2; exit 1; }
done
cmp out-kodmik.txt out-tr.txt
cmp out-kodmik.txt out-iconv.txt
cmp -s input.txt out-kodmik.txt && { echo "kodmik changed nothing" >&2; exit 1; }
echo "outputs identical, all exit statuses 0"

# hyperfine stops with an error when a command exits non-zero.
hyperfine --warmup 2 --runs 10 --export-json times.json \
  -n kodmik "$cmd_kodmik" -n tr "$cmd_tr" -n iconv "$cmd_iconv" -n dd "$cmd_dd"

# The ratios are of medians: a run slowed by another process's burst moves
# the mean of its command alone, not the median.
/usr/bin/python3 - <<'PY'
import json
results = {r["command"]: r for r in json.load(open("times.json"))["results"]}
median = {name: r["median"] for name, r in results.items()}
k = median["kodmik"]
for name in ("kodmik", "tr", "iconv", "dd"):
    print(f"{name:7s} median {median[name] * 1000:8.1f} ms, mean {results[name]['mean'] * 1000:8.1f} ms")
checks = [("tr / kodmik", median["tr"] / k, ">=", 2.0),
          ("iconv / kodmik", median["iconv"] / k, ">=", 3.0),
          ("kodmik / dd", k / median["dd"], "<=", 1.1)]
for label, ratio, op, target in checks:
    met = ratio >= target if op == ">=" else ratio <= target
    print(f"{label:15s} {ratio:5.2f}  (target {op} {target}: {'met' if met else 'MISSED'})")
PY
