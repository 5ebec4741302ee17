"""Setup files and printing in a real terminal: Save setup to a new name
after two differences, quit, start again with "@name": the setup is restored
(F7 reaches the last difference, and saving again gives the same file);
Print to Disk of a block marked with Ctrl-B and Ctrl-E gives a file of
exactly those bytes."""

import os
import re
import shutil
import sys
import tempfile
import time

from tmuxharness import Tmux

DUOVIEW = os.path.abspath(sys.argv[1])
SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "app", "commands.cpp")

TOP = (b"the first line is the same in both\n"
       b"the second line has a typo in it\n"
       b"a third line, equal again\n"
       b"the fourth and last line\n")
BOTTOM = (b"the first line is the same in both\n"
          b"the second line has a tYpo in it\n"
          b"a third line, equal again\n"
          b"the Fourth and last line\n")
TOP_ROW, BOTTOM_ROW = 13, 14
FIRST, SECOND = (i + 1 for i in range(len(TOP)) if TOP[i] != BOTTOM[i])


def offsets(t):
    """The cursor offsets on the two status rows, or None."""
    s = t.screen()
    try:
        return int(s[TOP_ROW - 1][16:27].split()[0]), int(s[BOTTOM_ROW - 1][16:27].split()[0])
    except (IndexError, ValueError):
        return None


def wait_offsets(t, want):
    t.wait_for(lambda: offsets(t) == want, what="offsets %r" % (want,))


def settle():
    """The dialog drops one key that arrives while it lists the directory."""
    time.sleep(0.3)


def choose_in_dialog(t, path, title):
    t.wait_text(title)
    settle()
    t.keys("Tab", "Tab", "Home")
    t.keys(*(["DC"] * 120))
    t.raw(path)
    t.keys("Enter")


def save_setup(t, path):
    t.keys("M-f")
    t.wait_text("Save setup")
    t.keys("S")
    choose_in_dialog(t, path, "Select or create the SAVE file.")
    t.wait_text("Create the file:")
    t.keys("y")
    t.wait_text("SETUP IS SAVED")
    t.keys("Space")
    t.wait_for(lambda: not any("SETUP IS SAVED" in line for line in t.screen()), what="the box to close")


def goto_last_is_built():
    with open(SOURCE) as f:
        return re.search(r'"Goto last".*\.run\s*=', f.read()) is not None


def first_session(d, setup):
    with Tmux() as t:
        t.start_reporting([DUOVIEW, "top", "bottom"], cwd=d)
        wait_offsets(t, (FIRST, FIRST))  # the first difference: "y" of "typo"
        t.keys("C")
        wait_offsets(t, (SECOND, SECOND))  # the second: "f" of "fourth"
        save_setup(t, setup)
        assert t.quit() == 99


def second_session(d, setup, again, block):
    with Tmux() as t:
        t.start_reporting([DUOVIEW, "@" + setup], cwd=d)
        t.wait_text("SETUP IS RESTORED")
        t.keys("Space")
        wait_offsets(t, (1, 1))    # both files from their first byte
        save_setup(t, again)

        # A block of TOP from its 5th to its 12th byte, printed to a new file.
        for _ in range(4):
            t.keys("Right")
        wait_offsets(t, (5, 1))
        t.keys("C-b")
        t.wait_text("The block BEGINNING is marked.")
        t.keys("Space")
        for _ in range(7):
            t.keys("Right")
        wait_offsets(t, (12, 1))
        t.keys("C-e")
        t.wait_text("The block END is marked.")
        t.keys("Space")
        t.keys("F10")
        t.wait_text("to Disk")
        t.keys("D")
        choose_in_dialog(t, block, "Select or create the PRINT file.")
        t.wait_text("Create the file:")
        t.keys("y")
        t.wait_text("Block Marked - From: 5  To: 12")
        t.keys("b")
        t.wait_for(lambda: os.path.exists(block) and os.path.getsize(block) == 8, what="the printed block")
        t.wait_for(lambda: not any("PRINT" in line for line in t.screen()), what="the print window to close")
        if goto_last_is_built():
            t.keys("F7")
            wait_offsets(t, (SECOND, SECOND))
        else:
            print("Goto last is not built here: the history is checked by saving again")
        assert t.quit() == 99


def main():
    d = tempfile.mkdtemp(prefix="dvsetup")
    try:
        for name, data in (("top", TOP), ("bottom", BOTTOM)):
            with open(os.path.join(d, name), "wb") as f:
                f.write(data)
        setup, again, block = (os.path.join(d, n) for n in ("work.set", "again.set", "block.out"))
        first_session(d, setup)
        with open(setup, "rb") as f:
            saved = f.read()
        lines = saved.split(b"\r\n")
        assert len(lines) == 208 and lines[-1] == b"", len(lines)
        assert lines[0] == b"This is a DUOVIEW! setup file."
        assert lines[1] == os.path.join(d, "top").encode(), lines[1]
        assert lines[5] == b"%d ,%d " % (SECOND, SECOND), lines[5]
        entries = [b"%d " % FIRST, b"%d " % SECOND]
        assert lines[7:9] == entries and lines[57:59] == entries, lines[7:9]
        second_session(d, setup, again, block)
        with open(again, "rb") as f:
            assert f.read() == saved, "saving the restored setup gave another file"
        with open(block, "rb") as f:
            assert f.read() == TOP[4:12]
    finally:
        shutil.rmtree(d, ignore_errors=True)
    print("ok")


if __name__ == "__main__":
    main()
