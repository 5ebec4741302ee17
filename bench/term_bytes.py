#!/usr/bin/env python3
"""Bytes the terminal is sent per key, measured on demand (not a test).

Runs DUOVIEW! and `less` on the same text file in tmux at 80 x 25, captures
what each program writes with `pipe-pane -O`, and prints the bytes (and
synchronised frames) per key for Down at the bottom of a pane, PgDn and
PgUp, in the split view (11-row panes) and the full view (23 rows), with
UTF-8 glyphs and with LC_ALL=C (ASCII and the line-drawing set).

    python3 bench/term_bytes.py build/duoview [text-file]
"""

import os
import random
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "term"))
from tmuxharness import Tmux  # noqa: E402

QUIET_S = 0.25   # no output for this long: the program has finished the key
REPEATS = 8      # keys measured per figure


def make_text(path, lines=3000, seed=7):
    rng = random.Random(seed)
    words = ("the of and to in is that for it as was with be by on not he this are or his from at which "
             "but have an they you were her she there been one all we their has would when if so no will "
             "comparison difference buffer terminal cursor window pointer").split()
    with open(path, "w") as f:
        for n in range(lines):
            if rng.random() < 0.12:
                f.write("\n")
                continue
            indent = " " * rng.choice((0, 0, 0, 2, 4, 8))
            line = indent
            target = rng.randint(10, 74)
            while len(line) < target:
                line += rng.choice(words) + " "
            f.write(line.rstrip()[:76] + "\n")


class Capture:
    def __init__(self, tmux, path):
        self.t, self.path = tmux, path
        open(path, "wb").close()
        tmux.tmux("pipe-pane", "-O", "-t", "dv", "cat >> '%s'" % path)

    def size(self):
        return os.path.getsize(self.path)

    def data(self):
        with open(self.path, "rb") as f:
            return f.read()

    def settle(self, timeout=10.0):
        end = time.monotonic() + timeout
        last, since = self.size(), time.monotonic()
        while time.monotonic() < end:
            time.sleep(0.05)
            now = self.size()
            if now != last:
                last, since = now, time.monotonic()
            elif time.monotonic() - since >= QUIET_S:
                return
        raise RuntimeError("output did not settle")

    def per_key(self, key, repeats=REPEATS):
        """Mean and largest bytes, and mean frames, written for one key."""
        self.settle()
        first = before = self.size()
        largest = 0
        for _ in range(repeats):
            self.t.keys(key)
            self.settle()
            largest = max(largest, self.size() - before)
            before = self.size()
        out = self.data()[first:]
        return len(out) / repeats, largest, out.count(b"\x1b[?2026h") / repeats


def run_duoview(binary, top, bottom, work, env=None):
    results = {}
    with Tmux() as t:
        t.start([binary, top, bottom], env=env)
        t.wait_text("top.txt", timeout=10)
        cap = Capture(t, os.path.join(work, "duoview.out"))
        cap.settle()
        for _ in range(14):  # from the top of the 11-row pane to its bottom and beyond
            t.keys("Down")
        results["split Down at pane bottom"] = cap.per_key("Down")
        results["split PgDn"] = cap.per_key("NPage")
        results["split PgUp"] = cap.per_key("PPage")
        t.keys("v")
        cap.settle()
        for _ in range(26):
            t.keys("Down")
        results["full Down at pane bottom"] = cap.per_key("Down")
        results["full PgDn"] = cap.per_key("NPage")
        results["full PgUp"] = cap.per_key("PPage")
    return results


def run_less(path, work):
    results = {}
    with Tmux() as t:
        t.start(["less", path], unset=("COLORTERM", "NO_COLOR", "LESS", "LESSOPEN"))
        t.wait_for(lambda: t.screen()[0].strip() != "", timeout=10, what="less")
        cap = Capture(t, os.path.join(work, "less.out"))
        cap.settle()
        results["Down"] = cap.per_key("Down")
        results["PgDn"] = cap.per_key("NPage")
        results["PgUp"] = cap.per_key("PPage")
    return results


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    binary = os.path.abspath(sys.argv[1])
    work = tempfile.mkdtemp(prefix="termbytes")
    try:
        top = os.path.join(work, "top.txt")
        if len(sys.argv) > 2:
            shutil.copy(sys.argv[2], top)
        else:
            make_text(top)
        with open(top, "rb") as f:
            data = bytearray(f.read())
        data[0] = ord("#") if data[0] != ord("#") else ord("%")  # open on the first line
        bottom = os.path.join(work, "bottom.txt")
        with open(bottom, "wb") as f:
            f.write(data)
        runs = [("duoview (tmux 80x25)", run_duoview(binary, top, bottom, work)),
                ("duoview, LC_ALL=C", run_duoview(binary, top, bottom, work, env={"LC_ALL": "C"}))]
        ls = run_less(top, work)
        for title, dv in runs:
            print("%-28s %8s %8s %7s %10s" % (title, "bytes", "largest", "frames", "bytes/row"))
            for name, (b, largest, frames) in dv.items():
                rows = 11 if name.startswith("split") else 23
                per_row = "" if "Down" in name else "%.1f" % (b / rows)
                print("%-28s %8.1f %8d %7.2f %10s" % (name, b, largest, frames, per_row))
        print("%-28s %8s %8s %7s %10s" % ("less (tmux 80x25)", "bytes", "largest", "", "bytes/row"))
        for name, (b, largest, _) in ls.items():
            per_row = "" if name == "Down" else "%.1f" % (b / 24)
            print("%-28s %8.1f %8d %7s %10s" % (name, b, largest, "", per_row))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
