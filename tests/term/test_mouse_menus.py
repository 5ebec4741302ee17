"""The comparer's mouse and File menu in a real terminal: a click on <Compare>
compares, a click in a pane puts that file's cursor on the clicked byte, the
scroll bar's thumb dragged down the track moves the file, Alt-F and a click on
the title open the File menu whose hot letters and items choose, and the
command shell hands the terminal over and gets back an intact screen."""

import os
import shutil
import subprocess
import sys
import tempfile

from tmuxharness import Tmux, screen_cells, visible_cells

DUOVIEW = os.path.abspath(sys.argv[1])

LINES = 3000
TOP = b"".join(b"line %05d of the top file\n" % i for i in range(LINES))
BOTTOM = TOP.replace(b"line 00003 of the top", b"line 00003 of the TOP").replace(
    b"line 00010 of the top", b"line 00010 of the tOp")
LINE_LENGTH = len(b"line 00000 of the top file\n")

TOP_ROW, BOTTOM_ROW = 13, 14             # status rows, 1-based
TOP_TRACK = range(2, 12)                 # the TOP pane's scroll-bar track, column 80
HINT = (("i", 15), ("i", 5))             # attribute 0x5F: the ACTIVE file's name
MENU = [" Open file     ", " Print     F10 ", " Restore setup ", " Save setup    ", " Dos shell     ",
        " deLete file   ", " Edit          ", " eXit          "]
QUIT = "Are you sure you want to quit?"
FLAGS = "#{alternate_on} #{mouse_any_flag} #{mouse_button_flag} #{mouse_sgr_flag} #{cursor_flag}"

# The command shell: shows it ran and holds the terminal until the test lets it go.
SHELL = """#!/bin/sh
echo "shell ran" > "$0.ran"
while [ ! -e "$0.go" ]; do sleep 0.02; done
"""


def click(t, col, row):
    t.raw("\x1b[<0;%d;%dM" % (col, row))
    t.raw("\x1b[<0;%d;%dm" % (col, row))


def status(line):
    """(offset, ASCII code) of a status row."""
    return int(line[16:27].split()[0]), int(line[27:40].split()[1])


def offset(t, row):
    try:
        return status(t.screen()[row - 1])[0]
    except (IndexError, ValueError):
        return None


def wait_offset(t, row, want, data):
    """Waits for a status row to show the offset and the byte under it."""
    t.wait_for(lambda: offset(t, row) == want, what="offset %d on row %d" % (want, row))
    assert status(t.screen()[row - 1]) == (want, data[want - 1]), t.screen()[row - 1]


def thumb_row(t, track):
    """The row of the blank thumb cell in a scroll-bar track (the rest is the track glyph)."""
    bar = {r: t.screen()[r - 1].ljust(80)[79] for r in track}  # capture-pane drops trailing blanks
    blank = [r for r in track if bar[r] == " "]
    if len(blank) == 1 and all(bar[r] == "\u2593" for r in track if r != blank[0]):
        return blank[0]
    return None


def active_row(t):
    rows = screen_cells(t.screen(escapes=True))
    active = [r for r in (TOP_ROW, BOTTOM_ROW) if (rows[r - 1][1][1], rows[r - 1][1][2]) == HINT]
    return active[0] if len(active) == 1 else None


def main_screen(t):
    return t.screen(), visible_cells(t.screen(escapes=True))


def main():
    d = tempfile.mkdtemp(prefix="dvmouse")
    try:
        for name, data in (("top", TOP), ("bottom", BOTTOM)):
            with open(os.path.join(d, name), "wb") as f:
                f.write(data)
        shell = os.path.join(d, "shell")
        with open(shell, "w") as f:
            f.write(SHELL)
        os.chmod(shell, 0o755)
        r = subprocess.run(["cmp", "-l", "top", "bottom"], cwd=d, capture_output=True, text=True)
        diffs = [int(line.split()[0]) for line in r.stdout.splitlines()]
        assert len(diffs) == 4, diffs

        with Tmux() as t:
            t.start_reporting([DUOVIEW, "top", "bottom"], cwd=d, env={"SHELL": shell})
            wait_offset(t, TOP_ROW, diffs[0], TOP)
            wait_offset(t, BOTTOM_ROW, diffs[0], BOTTOM)

            # <Compare> on row 1: both cursors to the next difference.
            for col in (18, 26):
                before = offset(t, TOP_ROW)
                click(t, col, 1)
                following = diffs[diffs.index(before) + 1]
                wait_offset(t, TOP_ROW, following, TOP)
                wait_offset(t, BOTTOM_ROW, following, BOTTOM)
            # Next to it, the blank between the titles does nothing; C still compares from where it was.
            click(t, 17, 1)
            t.keys("c")
            wait_offset(t, TOP_ROW, diffs[3], TOP)

            # A click in the BOTTOM pane: its cursor on the clicked byte, BOTTOM ACTIVE.
            row, col = 20, 12
            text = t.screen()[row - 1][:LINE_LENGTH - 1]
            clicked = BOTTOM.index(text.encode() + b"\n") + col
            top_before = offset(t, TOP_ROW)
            click(t, col, row)
            wait_offset(t, BOTTOM_ROW, clicked, BOTTOM)
            t.wait_for(lambda: active_row(t) == BOTTOM_ROW, what="BOTTOM ACTIVE")
            assert offset(t, TOP_ROW) == top_before

            # The TOP thumb dragged to row 7: TOP ACTIVE again, its cursor about half way.
            thumb = t.wait_for(lambda: thumb_row(t, TOP_TRACK), what="the TOP thumb")
            assert thumb == 2, thumb
            t.raw("\x1b[<0;80;%dM" % thumb)
            t.raw("\x1b[<32;80;5M")
            t.raw("\x1b[<32;80;7M")
            t.wait_for(lambda: thumb_row(t, TOP_TRACK) == 7, what="the thumb following the pointer")
            assert offset(t, TOP_ROW) == top_before  # nothing moves before the release
            t.raw("\x1b[<0;80;7m")
            target = (7 - 2) * (len(TOP) // 10)
            t.wait_for(lambda: offset(t, TOP_ROW) != top_before, what="the TOP file to move")
            moved = offset(t, TOP_ROW)
            assert abs(moved - target) < LINE_LENGTH, (moved, target)
            assert status(t.screen()[TOP_ROW - 1])[1] == TOP[moved - 1]
            line = b"line %05d of the top file" % ((moved - 1) // LINE_LENGTH)
            assert any(s.startswith(line.decode()) for s in t.screen()[1:12]), t.screen()
            assert thumb_row(t, TOP_TRACK) == 7
            assert active_row(t) == TOP_ROW

            # Alt-F: the File menu; Esc closes it; its X chooses eXit, the quit box, C continues.
            screen = main_screen(t)
            t.keys("M-f")
            t.wait_text(MENU[-1])
            s = t.screen()
            for i, item in enumerate(MENU):
                assert s[2 + i][1:16] == item, (i, s[2 + i])
            t.keys("Escape")
            t.wait_for(lambda: main_screen(t) == screen, what="the menu closed")
            t.keys("M-f")
            t.wait_text(MENU[-1])
            t.keys("x")
            t.wait_text(QUIT)
            assert not any(MENU[-1] in line for line in t.screen())
            t.keys("c")
            t.wait_for(lambda: main_screen(t) == screen, what="the quit box gone")

            # A click on the File title opens the menu; a click on eXit chooses it.
            click(t, 4, 1)
            t.wait_text(MENU[-1])
            click(t, 5, 10)
            t.wait_text(QUIT)
            t.keys("c")
            t.wait_for(lambda: main_screen(t) == screen, what="the quit box gone")

            # Dos shell: the terminal handed over while the shell runs, the screen intact after.
            t.keys("M-f")
            t.wait_text(MENU[-1])
            t.keys("d")
            t.wait_for(lambda: os.path.exists(shell + ".ran"), what="the shell to run")
            t.wait_text("Type EXIT to retuurn to DUOVIEW!")
            assert t.display(FLAGS) == "0 0 0 0 1", t.display(FLAGS)
            with open(shell + ".go", "w"):
                pass
            t.wait_for(lambda: main_screen(t) == screen, what="the screen back after the shell")
            assert t.display("#{alternate_on} #{mouse_any_flag} #{mouse_sgr_flag}") == "1 1 1"
            # Keys and the mouse still work.
            t.keys("c")
            t.wait_for(lambda: offset(t, TOP_ROW) != moved, what="a comparison after the shell")
            t.keys("Escape")
            t.wait_text(QUIT)
            click(t, 30, 10)  # <Quit> on the quit box
            assert t.wait_exit_status() == 99
            # The main screen holds what the shell wrote there, and nothing else.
            left = [line for line in t.screen() if line.strip()]
            assert left == ["Type EXIT to retuurn to DUOVIEW!", "[exit status 99]"], left
            assert t.display(FLAGS) == "0 0 0 0 1", t.display(FLAGS)
    finally:
        shutil.rmtree(d, ignore_errors=True)
    print("ok")


if __name__ == "__main__":
    main()
