#!/usr/bin/env bash
# The batch walk's speed, run on demand: `duoview a b /L` against `cmp -l` on
# a pair of SIZE_MIB MiB differing in one byte of every KiB (both written into
# a file, as cmp leaves its work out when it writes to /dev/null), and on two
# identical files `/E` (the block comparison) against `/E /W`, `/E /I /H` and
# `/E /W /I /H` (the walk with options). Prints the median of RUNS runs.
#
#   bench/batchlist.sh                 # 1 GiB files, 5 runs each
#   SIZE_MIB=256 RUNS=3 bench/batchlist.sh
#
# BUILD_DIR (default build-bench) is configured as a Release build; TMPDIR
# chooses where the files go (3 x SIZE_MIB MiB and the two lists).
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$repo/build-bench}
size_mib=${SIZE_MIB:-1024}
runs=${RUNS:-5}

cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DDUOVIEW_TESTS=OFF >/dev/null
cmake --build "$build" --target duoview -j4 >/dev/null
duoview=$build/duoview

work=$(mktemp -d "${TMPDIR:-/tmp}/batchlist.XXXXXX")
trap 'rm -rf "$work"' EXIT
a=$work/a b=$work/b c=$work/c
head -c "$((size_mib * 1024 * 1024))" /dev/urandom >"$a"
cp "$a" "$c"
python3 - "$a" "$b" <<'PY'
import sys
with open(sys.argv[1], 'rb') as f, open(sys.argv[2], 'wb') as g:
    while True:
        chunk = f.read(1 << 20)
        if not chunk:
            break
        changed = bytearray(chunk)
        changed[::1024] = bytes(x ^ 1 for x in changed[::1024])
        g.write(changed)
PY
for _ in 1 2; do cat "$a" "$b" "$c" >/dev/null; done

# The median wall time of runs runs of the command given (a shell line).
median() {
  for _ in $(seq "$runs"); do
    /usr/bin/time -f "%e" sh -c "$1" 2>&1 >/dev/null | tail -1
  done | sort -n | sed -n "$(((runs + 1) / 2))p"
}

echo "list of a pair differing every KiB ($size_mib MiB):"
echo "  duoview /L  $(median "'$duoview' '$a' '$b' /L > '$work/out.dv'") s"
echo "  cmp -l      $(median "cmp -l '$a' '$b' > '$work/out.cmp'") s"
echo "  lines: $(wc -l <"$work/out.dv") / $(wc -l <"$work/out.cmp")"
echo "identical pair ($size_mib MiB):"
for sw in "/E" "/E /W" "/E /I /H" "/E /W /I /H"; do
  echo "  $sw  $(median "'$duoview' '$a' '$c' $sw /NP") s"
done
