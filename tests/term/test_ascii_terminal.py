"""The comparer where the locale's character set is not UTF-8 (LC_ALL=C):
everything it writes is ASCII, box lines single and double come from the
terminal's line-drawing set as their single-line forms, accented letters show
as their plain letters, one cell per byte, also after scrolling."""

import os
import re
import shutil
import sys
import tempfile
import time
import unicodedata

from tmuxharness import Tmux

DUOVIEW = os.path.abspath(sys.argv[1])

BOX = bytes(range(0xB3, 0xDB))       # every box line, corner, tee and cross
HIGH = bytes(range(0x80, 0xB0))      # accented letters, currency, fractions
GLYPHS = b"box " + BOX + b"\nhigh " + HIGH + b"\n"
FILLER = b"".join(b"line %02d\n" % i for i in range(60))

# The line-drawing character of each shape, by the directions its lines go.
DEC = {
    frozenset({"DOWN", "RIGHT"}): "l", frozenset({"DOWN", "LEFT"}): "k",
    frozenset({"UP", "RIGHT"}): "m", frozenset({"UP", "LEFT"}): "j",
    frozenset({"UP", "DOWN", "RIGHT"}): "t", frozenset({"UP", "DOWN", "LEFT"}): "u",
    frozenset({"DOWN", "LEFT", "RIGHT"}): "w", frozenset({"UP", "LEFT", "RIGHT"}): "v",
    frozenset({"UP", "DOWN", "LEFT", "RIGHT"}): "n",
    frozenset({"LEFT", "RIGHT"}): "q", frozenset({"UP", "DOWN"}): "x",
}
SGR = re.compile(r"\x1b\[[0-9;:]*m")

# Waits for go, so that the output is captured from the program's first byte.
START = 'while [ ! -e "$0.go" ]; do sleep 0.02; done; exec "$@"'


def single_line_form(byte):
    """The line-drawing character for a code page 437 box byte, from its Unicode name."""
    words = set(unicodedata.name(bytes([byte]).decode("cp437")).split())
    dirs = words & {"UP", "DOWN", "LEFT", "RIGHT"}
    if "VERTICAL" in words:
        dirs |= {"UP", "DOWN"}
    if "HORIZONTAL" in words:
        dirs |= {"LEFT", "RIGHT"}
    return DEC[frozenset(dirs)]


def shown_cells(lines):
    """(character, from the line-drawing set) for every cell of capture-pane -e lines."""
    rows, drawing = [], False
    for line in lines:
        row = []
        for ch in SGR.sub("", line):
            if ch in "\x0e\x0f":
                drawing = ch == "\x0e"
            else:
                row.append((ch, drawing))
        rows.append(row)
    return rows


def find_row(rows, prefix):
    for row in rows:
        if "".join(ch for ch, _ in row).startswith(prefix):
            return row
    raise AssertionError("no row starts with %r" % prefix)


def check_screen(t):
    rows = shown_cells(t.screen(escapes=True))
    box = find_row(rows, "box ")[4:4 + len(BOX)]
    want = [(single_line_form(b), True) for b in BOX]
    assert box == want, "".join(c for c, _ in box)
    high = find_row(rows, "high ")[5:5 + len(HIGH)]
    assert len(high) == len(HIGH), high
    for byte, (ch, drawing) in zip(HIGH, high):
        base = unicodedata.normalize("NFD", bytes([byte]).decode("cp437"))[0]
        if base.isascii() and base.isalpha():
            assert (ch, drawing) == (base, False), "byte %02X shown as %r" % (byte, ch)


def wait_quiet(path, quiet=0.3, timeout=10.0):
    end = time.monotonic() + timeout
    size, since = -1, time.monotonic()
    while time.monotonic() < end:
        now = os.path.getsize(path)
        if now != size:
            size, since = now, time.monotonic()
        elif time.monotonic() - since >= quiet:
            return
        time.sleep(0.05)
    raise AssertionError("the output did not settle")


def main():
    d = tempfile.mkdtemp(prefix="dvascii")
    try:
        top, bottom = os.path.join(d, "top"), os.path.join(d, "bottom")
        with open(top, "wb") as f:
            f.write(GLYPHS + FILLER)
        with open(bottom, "wb") as f:
            f.write(GLYPHS.replace(b"box", b"BOX") + FILLER)
        gate, out = os.path.join(d, "start"), os.path.join(d, "out")
        with Tmux() as t:
            t.start(["sh", "-c", START, gate, DUOVIEW, top, bottom], env={"LC_ALL": "C"})
            open(out, "wb").close()
            t.tmux("pipe-pane", "-O", "-t", "dv", "cat >> '%s'" % out)
            open(gate + ".go", "w").close()
            t.wait_text("box ")
            check_screen(t)
            # Scrolled by the terminal and back: the rows stay exact.
            for key in ["Down"] * 14 + ["NPage", "NPage", "PPage", "PPage", "C-Home"]:
                t.keys(key)
            t.wait_for(lambda: t.screen()[1].startswith("box "), what="the top of the file again")
            wait_quiet(out)
            check_screen(t)
            with open(out, "rb") as f:
                sent = f.read()
            assert sent, "nothing captured"
            wide = sorted({b for b in sent if b >= 0x80})
            assert not wide, "bytes above ASCII sent: %r" % wide[:8]
            assert b"\x1b)0" in sent and b"\x0e" in sent, "the line-drawing set was not used"
        print("ok")
    finally:
        shutil.rmtree(d, ignore_errors=True)


if __name__ == "__main__":
    main()
