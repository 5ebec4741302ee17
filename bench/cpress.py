#!/usr/bin/env python3
"""Interactive speed of C: two files that differ every 10 MB, the program
in tmux at 80 x 25; each C press is timed from the key sent to the moment
the status row shows the next difference's offset (the time includes the
tmux round trips, a few milliseconds).

    bench/cpress.py [path/to/duoview] [presses]     (default build/duoview, 6)

The files (about 70 MB each) go to TMPDIR and are removed afterwards."""
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "term"))
from tmuxharness import Tmux  # noqa: E402

GAP = 10_000_000


def make_pair(folder, presses):
    line = b"the same text in both files, line after line, until a difference\n"
    size = GAP * (presses + 1)
    a, b = os.path.join(folder, "a"), os.path.join(folder, "b")
    with open(a, "wb") as fa:
        block = line * (1 << 14)
        while fa.tell() < size:
            fa.write(block)
    with open(a, "rb") as fa, open(b, "wb") as fb:
        fb.write(fa.read())
    offsets = [GAP * k + 1 for k in range(1, presses + 1)]
    with open(b, "r+b") as fb:
        for off in offsets:
            fb.seek(off - 1)
            byte = fb.read(1)
            fb.seek(off - 1)
            fb.write(b"X" if byte != b"X" else b"Y")
    return a, b, offsets


def main():
    program = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/duoview")
    presses = int(sys.argv[2]) if len(sys.argv) > 2 else 6
    with tempfile.TemporaryDirectory() as folder, Tmux() as t:
        a, b, offsets = make_pair(folder, presses)
        t.start([program, a, b])

        def shown(off):
            rows = t.screen()
            return any(("%d " % off) in rows[r][16:27] + " " for r in (12, 13))

        t.wait_for(lambda: shown(offsets[0]), timeout=30, what="the first difference")
        times = []
        for off in offsets[1:]:
            time.sleep(0.3)  # the last press's status rows are drawn
            t0 = time.monotonic()
            t.keys("c")
            while not shown(off):  # polled as fast as tmux answers
                if time.monotonic() - t0 > 30:
                    raise RuntimeError("offset %d never shown" % off)
            times.append((time.monotonic() - t0) * 1000)
        t.keys("Escape", "q")
    print("C press, next difference 10 MB on (tmux, includes its capture): " +
          " ".join("%.1f" % x for x in times) + " ms")


if __name__ == "__main__":
    main()
