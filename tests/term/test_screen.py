"""The terminal console in tmux: code page 437 glyphs, attribute colours in
16 colours and 24-bit colour, the display class, the cursor, and the size check."""

import sys
import time

from tmuxharness import Tmux, cells

PROBE = sys.argv[2]

# The probe's row 5: letters A.. in these attributes.
ATTRS = [0x5B, 0x1F, 0x1C, 0x9C, 0x75, 0x5F, 0x07, 0x70, 0x0F]
ANSI = [0, 4, 2, 6, 1, 5, 3, 7]  # DOS colour order to ANSI order
VGA = [(0, 0, 0), (0, 0, 170), (0, 170, 0), (0, 170, 170), (170, 0, 0), (170, 0, 170), (170, 85, 0),
       (170, 170, 170), (85, 85, 85), (85, 85, 255), (85, 255, 85), (85, 255, 255), (255, 85, 85),
       (255, 85, 255), (255, 255, 85), (255, 255, 255)]


def ansi(dos):
    return ("i", ANSI[dos & 7] + (8 if dos & 8 else 0))


def check_colours(t, truecolour):
    row = cells(t.screen(escapes=True)[4])
    for i, attr in enumerate(ATTRS):
        ch, fg, bg, blink = row[i]
        assert ch == chr(ord("A") + i), row
        want_fg = ("rgb",) + VGA[attr & 15] if truecolour else ansi(attr & 15)
        want_bg = ("rgb",) + VGA[(attr >> 4) & 7] if truecolour else ansi((attr >> 4) & 7)
        assert fg == want_fg, "attr %02X: fg %r, want %r" % (attr, fg, want_fg)
        assert bg == want_bg, "attr %02X: bg %r, want %r" % (attr, bg, want_bg)
        assert blink == bool(attr & 0x80), "attr %02X: blink %r" % (attr, blink)


def main():
    with Tmux() as t:
        t.start([PROBE])
        t.wait_text("READY")
        s = t.screen()
        assert s[0].startswith("\u250c\u2500\u2500\u2510"), s[0]
        assert s[1].startswith("\u2502  \u2502"), s[1]
        assert s[2].startswith("\u2514\u2500\u2500\u2518"), s[2]
        assert s[3].startswith("\u263a\u266a\u25d9\u25cb\u2302"), s[3]
        assert s[6].startswith("class=9"), s[6]
        check_colours(t, truecolour=False)
        # The cursor where the program put it (row 10, column 7), shown.
        assert t.display("#{cursor_flag} #{cursor_y} #{cursor_x}") == "1 9 6"

        # Too small: only the message; large enough again: the screen.
        t.resize(60, 20)
        msg = "DUOVIEW! needs a terminal of at least 80 x 24; this one is 60x20. Please enlarge it."
        t.wait_for(lambda: msg in " ".join(line.rstrip() for line in t.screen()), what="the size message")
        # Broken at a blank, not inside a word.
        assert t.screen()[0].rstrip().endswith("this one is"), t.screen()[:2]
        assert t.screen()[1].startswith("60x20. Please enlarge it."), t.screen()[:2]
        assert "READY" not in "".join(t.screen())
        # Typed while only the message shows: dropped, not acted on unseen.
        t.raw("z")
        t.tmux("send-keys", "-t", "dv", "-l", "\x1b[<0;5;5M\x1b[<0;5;5m")
        time.sleep(0.3)
        t.resize(100, 30)
        t.wait_text("READY")
        t.raw("y")
        t.wait_text("key 121")
        log = "\n".join(t.screen())
        assert "key 122" not in log and "mouse" not in log, log
        s = t.screen()
        assert s[0].rstrip() == "\u250c\u2500\u2500\u2510", s[0]
        assert s[9].rstrip() == "READY", s[9]
        assert all(line.strip() == "" for line in s[25:30]), s[25:30]
        check_colours(t, truecolour=False)

    with Tmux() as t:
        t.start([PROBE], env={"COLORTERM": "truecolor"})
        t.wait_text("READY")
        check_colours(t, truecolour=True)

    with Tmux() as t:
        t.start([PROBE], env={"NO_COLOR": "1"})
        t.wait_text("READY")
        assert t.screen()[6].startswith("class=1"), t.screen()[6]
        row = cells(t.screen(escapes=True)[4])
        assert all(fg is None or fg == ("i", 0) or fg == ("i", 7) for _, fg, _, _ in row[:9]), row[:9]
    print("ok")


if __name__ == "__main__":
    main()
