"""Open file in a real terminal: started with no names, TOP and BOTTOM are
opened through the file dialog, first by keys, then by mouse (a click on an
entry, a double click, clicks on the place cells); C then stops on the first
difference that cmp reports."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from tmuxharness import Tmux

DUOVIEW = os.path.abspath(sys.argv[1])

TOP = b"".join(b"line %02d of the file, the same in both\n" % i for i in range(30))
BOTTOM = TOP[:700] + b"X" + TOP[701:]
TOP_ROW, BOTTOM_ROW = 13, 14
# Listed in the test directory: "..", "sub", then the files.
ROW_OF = {"..": 3, "sub": 4, "bottom": 5, "top": 6}
ROOT_CELL, HOME_CELL = (4, 45), (4, 52)  # "< / >" and "< ~ >"
CLICK_WINDOW = 0.7                       # longer than a double click may take


def cmp_first(a, b):
    r = subprocess.run(["cmp", a, b], capture_output=True, text=True)
    assert r.returncode == 1, r
    found = re.search(r"(?:byte|char) (\d+),", r.stdout)
    assert found, r.stdout
    return int(found.group(1))


def click(t, row, col):
    t.raw("\x1b[<0;%d;%dM" % (col, row))
    t.raw("\x1b[<0;%d;%dm" % (col, row))


def double_click(t, row, col):
    """A click to rest the pointer there, then two clicks in quick succession;
    pauses keep them apart from any click before."""
    time.sleep(CLICK_WINDOW)
    click(t, row, col)
    time.sleep(CLICK_WINDOW)
    t.raw(("\x1b[<0;%d;%dM\x1b[<0;%d;%dm" % (col, row, col, row)) * 2)


def offset(line):
    return int(line[16:27].split()[0])


def wait_dialog(t, which, directory):
    t.wait_text("Select the %s file." % which)
    t.wait_for(lambda: directory in t.screen()[1], what="the dialog listing " + directory)


def wait_main(t, top, bottom):
    def shown():
        s = t.screen()
        return s[TOP_ROW - 1][1:16].strip() == top and s[BOTTOM_ROW - 1][1:16].strip() == bottom
    t.wait_for(shown, what="status rows naming %s and %s" % (top, bottom))


def compare_and_check(t, first):
    t.keys("C")
    t.wait_for(lambda: offset(t.screen()[TOP_ROW - 1]) == first and offset(t.screen()[BOTTOM_ROW - 1]) == first,
               what="both cursors on byte %d" % first)


def quit(t):
    assert t.quit() == 99


def by_keys(d, first):
    with Tmux() as t:
        t.start_reporting([DUOVIEW], cwd=d, env={"HOME": d})
        t.wait_text("<File><Options>")
        t.keys("M-f")
        t.wait_text("Open file")
        t.keys("Enter")
        wait_dialog(t, "TOP", d)
        t.keys("Down", "Down", "Down")
        t.wait_for(lambda: (d + "top") in t.screen()[15], what="the path text naming top")
        t.keys("Enter")
        wait_dialog(t, "BOTTOM", d)
        t.keys("Down", "Down")
        t.wait_for(lambda: (d + "bottom") in t.screen()[15], what="the path text naming bottom")
        t.keys("Enter")
        wait_main(t, "top", "bottom")
        compare_and_check(t, first)
        quit(t)


def by_mouse(d, first):
    with Tmux() as t:
        t.start_reporting([DUOVIEW], cwd=d, env={"HOME": d})
        t.wait_text("<File><Options>")
        click(t, 1, 4)  # "File"
        t.wait_text("Open file")
        click(t, 3, 5)  # its first item
        wait_dialog(t, "TOP", d)
        # A click moves the highlight, a double click chooses.
        click(t, ROW_OF["top"], 5)
        t.wait_for(lambda: (d + "top") in t.screen()[15], what="the click to highlight top")
        double_click(t, ROW_OF["top"], 5)
        wait_dialog(t, "BOTTOM", d)
        # The root place, then the home place (the test directory), by their cells.
        double_click(t, *ROOT_CELL)
        t.wait_for(lambda: re.search(r"─/─", t.screen()[1]), what="the root listed")
        double_click(t, *HOME_CELL)
        wait_dialog(t, "BOTTOM", d)
        double_click(t, ROW_OF["bottom"], 5)
        wait_main(t, "top", "bottom")
        compare_and_check(t, first)
        quit(t)


def main():
    d = tempfile.mkdtemp(prefix="dvdlg")
    try:
        d = os.path.realpath(d) + "/"
        for name, data in (("top", TOP), ("bottom", BOTTOM)):
            with open(d + name, "wb") as f:
                f.write(data)
        os.mkdir(d + "sub")
        first = cmp_first(d + "top", d + "bottom")
        by_keys(d, first)
        by_mouse(d, first)
    finally:
        shutil.rmtree(d, ignore_errors=True)
    print("ok")


if __name__ == "__main__":
    main()
