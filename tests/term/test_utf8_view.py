"""The UTF-8 view in tmux under a UTF-8 locale, in both colour schemes:
"Grüße aus München" and wide CJK and Hangul characters show as themselves,
one cell per byte (a placeholder in the cells of the other bytes), the rows
keep their width and the scroll bar its column, the cursor stands on its
byte's cell, and U switches back to the bytes' glyphs and on again."""

import os
import sys
import tempfile
import unicodedata

from tmuxharness import Tmux

DUOVIEW = os.path.abspath(sys.argv[1])

MUNICH = "Grüße aus München"
WIDE = "中文 and 한국어"
P = "\u02d1"  # the placeholder
MUNICH_SHOWN = "Gr" + "ü" + P + "ß" + P + "e aus M" + "ü" + P + "nchen"
WIDE_SHOWN = "中" + P + "文" + P + " and " + "한" + P + "국" + P + "어" + P
MUNICH_GLYPHS = "Gr├╝├ƒe aus M├╝nchen"


def width(text):
    return sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in text)


def check_rows(t, first):
    screen = t.screen()
    munich, wide = screen[first - 1], screen[first]
    assert munich.startswith(MUNICH_SHOWN), munich
    assert wide.startswith(WIDE_SHOWN), wide
    for row in (munich, wide):
        assert width(row) == 80, (width(row), row)  # the scroll bar stays in column 80


def main():
    with tempfile.TemporaryDirectory() as d:
        a, b = os.path.join(d, "a.txt"), os.path.join(d, "b.txt")
        with open(a, "w", encoding="utf-8") as f:
            f.write(MUNICH + "\n" + WIDE + "\n")
        with open(b, "w", encoding="utf-8") as f:
            f.write(MUNICH + "\n" + WIDE + " too\n")
        for env in ({}, {"NO_COLOR": "1"}):
            env = dict(env, LC_ALL="C.UTF-8")
            with Tmux() as t:
                t.start([DUOVIEW, a, b], env=env)
                t.wait_text(MUNICH_SHOWN)
                check_rows(t, 2)
                check_rows(t, 15)
                # The cursor on the second byte of ü, then on the right half of 中
                # (the comparison at start left it on the second line; its box takes a key).
                t.keys("Up", "Up", "Home", "Right", "Right", "Right")
                t.wait_for(lambda: t.display("#{cursor_x},#{cursor_y}") == "3,1", what="the cursor on byte 4")
                t.keys("Down", "Home", "Right")
                t.wait_for(lambda: t.display("#{cursor_x},#{cursor_y}") == "1,2", what="the cursor on byte 2 of 中")
                t.keys("u")
                t.wait_text(MUNICH_GLYPHS)
                assert "中" not in "\n".join(t.screen())
                t.keys("U")
                t.wait_text(MUNICH_SHOWN)
                check_rows(t, 2)
                t.keys("Escape")
                t.wait_text("Are you sure")
                t.keys("q")
                t.wait_dead()
        # Off at start where the locale is not UTF-8.
        with Tmux() as t:
            t.start([DUOVIEW, a, b], env={"LC_ALL": "C"})
            t.wait_text("aus M")
            assert MUNICH_SHOWN not in "\n".join(t.screen())
            t.keys("Up")  # taken by the comparison's box
            t.keys("Escape")
            t.wait_text("Are you sure")
            t.keys("q")
            t.wait_dead()


if __name__ == "__main__":
    main()
    print("ok")
