"""A menu, Find and the quit box in a real terminal of 80 x 24, one row
short of the boxes' design: each shows all its texts and its whole frame on
the 24 rows, and each gives the screen back when it closes."""

import os
import shutil
import sys
import tempfile

from tmuxharness import Tmux

DUOVIEW = os.path.abspath(sys.argv[1])

TOP = b"".join(b"line %03d of the top file, with a word or two\n" % i for i in range(200))
BOTTOM = TOP.replace(b"line 005 of the top", b"line 005 of the BOT")
ROWS = 24
TOP_STATUS = 1 + (ROWS - 2) // 2 + 1


def top_offset(t):
    try:
        return int(t.screen()[TOP_STATUS - 1][16:27].split()[0])
    except (IndexError, ValueError):
        return None


def box_rows(screen, title):
    """The rows (0-based) of the box whose top border holds title: from that
    row down to the first bottom border below it, or None when it has none."""
    for top, line in enumerate(screen):
        if title in line and "\u250c" in line:
            left = line.index("\u250c")
            for bottom in range(top + 1, len(screen)):
                if screen[bottom][left:left + 1] == "\u2514":
                    return top, bottom
            return None
    return None


def expect_all(screen, texts, what):
    shown = "\n".join(screen)
    for text in texts:
        assert text in shown, "%s: %r not shown:\n%s" % (what, text, shown)


def main():
    d = tempfile.mkdtemp(prefix="dvover")
    try:
        for name, data in (("top", TOP), ("bottom", BOTTOM)):
            with open(os.path.join(d, name), "wb") as f:
                f.write(data)
        with Tmux(cols=80, rows=ROWS) as t:
            t.start_reporting([DUOVIEW, "top", "bottom"], cwd=d, env={"LANG": "C.UTF-8"})
            first = BOTTOM.index(b"BOT") + 1
            t.wait_for(lambda: top_offset(t) == first, what="the first difference")
            main_screen = t.screen()
            assert len(main_screen) == ROWS, len(main_screen)

            # The File menu under its title, every item shown; Esc gives the screen back.
            t.keys("M-f")
            t.wait_text(" eXit ")
            s = t.screen()
            expect_all(s, [" Open file ", " Print     F10 ", " Restore setup ", " Save setup ", " Dos shell ",
                           " deLete file ", " Edit ", " eXit "], "the File menu")
            assert s[1].startswith("\u250c"), s[1]
            t.keys("Escape")
            t.wait_for(lambda: t.screen() == main_screen, what="the screen after the menu")

            # Find: its frame whole on 24 rows, its texts and hints; Esc gives the screen back.
            t.keys("F9")
            t.wait_text(" FIND ")
            t.raw("word")
            t.wait_text("word")
            s = t.screen()
            rows = box_rows(s, " FIND ")
            assert rows is not None, "Find's frame is cut:\n" + "\n".join(s)
            expect_all(s, ["<Esc> - Exit FIND", "<Enter> - Begin Search", "<Ctrl-L> - Last FIND",
                           "<Ctrl-F> - Switch Files", "<Ctrl-R> - Relocate Window", "<Ctrl-I> - Ignore Case",
                           "top"], "Find")
            t.keys("Escape")
            t.wait_for(lambda: t.screen() == main_screen, what="the screen after Find")

            # The quit box: its text and buttons; C continues, the screen comes back.
            t.keys("Escape")
            t.wait_text("Are you sure you want to quit?")
            s = t.screen()
            expect_all(s, ["Are you sure you want to quit?", "<Quit>      <Continue>"], "the quit box")
            assert box_rows(s, "\u2500\u2500\u2500") is not None, "the quit box's frame is cut:\n" + "\n".join(s)
            t.keys("c")
            t.wait_for(lambda: t.screen() == main_screen, what="the screen after the quit box")
            t.keys("Escape")
            t.wait_text("Are you sure you want to quit?")
            t.keys("q")
            status = t.wait_exit_status()
            assert status == 99, status
    finally:
        shutil.rmtree(d, ignore_errors=True)
    print("ok")


if __name__ == "__main__":
    main()
