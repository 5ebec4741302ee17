"""The hex view in a real terminal: x shows both files as rows of 16 bytes
(offset, hex pairs, glyphs) with the cursor byte highlighted in both columns;
the cursor keys and a click on a glyph move it; C stops where the text view
stops; the full view and the black-and-white scheme show the rows too; X
again gives the text view back on the same bytes."""

import os
import shutil
import sys
import tempfile

from tmuxharness import Tmux, visible_cells, status_offset, wait_offsets

DUOVIEW = os.path.abspath(sys.argv[1])
TOP_ROW, BOTTOM_ROW = 13, 14
GREY, BLUE = ("i", 7), ("i", 4)
YELLOW_ON_RED, WHITE_ON_RED = (("i", 11), ("i", 1)), (("i", 15), ("i", 1))


def make_files():
    top = bytearray((i * 7 + i // 251) % 256 for i in range(3000))
    for i in range(0, len(top), 53):
        top[i] = 10
    bottom = bytearray(top)
    for at in (100, 101, 700, 2222):
        bottom[at] ^= 0x55
    return bytes(top), bytes(bottom)



def row_text(offset, data):
    """A row as the hex view draws it (glyphs left out: they are code page 437)."""
    chunk = data[offset:offset + 16]
    pairs = ["%02X" % b for b in chunk]
    return "%08X  %s  %s" % (offset, " ".join(pairs[:8]), " ".join(pairs[8:]))


def full_rows(screen):
    """Rows 2 to 25 each a hex row, 16 bytes after the one above."""
    try:
        offsets = [int(line[:8], 16) for line in screen[1:25]]
    except ValueError:
        return False
    return all(b - a == 16 for a, b in zip(offsets, offsets[1:]))


def cell(t, row, col):
    """(fg, bg) of a 1-based cell."""
    return tuple(visible_cells(t.screen(escapes=True))[row - 1][col - 1][1:3])


def bg(t, row, col):
    return cell(t, row, col)[1]


def main():
    top, bottom = make_files()
    d = tempfile.mkdtemp(prefix="dvhex")
    try:
        for name, data in (("top", top), ("bottom", bottom)):
            with open(os.path.join(d, name), "wb") as f:
                f.write(data)
        with Tmux() as t:
            t.start_reporting([DUOVIEW, "top", "bottom"], cwd=d)
            wait_offsets(t, 101, 101, "the first difference")
            t.keys("c")
            wait_offsets(t, 102, 102, "c in the text view")

            t.keys("x")
            # The cursor's row (offset 96) on top of the pane after the rebuild, or further down.
            t.wait_for(lambda: any(line.startswith(row_text(96, top)) for line in t.screen()[1:12]),
                       what="TOP's rows in hex")
            s = t.screen()
            row = next(r for r in range(2, 13) if s[r - 1].startswith("%08X" % 96))
            assert s[14 + row - 2].startswith(row_text(96, bottom)), s[14 + row - 2]
            # Offset 102 is byte 5 of its row: hex digits at column 26, glyph at
            # 66; a difference, so yellow on red; byte 4 differs too, white on red.
            t.wait_for(lambda: cell(t, row, 26) == YELLOW_ON_RED and cell(t, row, 66) == YELLOW_ON_RED,
                       what="the cursor byte highlighted")
            assert cell(t, row, 23) == WHITE_ON_RED and cell(t, row, 65) == WHITE_ON_RED, cell(t, row, 23)
            assert cell(t, row, 29)[1] == BLUE, "one byte only"

            t.keys("Right", "Down")
            wait_offsets(t, 119, 102, "Right and Down in hex")
            t.keys("Up", "Left")
            wait_offsets(t, 102, 102, "Up and Left in hex")
            t.keys("c")
            wait_offsets(t, 701, 701, "c in the hex view")

            # A click on the glyph of byte 3 of TOP's top row.
            s = t.screen()
            first = int(s[1][:8], 16)
            t.raw("\x1b[<0;64;2M\x1b[<0;64;2m")
            wait_offsets(t, first + 4, 701, "a click on a glyph")

            t.keys("v")
            t.wait_for(lambda: full_rows(t.screen()), what="the full view in hex")
            t.keys("v")
            wait_offsets(t, first + 4, 701, "back to the split view")

            # The black-and-white scheme: Alt-O, then its Black/white item.
            t.keys("M-o")
            t.wait_text("Black/white")
            t.keys("b")
            t.wait_for(lambda: "Color" not in "".join(t.screen()), what="the menu closed")
            def cursor_byte_grey():
                at = first + 3
                rows = [r for r in range(2, 13) if t.screen()[r - 1].startswith("%08X" % (at - at % 16))]
                k = at % 16
                return rows and bg(t, rows[0], 11 + 3 * k + k // 8) == GREY and bg(t, rows[0], 61 + k) == GREY
            t.wait_for(cursor_byte_grey, what="the cursor byte in black and white")

            t.keys("X")
            t.wait_for(lambda: not full_rows(t.screen()[:12]), what="the text view again")
            wait_offsets(t, first + 4, 701, "X keeps the cursors")

            assert t.quit() == 99
    finally:
        shutil.rmtree(d, ignore_errors=True)
    print("ok")


if __name__ == "__main__":
    main()
