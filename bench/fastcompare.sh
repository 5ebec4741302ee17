#!/usr/bin/env bash
# Block comparison speed: two identical files (and a pair differing in the
# last byte) of SIZE_MIB MiB in the page cache, compared by the block
# comparison, by `cmp -s` and read by `cat a b > /dev/null`. Prints the median
# wall time of RUNS runs and the peak resident memory of each command.
#
#   bench/fastcompare.sh                 # 1 GiB files, 5 runs each
#   SIZE_MIB=256 RUNS=3 bench/fastcompare.sh
#   DUOVIEW_BIN=build/duoview bench/fastcompare.sh   # also `duoview a b /E /NP`
#
# BUILD_DIR (default build-bench) is configured as a Release build; TMPDIR
# chooses where the files go (3 x SIZE_MIB MiB).
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$repo/build-bench}
size_mib=${SIZE_MIB:-1024}
runs=${RUNS:-5}

cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DDUOVIEW_TESTS=OFF >/dev/null
cmake --build "$build" --target benchmarks -j"$(nproc)" >/dev/null
bench=$build/bench/fastcompare_bench

work=$(mktemp -d "${TMPDIR:-/tmp}/fastcompare.XXXXXX")
trap 'rm -rf "$work"' EXIT
a=$work/a b=$work/b c=$work/c

echo "creating two identical files of $size_mib MiB and a copy differing in the last byte in $work"
head -c "$((size_mib * 1024 * 1024))" /dev/urandom >"$a"
cp "$a" "$b"
cp "$a" "$c"
last=$(tail -c 1 "$a" | od -An -tu1 | tr -d ' ')
if [ "$last" = 88 ]; then printf 'Y'; else printf 'X'; fi |
  dd of="$c" bs=1 seek="$((size_mib * 1024 * 1024 - 1))" conv=notrunc status=none
cmp -s "$a" "$c" && { echo "the differing pair is equal" >&2; exit 1; }
cat "$a" "$b" "$c" >/dev/null
cat "$a" "$b" "$c" >/dev/null

# time_runs LABEL EXPECTED-EXIT COMMAND...: median wall time and peak RSS of RUNS runs.
time_runs() {
  local label=$1 expect=$2
  shift 2
  local walls=() rss=() t0 t1 rc
  for ((i = 0; i < runs; i++)); do
    t0=$(date +%s%N)
    rc=0
    /usr/bin/time -f %M -o "$work/rss" "$@" >/dev/null || rc=$?
    t1=$(date +%s%N)
    if [ "$rc" != "$expect" ]; then
      echo "$label: exit code $rc, expected $expect" >&2
      exit 1
    fi
    walls+=($(((t1 - t0) / 1000000)))
    rss+=("$(tail -n 1 "$work/rss")")
  done
  local wall_med rss_max
  wall_med=$(printf '%s\n' "${walls[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")
  rss_max=$(printf '%s\n' "${rss[@]}" | sort -n | tail -n 1)
  printf '%-34s median %6d ms   peak RSS %7d KiB   (runs: %s ms)\n' \
    "$label" "$wall_med" "$rss_max" "${walls[*]}"
}

echo "median of $runs runs, files in the page cache"
time_runs "block compare, identical" 0 "$bench" "$a" "$b"
time_runs "cmp -s, identical" 0 cmp -s "$a" "$b"
time_runs "cat a b > /dev/null" 0 cat "$a" "$b"
time_runs "block compare, last byte differs" 1 "$bench" "$a" "$c"
time_runs "cmp -s, last byte differs" 1 cmp -s "$a" "$c"
if [ -n "${DUOVIEW_BIN:-}" ]; then
  time_runs "duoview a b /E /NP, identical" 0 "$DUOVIEW_BIN" "$a" "$b" /E /NP
  time_runs "duoview a c /E /NP, differing" 1 "$DUOVIEW_BIN" "$a" "$c" /E /NP
fi
