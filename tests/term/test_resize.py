"""The program in tmux while the window is resized: the screen is laid out
again at each size, the files' status rows where that size puts them, and
each cursor keeps its byte."""

import os
import shutil
import sys
import tempfile
import time

from tmuxharness import Tmux

DUOVIEW = os.path.abspath(sys.argv[1])

TOP = b"".join(b"line %05d of the file, words enough to be cut at eighty columns and more\n" % i for i in range(400))
BOTTOM = TOP.replace(b"line 00003 of the", b"line 00003 OF the")


def status_rows(rows):
    """TOP's and BOTTOM's status rows (1-based) on a screen of that many rows."""
    top = 1 + (rows - 2) // 2 + 1
    return top, top + 1


def offset(t, row):
    try:
        return int(t.screen()[row - 1][16:27].split()[0])
    except (IndexError, ValueError):
        return None


def offsets(t, rows):
    top, bottom = status_rows(rows)
    return offset(t, top), offset(t, bottom)


def main():
    d = tempfile.mkdtemp(prefix="dvresize")
    try:
        for name, data in (("top", TOP), ("bottom", BOTTOM)):
            with open(os.path.join(d, name), "wb") as f:
                f.write(data)
        os.chdir(d)
        with Tmux(cols=120, rows=40) as t:
            t.start([DUOVIEW, "top", "bottom"])
            first = BOTTOM.index(b"OF") + 1
            t.wait_for(lambda: offsets(t, 40) == (first, first), what="the first difference")
            t.keys("Down", "Down", "Right", "Right", "Right", "Tab", "Down")
            t.wait_for(lambda: offsets(t, 40)[1] not in (None, first), what="BOTTOM moved")
            t.wait_for(lambda: offsets(t, 40)[0] not in (None, first), what="TOP moved")
            want = offsets(t, 40)
            for cols, rows in ((80, 24), (150, 50), (80, 25), (120, 40)):
                t.resize(cols, rows)
                t.rows = rows  # the rows the harness reads back
                t.wait_for(lambda: offsets(t, rows) == want, what="both cursors at %d x %d" % (cols, rows))
                s = t.screen()
                assert s[0].startswith(" <File><Options> <Compare>"), s[0]
                assert s[0].rstrip().endswith("\u2191") and len(s[0].rstrip()) == cols, (cols, s[0])
                assert len(s) >= rows, (cols, rows, len(s))
                assert s[rows - 1].rstrip().endswith("\u2193") and len(s[rows - 1].rstrip()) <= cols, s[rows - 1]
                top, _ = status_rows(rows)
                assert s[top - 1].startswith(" top "), s[top - 1]
            # The help at 80 x 24: its hint row shows, and a key closes it.
            t.resize(80, 24)
            t.rows = 24
            t.wait_for(lambda: offsets(t, 24) == want, what="the screen at 80 x 24")
            t.keys("F1")
            t.wait_text("F1 for more or Any Key to Exit")
            t.keys("x")
            t.wait_for(lambda: offsets(t, 24) == want, what="the help closed")
            t.keys("Escape")
            time.sleep(0.5)
            t.raw("q")
            t.wait_dead()
    finally:
        shutil.rmtree(d, ignore_errors=True)
    print("ok")


if __name__ == "__main__":
    main()
