"""The difference marks and Back in step in a real terminal: the program opens
on a block that only TOP has, with the bytes that differ from BOTTOM's at the
same distance from its cursor in white on red; d and D take the marks away and
bring them back; r puts both cursors after the block, where the marks go from
the text the two files share, and C then stops at the next real difference."""

import os
import shutil
import sys
import tempfile

from tmuxharness import Tmux, visible_cells, status_offset, wait_offsets

DUOVIEW = os.path.abspath(sys.argv[1])

HEAD = b"intro line\nsame text "
BLOCK = b"INSERTED BLOCK OF BYTES "
TAIL = b"and everything after it is the same in both files for a good while\n"
END = b"and two more lines\nso that the difference is not on the last\n"
TOP = HEAD + BLOCK + TAIL + b"later X here\n" + END
BOTTOM = HEAD + TAIL + b"later Y here\n" + END
TOP_ROW, BOTTOM_ROW = 13, 14
RED, BLUE, WHITE = ("i", 1), ("i", 4), ("i", 15)



def cell(t, row, col):
    """(char, fg, bg) of a 1-based cell."""
    ch, fg, bg, _ = visible_cells(t.screen(escapes=True))[row - 1][col - 1]
    return ch, fg, bg


def wait_cell(t, row, col, ch, bg, what):
    t.wait_for(lambda: cell(t, row, col)[0] == ch and cell(t, row, col)[2] == bg, what=what)


def main():
    d = tempfile.mkdtemp(prefix="dvmarks")
    try:
        for name, data in (("top", TOP), ("bottom", BOTTOM)):
            with open(os.path.join(d, name), "wb") as f:
                f.write(data)
        first = len(HEAD) + 1
        col = len(b"same text ") + 2  # the block's second byte, on row 3
        with Tmux() as t:
            t.start_reporting([DUOVIEW, "top", "bottom"], cwd=d)
            wait_offsets(t, first, first, "the block")
            wait_cell(t, 3, col, "N", RED, "the block marked")
            assert cell(t, 3, col)[1] == WHITE, cell(t, 3, col)
            assert cell(t, 3, 1)[2] == BLUE, cell(t, 3, 1)  # "same text " agrees
            assert cell(t, 16, 1)[2] == BLUE, cell(t, 16, 1)

            t.keys("d")
            wait_cell(t, 3, col, "N", BLUE, "d: no marks")
            t.keys("D")
            wait_cell(t, 3, col, "N", RED, "D: the marks again")

            t.keys("r")
            wait_offsets(t, first + len(BLOCK), first, "r: after the block")
            # TOP's row 4 holds the tail; in step with BOTTOM it is no longer marked.
            wait_cell(t, 3, len(HEAD + BLOCK) - len(b"intro line\n") + 2, "n", BLUE, "the shared text unmarked")

            t.keys("c")
            later = len(HEAD + TAIL) + len(b"later ") + 1
            wait_offsets(t, later + len(BLOCK), later, "c: the next real difference")

            assert t.quit() == 99
    finally:
        shutil.rmtree(d, ignore_errors=True)
    print("ok")


if __name__ == "__main__":
    main()
