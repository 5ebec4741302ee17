"""The interactive start in a real terminal against the batch comparison,
run on demand: the time from starting `duoview TOP BOTTOM` in tmux until
both status rows show the offset of the first difference, and the time of
`duoview TOP BOTTOM /E /NP`. Prints the median of RUNS runs of each.

    python3 bench/interactive_tmux.py DUOVIEW TOP BOTTOM OFFSET [RUNS]

OFFSET is the 1-based offset the cursors go to (the first differing byte);
a difference in the last byte counts as found when the end-of-file box shows.
The terminal figure includes the terminal's set-up, the difference tone
(3 ticks) and a capture-pane poll, so the same start on a pair of 100 KB
files is measured too and taken off."""

import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "term"))
from tmuxharness import Tmux  # noqa: E402

END_BOX = "This is the end of a"


def interactive(duoview, top, bottom, offset):
    with Tmux() as t:
        mark = os.path.join(t.dir, "started")
        # The shell notes the time just before it becomes the program.
        script = 'date +%s%N > "$0"; exec "$@"'
        t.start(["sh", "-c", script, mark, duoview, top, bottom])
        want = str(offset)
        give_up = time.monotonic() + 60
        while True:
            rows = t.screen()
            # A difference in the last byte ends in the end-of-file box instead.
            if sum(1 for r in rows if want in r) >= 2 or any(END_BOX in r for r in rows):
                end = time.time_ns()
                break
            if time.monotonic() > give_up:
                raise AssertionError("the cursors never reached %s:\n%s" % (want, "\n".join(rows)))
        with open(mark) as f:
            start = int(f.read().strip())
        t.keys("Escape")
        t.keys("q")
        return (end - start) / 1e6


def batch(duoview, top, bottom):
    t0 = time.monotonic_ns()
    r = subprocess.run([duoview, top, bottom, "/E", "/NP"], stdout=subprocess.DEVNULL)
    t1 = time.monotonic_ns()
    assert r.returncode == 1, r.returncode
    return (t1 - t0) / 1e6


def small_pair(top, where):
    """100 KB from TOP's start, and a copy differing at byte 99001."""
    with open(top, "rb") as f:
        data = bytearray(f.read(100000))
    a, b = os.path.join(where, "small_top"), os.path.join(where, "small_bottom")
    with open(a, "wb") as f:
        f.write(data)
    data[99000] ^= 0x01
    with open(b, "wb") as f:
        f.write(data)
    return a, b, 99001


def median(values):
    return sorted(values)[len(values) // 2]


def main():
    duoview, top, bottom, offset = sys.argv[1:5]
    runs = int(sys.argv[5]) if len(sys.argv) > 5 else 5
    with tempfile.TemporaryDirectory() as where:
        sa, sb, soff = small_pair(top, where)
        b, i, s = [], [], []
        for _ in range(runs):
            b.append(batch(duoview, top, bottom))
            i.append(interactive(duoview, top, bottom, offset))
            s.append(interactive(duoview, sa, sb, soff))
    mb, mi, ms = median(b), median(i), median(s)
    print("batch /E /NP: median %.0f ms; interactive start in tmux to the first difference: median %.0f ms, "
          "%.0f ms of it the same start on 100 KB files; the rest %.0f ms, %.2f x batch (runs: %s / %s / %s ms)"
          % (mb, mi, ms, mi - ms, (mi - ms) / mb, " ".join("%.0f" % x for x in b),
             " ".join("%.0f" % x for x in i), " ".join("%.0f" % x for x in s)))


if __name__ == "__main__":
    main()
