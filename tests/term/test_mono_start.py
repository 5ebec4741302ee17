"""NO_COLOR and a terminal without colours start the program in the
black-and-white scheme: the pane text is plain, not the colour scheme's
blue background, which a monochrome terminal shows in reverse video."""

import os
import re
import sys
import tempfile

from tmuxharness import Tmux

DUOVIEW = sys.argv[1]


def pane_text_reversed(t):
    """Whether the TOP file's first line (screen row 2) is in reverse video.
    tmux writes only attribute changes, so the whole screen up to it counts."""
    text = "\n".join(t.screen(escapes=True)[:2])
    before = text[: text.index("alpha")]
    reverse = False
    for m in re.finditer(r"\x1b\[([0-9;]*)m", before):
        for p in (m.group(1) or "0").split(";"):
            if p in ("", "0", "27"):
                reverse = False
            elif p == "7":
                reverse = True
    return reverse


def main():
    with tempfile.TemporaryDirectory() as d:
        a, b = os.path.join(d, "a.txt"), os.path.join(d, "b.txt")
        for name, text in ((a, "alpha\nsecond line\n"), (b, "alpha\nsecond LINE\n")):
            with open(name, "w") as f:
                f.write(text)
        for env in ({"NO_COLOR": "1"}, {"TERM": "vt100"}):
            with Tmux() as t:
                t.start([DUOVIEW, a, b], env=env)
                t.wait_text("second line")
                assert not pane_text_reversed(t), (env, t.screen(escapes=True)[1])
                t.keys("Escape")
                t.wait_text("Are you sure")
                t.keys("q")
                t.wait_dead()


if __name__ == "__main__":
    main()
    print("ok")
