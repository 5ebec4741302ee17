"""F1 shows the first help page over the real frame: row 1 as the program
draws it, the scroll bar in column 80 with its sample thumb. Ctrl-V shows the
ASCII chart with the code page 437 glyphs as their Unicode characters; any
key gives the main screen back."""

import os
import sys
import tempfile

from tmuxharness import Tmux

DUOVIEW = os.path.abspath(sys.argv[1])


def main():
    with tempfile.TemporaryDirectory() as d, Tmux() as t:
        for name, text in (("top.txt", b"alpha\nbeta\n"), ("bottom.txt", b"alpha\nBeta\n")):
            with open(os.path.join(d, name), "wb") as f:
                f.write(text)
        t.start(["sh", "-c", "cd \"$0\" && exec \"$1\" top.txt bottom.txt", d, DUOVIEW], env={"LANG": "C.UTF-8"})
        t.wait_text("ASCII 66")  # at the first difference, the status rows refreshed
        main_screen = t.screen()

        t.keys("F1")
        t.wait_text("MAIN PROGRAM KEYS")
        page = [line.ljust(80) for line in t.screen()]  # tmux drops trailing blanks
        assert page[0].startswith(" <File><Options> <Compare>"), page[0]
        assert page[0][79] == "↑" and page[11][79] == "↓", (page[0], page[11])
        track = [page[r][79] for r in range(1, 11)]
        assert track == ["▓"] * 6 + [" "] + ["▓"] * 3, track  # the sample thumb on row 8
        assert "BOTH" in page[12] and "SCROLL UP" in page[13], page[12:14]
        assert "│F1/? ... Help" in page[15], page[15]

        t.keys("x")
        t.wait_for(lambda: t.screen() == main_screen, what="the main screen back after the help page")

        t.keys("C-v")
        t.wait_text("Regular ASCII Chart")
        chart = "\n".join(t.screen())
        for entry in ("001 ☺", "010 ◙", "013 ♪", "065 A", "127 ⌂", "128 Ç", "178 ▓", "196 ─", "224 α"):
            assert entry in chart, entry
        assert "<Any key to quit>" in chart
        t.keys("x")
        t.wait_for(lambda: t.screen() == main_screen, what="the main screen back after the chart")
    print("ok")


if __name__ == "__main__":
    main()
