#!/usr/bin/env bash
# Block comparison speed, run on demand. In the page cache: two identical
# files of SIZE_MIB MiB and a copy differing in its last byte, compared by
# `duoview a b /E /NP`, by `cmp -s`, by bench/handcompare (threads, 1 MiB
# pread, memcmp, SEEK_DATA: the yardstick) and read by `cat a b > /dev/null`; a
# sparse pair of SPARSE_GIB GiB differing near its end; the same identical
# pair read cold (posix_fadvise DONTNEED first); the interactive start on the
# headless console against batch; and PAIRS pairs of 4 KiB files, one process
# each. Prints the median wall time of RUNS runs and the peak resident memory.
#
#   bench/fastcompare.sh                         # 1 GiB files, 5 runs each
#   SIZE_MIB=256 RUNS=3 PAIRS=1000 bench/fastcompare.sh
#   TASKSET=0,1 bench/fastcompare.sh             # as on a 2-core machine
#   COLD=0 PAIRS=0 bench/fastcompare.sh          # leave out the slow parts
#   TERMINAL=1 bench/fastcompare.sh              # also the interactive start in tmux
#
# BUILD_DIR (default build-bench) is configured as a Release build; TMPDIR
# chooses where the files go (3 x SIZE_MIB MiB, the sparse pair takes none).
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$repo/build-bench}
size_mib=${SIZE_MIB:-1024}
sparse_gib=${SPARSE_GIB:-3}
runs=${RUNS:-5}
pairs=${PAIRS:-10000}
cold=${COLD:-1}
pin=()
if [ -n "${TASKSET:-}" ]; then pin=(taskset -c "$TASKSET"); fi

cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DDUOVIEW_TESTS=OFF >/dev/null
cmake --build "$build" --target duoview benchmarks -j4 >/dev/null
duoview=$build/duoview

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
sync "$a" "$b" "$c"
# Read more than once, so that the pages are no longer promoted on the next
# reads: the first few reads after writing are slower for every reader.
warm() { for _ in 1 2 3; do cat "$a" "$b" "$c" >/dev/null; done; }
warm

sa=$work/sparse_a sb=$work/sparse_b
truncate -s "${sparse_gib}G" "$sa" "$sb"
printf 'x' | dd of="$sb" bs=1 seek="$((sparse_gib * 1024 * 1024 * 1024 - 1000))" conv=notrunc status=none

# Drops the page cache of the files given (ours only).
drop() {
  python3 -c 'import os, sys
for p in sys.argv[1:]:
    fd = os.open(p, os.O_RDONLY)
    os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)
    os.close(fd)' "$@"
}

# time_runs LABEL EXPECTED-EXIT COMMAND...: median wall time and peak RSS of
# RUNS runs; with BEFORE set, that command runs (untimed) before each run.
time_runs() {
  local label=$1 expect=$2
  shift 2
  local walls=() rss=() t0 t1 rc
  for ((i = 0; i < runs; i++)); do
    if [ -n "${BEFORE:-}" ]; then $BEFORE; fi
    t0=$(date +%s%N)
    rc=0
    /usr/bin/time -f %M -o "$work/rss" "${pin[@]}" "$@" >/dev/null || rc=$?
    t1=$(date +%s%N)
    if [ "$rc" != "$expect" ]; then
      echo "$label: exit code $rc, expected $expect" >&2
      exit 1
    fi
    walls+=($(((t1 - t0) / 100000)))
    rss+=("$(tail -n 1 "$work/rss")")
  done
  local wall_med rss_max
  wall_med=$(printf '%s\n' "${walls[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")
  rss_max=$(printf '%s\n' "${rss[@]}" | sort -n | tail -n 1)
  printf '%-40s median %7.1f ms   peak RSS %7d KiB   (runs, 0.1 ms: %s)\n' \
    "$label" "$(echo "$wall_med / 10" | bc -l)" "$rss_max" "${walls[*]}"
}

echo "median of $runs runs${TASKSET:+, on CPUs $TASKSET}; files in the page cache"
time_runs "duoview a b /E /NP, identical" 0 "$duoview" "$a" "$b" /E /NP
time_runs "cat a b > /dev/null" 0 cat "$a" "$b"
time_runs "handcompare a b, one thread per processor" 0 "$build/bench/handcompare" "$a" "$b"
time_runs "handcompare a b, 8 threads" 0 "$build/bench/handcompare" "$a" "$b" 8
time_runs "cmp -s, identical" 0 cmp -s "$a" "$b"
time_runs "duoview a c /E /NP, last byte differs" 1 "$duoview" "$a" "$c" /E /NP
time_runs "cmp -s, last byte differs" 1 cmp -s "$a" "$c"
time_runs "duoview, ${sparse_gib} GiB sparse, late difference" 1 "$duoview" "$sa" "$sb" /E /NP
time_runs "cmp -s, ${sparse_gib} GiB sparse" 1 cmp -s "$sa" "$sb"

if [ "$cold" = 1 ]; then
  echo "cold: the identical pair dropped from the page cache before each run"
  BEFORE="drop $a $b" time_runs "duoview a b /E /NP, cold" 0 "$duoview" "$a" "$b" /E /NP
  BEFORE="drop $a $b" time_runs "cat a b > /dev/null, cold" 0 cat "$a" "$b"
  BEFORE="drop $a $b" time_runs "cmp -s, cold" 0 cmp -s "$a" "$b"
  warm
fi

echo "interactive start (headless console) against batch, late difference:"
"${pin[@]}" "$build/bench/interactive_bench" "$a" "$c" "$runs"
if [ "${TERMINAL:-0}" = 1 ] && command -v tmux >/dev/null; then
  echo "interactive start in a real terminal (tmux) against batch:"
  python3 "$repo/bench/interactive_tmux.py" "$duoview" "$a" "$c" "$((size_mib * 1024 * 1024))" "$runs"
fi

if [ "$pairs" -gt 0 ]; then
  echo "start-up:"
  TMPDIR=$work "${pin[@]}" "$build/bench/pairs_bench" "$duoview" "$pairs"
fi
