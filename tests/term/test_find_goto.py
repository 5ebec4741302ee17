"""Find and Goto byte in a real terminal: F9, a typed word (also one with
letters beyond ASCII, which the terminal sends as UTF-8) and Enter put the
ACTIVE cursor on the word, Ctrl-L finds the next one, F8 with an offset and
Enter shows that offset on the status row."""

import os
import shutil
import sys
import tempfile

from tmuxharness import Tmux

DUOVIEW = os.path.abspath(sys.argv[1])

TOP = ("the first line is the same\n"
       "line two differs here\n"
       "a kumquat on line three\n"
       "then a caf\u00e9 on line four\n"
       "and a second kumquat on line five\n").encode()
BOTTOM = ("the first line is the same\n"
          "line 2 differs here\n").encode()
TOP_ROW = 13


def top_offset(t):
    """The offset on the TOP status row, or None while it is not shown."""
    line = t.screen()[TOP_ROW - 1]
    try:
        return int(line[16:27].split()[0])
    except (IndexError, ValueError):
        return None


def wait_offset(t, offset):
    t.wait_for(lambda: top_offset(t) == offset, what="TOP offset %d" % offset)


def main():
    d = tempfile.mkdtemp(prefix="dvfind")
    try:
        for name, data in (("top", TOP), ("bottom", BOTTOM)):
            with open(os.path.join(d, name), "wb") as f:
                f.write(data)
        first = TOP.index(b"two") + 1  # "line two" against "line 2": the t of two
        with Tmux() as t:
            t.start_reporting([DUOVIEW, "top", "bottom"], cwd=d, env={"LANG": "C.UTF-8"})
            wait_offset(t, first)

            t.keys("F9")
            t.wait_text(" FIND ")
            t.raw("Kumquat")
            t.keys("Enter")
            wait_offset(t, TOP.index(b"kumquat") + 1)
            assert not any(" FIND " in line for line in t.screen())

            t.keys("C-l")
            wait_offset(t, TOP.rindex(b"kumquat") + 1)

            t.keys("F9")
            t.wait_text(" FIND ")
            t.raw("caf\u00e9")
            t.keys("Enter")
            t.wait_text("STRING NOT FOUND")  # the only caf\u00e9 lies before the cursor
            t.keys("Space")
            t.wait_text(" FIND ")
            t.keys("Escape")
            t.wait_for(lambda: not any(" FIND " in line for line in t.screen()), what="Find to close")

            t.keys("F8")
            t.wait_text(" GOTO ")
            t.raw("12")
            t.keys("Enter")
            wait_offset(t, 12)

            t.keys("F9")
            t.wait_text(" FIND ")
            t.raw("caf\u00e9")
            t.keys("Enter")
            wait_offset(t, TOP.index("caf\u00e9".encode()) + 1)

            assert t.quit() == 99
    finally:
        shutil.rmtree(d, ignore_errors=True)
    print("ok")


if __name__ == "__main__":
    main()
