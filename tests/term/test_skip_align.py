"""Align, the skip list and the history in a real terminal: the program opens
on a sentence inserted into a paragraph, A passes both paragraphs and stops at
a version string, F5 takes a plain rule and turns Skip on, C then passes the
same version string further on and stops at the real difference, F6 and F7
bring back the recorded differences."""

import os
import shutil
import sys
import tempfile

from tmuxharness import Tmux, status_offset, wait_offsets

DUOVIEW = os.path.abspath(sys.argv[1])

HEAD = b"This paragraph is long enough to need more than one display row on the screen, "
INSERTED = b"AN INSERTED SENTENCE THAT MAKES THE PARAGRAPH ONE ROW LONGER. "
TAIL = b"and it ends here.\n"


def files():
    top = (b"intro\n" + HEAD + INSERTED + TAIL + b"version Rev 1.0 ok\n" + b"same\n"
           + b"again Rev 1.0 ok\n" + b"last X line\n" + b"end\n")
    bottom = (b"intro\n" + HEAD + TAIL + b"version Rev 1.1 ok\n" + b"same\n"
              + b"again Rev 1.1 ok\n" + b"last Y line\n" + b"end\n")
    return top, bottom


TOP, BOTTOM = files()
TOP_ROW, BOTTOM_ROW = 13, 14


def offset(data, marker, start=0):
    """The 1-based offset of the byte after marker, searched from start."""
    return data.index(marker, start) + len(marker) + 1



def main():
    d = tempfile.mkdtemp(prefix="dvskip")
    try:
        for name, data in (("top", TOP), ("bottom", BOTTOM)):
            with open(os.path.join(d, name), "wb") as f:
                f.write(data)
        first = len(b"intro\n" + HEAD) + 1
        rev_top = offset(TOP, b"version Rev 1.")
        rev_bottom = offset(BOTTOM, b"version Rev 1.")
        real_top, real_bottom = offset(TOP, b"last "), offset(BOTTOM, b"last ")
        with Tmux() as t:
            t.start_reporting([DUOVIEW, "top", "bottom"], cwd=d)
            wait_offsets(t, first, first, "the inserted sentence")
            assert t.screen()[0][64:67] == "OFF", t.screen()[0]

            t.keys("A")
            wait_offsets(t, rev_top, rev_bottom, "Align, then the version string")

            t.keys("F5")
            t.wait_for(lambda: t.screen()[12][36:42] == " SKIP ", what="the skip window on rows 13-25")
            t.raw("Rev 1.0")
            t.keys("Down")
            t.raw("Rev 1.1")
            t.wait_for(lambda: t.screen()[23][1:26] == "bottom        1:  Rev 1.1", what="both texts typed")
            t.keys("Enter")
            t.wait_for(lambda: t.screen()[0][64:67] == "ON ", what="Skip ON on row 1")
            assert " SKIP " not in t.screen()[12], t.screen()

            t.keys("C")
            wait_offsets(t, real_top, real_bottom, "past the second version string")

            t.keys("F6")
            wait_offsets(t, rev_top, rev_bottom, "F6: the difference before")
            t.keys("F6")
            wait_offsets(t, first, first, "F6 again: the first")
            t.keys("F7")
            wait_offsets(t, real_top, real_bottom, "F7: the last difference")

            assert t.quit() == 99
    finally:
        shutil.rmtree(d, ignore_errors=True)
    print("ok")


if __name__ == "__main__":
    main()
