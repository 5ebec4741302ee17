"""The difference list in a real terminal, in colour and in black and white:
l opens it on the differences after the cursors, PgDn finds a page more,
Esc closes it with the screen as it was, and Enter on the third line puts
both cursors there, as C stops, so that F7 comes back to it."""

import os
import shutil
import sys
import tempfile

from tmuxharness import Tmux, status_offset, wait_offsets

DUOVIEW = os.path.abspath(sys.argv[1])

TOP = b"".join(b"line %03d of the file\n" % k for k in range(200))
BOTTOM = TOP.replace(b" of ", b" OF ")
STEP = len(b"line 000 of the file\n")
FIRST = len(b"line 000 ") + 1  # the first difference in both files
TOP_ROW, BOTTOM_ROW = 13, 14



def row_offsets(t, row):
    parts = t.screen()[row - 1][2:40].split()
    return int(parts[0]), int(parts[1])


def run(d, env):
    with Tmux() as t:
        t.start_reporting([DUOVIEW, "top", "bottom"], cwd=d, env=env)
        wait_offsets(t, FIRST, FIRST, "the first difference")
        before = t.screen()
        t.keys("l")
        t.wait_text("DIFFERENCES AFTER THE CURSORS")
        # "of" against "OF": two differences a line, the first after the cursors.
        assert row_offsets(t, 5) == (FIRST + 1, FIRST + 1), t.screen()[4]
        assert row_offsets(t, 6) == (FIRST + STEP, FIRST + STEP), t.screen()[5]
        t.keys("PgDn")
        t.wait_for(lambda: row_offsets(t, 21) == (FIRST + 9 * STEP, FIRST + 9 * STEP), what="a page more")
        t.keys("Escape")
        t.wait_for(lambda: t.screen() == before, what="the screen as it was")
        t.keys("l")
        t.wait_text("DIFFERENCES AFTER THE CURSORS")
        t.keys("Down", "Down", "Enter")
        wait_offsets(t, FIRST + STEP + 1, FIRST + STEP + 1, "Enter: the third difference")
        t.keys("Home")
        t.keys("F7")
        wait_offsets(t, FIRST + STEP + 1, FIRST + STEP + 1, "F7: back to it")
        assert t.quit() == 99


def main():
    d = tempfile.mkdtemp(prefix="dvlist")
    try:
        for name, data in (("top", TOP), ("bottom", BOTTOM)):
            with open(os.path.join(d, name), "wb") as f:
                f.write(data)
        run(d, None)
        run(d, {"NO_COLOR": "1"})
    finally:
        shutil.rmtree(d, ignore_errors=True)
    print("ok")


if __name__ == "__main__":
    main()
