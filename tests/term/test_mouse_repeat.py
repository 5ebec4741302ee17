"""A held button on the main screen acts once, pauses, then repeats once a
tick (about 18 times a second) whatever the poll rate, with the status rows
kept up to date while it is held: the BOTH buttons and the scroll-bar arrow."""

import os
import shutil
import sys
import tempfile
import time

from tmuxharness import Tmux

DUOVIEW = os.path.abspath(sys.argv[1])

LINE = 26
TOP = b"".join(b"line %05d of the top file\n" % i for i in range(20000))
BOTTOM = TOP.replace(b"line 00003 of the top", b"line 00003 of the TOP")
TICKS_PER_SECOND = 18.2
PAUSE_SECONDS = 6 / TICKS_PER_SECOND
HOLD_SECONDS = 1.5


def offset(t, row):
    try:
        return int(t.screen()[row - 1][16:27].split()[0])
    except (IndexError, ValueError):
        return None


def hold(t, col, row, status_row):
    """Holds the left button at (col, row); returns (lines moved, seconds held at
    most, offsets the status row showed while held)."""
    before = offset(t, status_row)
    seen = set()
    start = time.monotonic()
    t.raw("\x1b[<0;%d;%dM" % (col, row))
    while time.monotonic() - start < HOLD_SECONDS:
        seen.add(offset(t, status_row))
        time.sleep(0.05)
    t.raw("\x1b[<0;%d;%dm" % (col, row))
    held = time.monotonic() - start
    time.sleep(0.3)
    after = t.wait_for(lambda: offset(t, status_row), what="the status offset")
    return (after - before) // LINE, held, seen - {before, None}


def main():
    d = tempfile.mkdtemp(prefix="dvrepeat")
    try:
        for name, data in (("top", TOP), ("bottom", BOTTOM)):
            with open(os.path.join(d, name), "wb") as f:
                f.write(data)
        os.chdir(d)
        with Tmux() as t:
            t.start([DUOVIEW, "top", "bottom"])
            first = BOTTOM.index(b"TOP") + 1
            t.wait_for(lambda: offset(t, 13) == first, what="the first difference")
            # SCROLL DN on the status rows, then the TOP scroll bar's down arrow (row 12).
            for col, row in ((65, 13), (80, 12)):
                moved, held, seen = hold(t, col, row, 13)
                # One at the press, none in the pause, then one a tick: at most
                # that, and at least half of it (a wait for input must not hold
                # the repeat back).
                most = 1 + int(held * TICKS_PER_SECOND) + 1
                least = (1 + int((held - PAUSE_SECONDS) * TICKS_PER_SECOND)) // 2
                assert least <= moved <= most, (col, row, moved, least, most)
                assert seen, "the status row did not change while the button was held"
    finally:
        shutil.rmtree(d, ignore_errors=True)
    print("ok")


if __name__ == "__main__":
    main()
