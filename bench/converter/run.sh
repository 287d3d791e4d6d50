#!/bin/bash
# Converts a 200 MB CP 1250 text to ISO 8859-2 with kodmik, side by side
# with tr (the same 18-byte mapping), iconv, and dd bs=1M as the floor of a
# user-space copy; also kodmik made to translate each way this processor
# has (kodmik_with, built beside kodmik), so every way is held to dd. Checks
# that the converters give identical bytes and that every command succeeds,
# then prints the times and the ratios of the medians.
#
# Usage: bench/converter/run.sh [path/to/kodmik]   (default: build/kodmik)
set -euo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
kodmik=$(realpath "${1:-$repo/build/kodmik}")
kodmik_with=$(dirname "$kodmik")/kodmik_with
[[ -x $kodmik && -x $kodmik_with ]] || { echo "no kodmik and kodmik_with beside it: build them first" >&2; exit 1; }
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

# The ways of translating this processor has (kodmik_with refuses the others).
ways=()
for way in permutes nibbles compares; do
  "$kodmik_with" "$way" </dev/null >/dev/null 2>&1 && ways+=("$way")
done
named=(-n kodmik "$cmd_kodmik")
for way in "${ways[@]}"; do
  named+=(-n "kodmik-$way" "'$kodmik_with' $way input.txt 3 out-$way.txt 4 >/dev/null")
done
named+=(-n tr "$cmd_tr" -n iconv "$cmd_iconv" -n dd "$cmd_dd")

# One checked run of each: every exit status 0, the same bytes from all converters.
for ((i = 1; i < ${#named[@]}; i += 3)); do
  bash -c "${named[i + 1]}" || { echo "failed with status $?: ${named[i + 1]}" >&2; exit 1; }
done
for out in tr iconv "${ways[@]}"; do
  cmp out-kodmik.txt "out-$out.txt"
done
cmp -s input.txt out-kodmik.txt && { echo "kodmik changed nothing" >&2; exit 1; }
echo "outputs identical, all exit statuses 0 (ways: ${ways[*]})"

# hyperfine stops with an error when a command exits non-zero.
hyperfine --warmup 2 --runs 10 --export-json times.json "${named[@]}"

# The ratios are of medians: a run slowed by another process's burst moves
# the mean of its command alone, not the median.
/usr/bin/python3 - <<'PY'
import json
results = {r["command"]: r for r in json.load(open("times.json"))["results"]}
median = {name: r["median"] for name, r in results.items()}
k = median["kodmik"]
for name, r in results.items():
    print(f"{name:16s} median {median[name] * 1000:8.1f} ms, mean {r['mean'] * 1000:8.1f} ms")
checks = [("tr / kodmik", median["tr"] / k, ">=", 2.0),
          ("iconv / kodmik", median["iconv"] / k, ">=", 3.0)]
checks += [(f"{name} / dd", median[name] / median["dd"], "<=", 1.1) for name in median if name.startswith("kodmik")]
for label, ratio, op, target in checks:
    met = ratio >= target if op == ">=" else ratio <= target
    print(f"{label:22s} {ratio:5.2f}  (target {op} {target}: {'met' if met else 'MISSED'})")
PY
