"""SGR mouse reports arrive as the mouse driver's state: buttons, pixel
position of the cell, press and release counts; the wheel as notches."""

import sys

from tmuxharness import Tmux, log_lines

PROBE = sys.argv[2]


def wait_entry(t, after, text):
    return t.wait_for(lambda: next((n for n, e in log_lines(t).items() if n > after and e == text), None),
                      what=repr(text))


def main():
    with Tmux() as t:
        t.start([PROBE])
        t.wait_text("READY")
        # Left press at row 3, column 20 and its release: x = 19 * 8, y = 2 * 8.
        t.raw("\x1b[<0;20;3M")
        n = wait_entry(t, 0, "mouse 1 152 16 n1")
        t.raw("\x1b[<0;20;3m")
        n = wait_entry(t, n, "mouse 0 152 16 n1")
        # A whole click in one piece still shows the button down once.
        t.raw("\x1b[<0;1;1M\x1b[<0;1;1m")
        n = wait_entry(t, n, "mouse 1 0 0 n1")
        n = wait_entry(t, n, "mouse 0 0 0 n1")
        # Right button, dragged to another cell, released there.
        t.raw("\x1b[<2;80;25M")
        n = wait_entry(t, n, "mouse 2 632 192 n0")
        t.raw("\x1b[<34;70;24M\x1b[<2;70;24m")
        n = wait_entry(t, n, "mouse 0 552 184 n0")
        # Wheel notches come as the wheel, not as keys: up at row 10, column
        # 10; down with Shift; outside the screen nothing.
        t.raw("\x1b[<64;10;10M")
        n = wait_entry(t, n, "wheel -1 72 72")
        t.raw("\x1b[<65;90;10M\x1b[<69;3;2M")
        n = wait_entry(t, n, "wheel 1 16 8 shift")
        # Ctrl with the wheel moves both files as Shift does (terminals keep Shift+wheel).
        t.raw("\x1b[<81;3;2M")
        n = wait_entry(t, n, "wheel 1 16 8 shift")
        assert not any(e.startswith("key") for k, e in log_lines(t).items() if k > n - 2), log_lines(t)
    print("ok")


if __name__ == "__main__":
    main()
