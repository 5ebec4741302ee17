#!/usr/bin/env python3
"""Bytes the terminal is sent per key, measured on demand (not a test).

Runs DUOVIEW! and `less` on the same text file in tmux at 80 x 25 (or the
size given), captures what each program writes with `pipe-pane -O`, and
prints the bytes (and synchronised frames) per key for Down at the bottom of
a pane, PgDn and PgUp, in the split view and the full view, with the
difference marks on (as at start) and off, Shift-Down (both files move)
at the bottom of the split view, with UTF-8 glyphs and with
LC_ALL=C (ASCII and the line-drawing set); and the bytes of a full redraw
(the terminal made one row taller and then its size again; the redraw at
the size measured is counted).

    python3 bench/term_bytes.py build/duoview [text-file] [--size COLSxROWS] [--dump] [--utf8] [--term NAME]

--term NAME tells the program TERM=NAME (what it may send follows from it;
tmux draws it all the same). --utf8 also measures the text with some words in UTF-8 (the same byte
lengths, characters of one and two cells) in the UTF-8 view, marks off, and
sets what it adds against the glyph bytes the UTF-8 characters add to the
screen.

--dump prints, for the last key of every figure, where its bytes go (cursor
moves, SGR, the scroll region and scrolls, erases, the cursor's state, and
the glyphs of the menu row, the status rows, the scroll-bar column and the
text) and the bytes themselves, escapes shown as text.
"""

import os
import random
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "term"))
from tmuxharness import Tmux, visible_cells  # noqa: E402

QUIET_S = 0.25   # no output for this long: the program has finished the key
REPEATS = 8      # keys measured per figure


# For --utf8: words of the text in UTF-8 of the same byte length (so that
# the two texts' lines have the same bytes per line), narrow and wide.
UTF8_WORDS = {"for": "f\u00f6", "which": "w\u00fcch", "window": "\u7a93\u53e3", "cursor": "c\u00fcrsr",
              "buffer": "b\u00fcffr", "pointer": "p\u00f6intr", "terminal": "\u7aef\u672bab",
              "difference": "d\u00efff\u00e9rnc"}


def make_text(path, lines=3000, seed=7, utf8=False):
    rng = random.Random(seed)
    words = ("the of and to in is that for it as was with be by on not he this are or his from at which "
             "but have an they you were her she there been one all we their has would when if so no will "
             "comparison difference buffer terminal cursor window pointer").split()
    with open(path, "w") as f:
        for n in range(lines):
            if rng.random() < 0.12:
                f.write("\n")
                continue
            indent = " " * rng.choice((0, 0, 0, 2, 4, 8))
            line = indent
            target = rng.randint(10, 74)
            while len(line) < target:
                line += rng.choice(words) + " "
            line = line.rstrip()[:76]
            if utf8:
                line = " ".join(UTF8_WORDS.get(w, w) for w in line.split(" "))
            f.write(line + "\n")


def changes(old, new):
    """Cells a key changed: (recoloured, other) where recoloured are the cells
    of rows that only stayed or moved (the same characters as an old row, the
    scroll-bar column left out) whose colours changed, and other the cells
    that changed on new rows and in the scroll-bar column."""
    def text(row):
        return "".join(cell[0] for cell in row[:-1])
    rows_of = {}
    for i, row in enumerate(old):
        rows_of.setdefault(text(row), []).append(i)
    recoloured = other = 0
    for r, row in enumerate(new):
        other += old[r][-1] != row[-1]
        found = rows_of.get(text(row), [])
        if not found:
            other += sum(a != b for a, b in zip(old[r][:-1], row[:-1]))
            continue
        recoloured += min(sum(a != b for a, b in zip(old[i][:-1], row[:-1])) for i in found)
    return recoloured, other


class Capture:
    def __init__(self, tmux, path, count_cells=False):
        self.t, self.path = tmux, path
        self.count_cells = count_cells  # count the cells each key changes on the screen (slower)
        open(path, "wb").close()
        tmux.tmux("pipe-pane", "-O", "-t", "dv", "cat >> '%s'" % path)

    def size(self):
        return os.path.getsize(self.path)

    def data(self):
        with open(self.path, "rb") as f:
            return f.read()

    def settle(self, timeout=10.0):
        end = time.monotonic() + timeout
        last, since = self.size(), time.monotonic()
        while time.monotonic() < end:
            time.sleep(0.05)
            now = self.size()
            if now != last:
                last, since = now, time.monotonic()
            elif time.monotonic() - since >= QUIET_S:
                return
        raise RuntimeError("output did not settle")

    def cells(self):
        return visible_cells(self.t.screen(escapes=True), self.t.cols) if self.count_cells else []

    def per_key(self, key, repeats=REPEATS):
        """Mean and largest bytes, and mean frames, written for one key; for
        the dump: every key's bytes, and the cells each key changed."""
        self.settle()
        first = before = self.size()
        largest = 0
        keys, changed = [], []
        shown = self.cells()
        for _ in range(repeats):
            self.t.keys(key)
            self.settle()
            largest = max(largest, self.size() - before)
            keys.append(self.data()[before:])
            before = self.size()
            now = self.cells()
            if now:
                changed.append(changes(shown, now))
            shown = now
        out = self.data()[first:]
        return len(out) / repeats, largest, out.count(b"\x1b[?2026h") / repeats, (keys, changed)


def redraw(t, cap, repeats=3):
    """Mean and largest bytes of a full redraw at the terminal's size."""
    total = largest = 0
    keys = []
    for _ in range(repeats):
        t.resize(t.cols, t.rows + 1)
        cap.settle()
        before = cap.size()
        t.resize(t.cols, t.rows)
        cap.settle()
        total += cap.size() - before
        largest = max(largest, cap.size() - before)
        keys.append(cap.data()[before:])
    return total / repeats, largest, 0.0, (keys, [])


def run_duoview(binary, top, bottom, work, size, marks, env=None, count_cells=False):
    results = {}
    cols, rows = size
    with Tmux(cols, rows) as t:
        t.start([binary, top, bottom], env=env)
        t.wait_text("top.txt", timeout=10)
        if not marks:
            t.keys("d")
        cap = Capture(t, os.path.join(work, "duoview.out"), count_cells)
        cap.settle()
        for _ in range(rows // 2 + 2):  # both cursors from the top of their panes to the bottom and beyond
            t.keys("S-Down")
        results["split Shift-Down at bottom"] = cap.per_key("S-Down")
        results["split Down at pane bottom"] = cap.per_key("Down")
        results["split PgDn"] = cap.per_key("NPage")
        results["split PgUp"] = cap.per_key("PPage")
        t.keys("v")
        cap.settle()
        for _ in range(rows + 1):
            t.keys("Down")
        results["full Down at pane bottom"] = cap.per_key("Down")
        results["full PgDn"] = cap.per_key("NPage")
        results["full PgUp"] = cap.per_key("PPage")
        results["full redraw"] = redraw(t, cap)
        results["_screen"] = len("".join(t.screen()).encode())  # the glyphs' bytes on the screen
    return results


def run_less(path, work, size):
    results = {}
    with Tmux(*size) as t:
        t.start(["less", path], unset=("COLORTERM", "NO_COLOR", "LESS", "LESSOPEN"))
        t.wait_for(lambda: t.screen()[0].strip() != "", timeout=10, what="less")
        cap = Capture(t, os.path.join(work, "less.out"))
        cap.settle()
        results["Down"] = cap.per_key("Down")
        results["PgDn"] = cap.per_key("NPage")
        results["PgUp"] = cap.per_key("PPage")
        results["redraw"] = redraw(t, cap)
    return results


def shown(data):
    """The bytes as text: escapes and control bytes as names."""
    names = {0x1B: "\\e", 0x0D: "\\r", 0x0A: "\\n", 0x08: "\\b", 0x0E: "<SO>", 0x0F: "<SI>", 0x07: "<BEL>"}
    text = data.decode("utf-8", "replace")
    return "".join(names.get(ord(ch), ch) if ord(ch) < 0x20 else ch for ch in text)


def breakdown(data, cols, rows, view, keys=1):
    """Where the bytes of keys writes go, per key, as lines "kind bytes count"."""
    pane = (rows - 3) // 2
    status = (pane + 1, pane + 2) if view == "split" else ()
    kinds = {}

    def count(kind, n):
        b, k = kinds.get(kind, (0, 0))
        kinds[kind] = (b + n, k + 1)

    row = col = 0
    top, bottom = 0, rows - 1
    i = 0
    while i < len(data):
        b = data[i]
        if b == 0x1B and i + 1 < len(data) and data[i + 1] == ord("["):
            j = i + 2
            while j < len(data) and not 0x40 <= data[j] <= 0x7E:
                j += 1
            seq = data[i:j + 1]
            body, final = seq[2:-1].decode("latin-1"), chr(seq[-1])
            params = [int(p) if p.isdigit() else 0 for p in body.split(";")] if body and body[0] in "0123456789;" else []
            first = params[0] if params else 0
            if final == "m":
                count("SGR", len(seq))
            elif final in "HfGdCDABb" and not body.startswith("?"):
                if final in "Hf":
                    row, col = max(first, 1) - 1, max(params[1] if len(params) > 1 else 1, 1) - 1
                elif final == "G":
                    col = max(first, 1) - 1
                elif final == "d":
                    row = max(first, 1) - 1
                elif final == "C":
                    col += max(first, 1)
                elif final == "D":
                    col -= max(first, 1)
                elif final == "A":
                    row -= max(first, 1)
                elif final == "B":
                    row += max(first, 1)
                count("repeat (REP)" if final == "b" else "cursor move (CSI %s)" % final, len(seq))
            elif final == "r":
                row = col = 0
                top, bottom = (max(first, 1) - 1, (params[1] if len(params) > 1 else rows) - 1) if params else (0, rows - 1)
                count("scroll region", len(seq))
            elif final in "ST":
                count("scroll (SU/SD)", len(seq))
            elif final in "KXJ":
                count("erase (CSI %s)" % final, len(seq))
            elif body.startswith("?2026"):
                count("synchronised output", len(seq))
            elif body.startswith("?25") or final == "q":
                count("cursor shown/shape", len(seq))
            else:
                count("other CSI", len(seq))
            i = j + 1
            continue
        if b == 0x1B:
            n = 3 if i + 1 < len(data) and data[i + 1] in b"()" else 2
            kind = {ord("D"): "scroll (IND/RI)", ord("M"): "scroll (IND/RI)"}.get(data[i + 1] if i + 1 < len(data) else 0,
                                                                                 "charset")
            count(kind, n)
            i += n
            continue
        if b in (0x0D, 0x0A, 0x08):
            if b == 0x0D:
                col = 0
            elif b == 0x0A:
                row = row if row == bottom else min(row + 1, rows - 1)
            else:
                col -= 1
            count("cursor move (CR/LF/BS)", 1)
            i += 1
            continue
        if b in (0x0E, 0x0F):
            count("charset", 1)
            i += 1
            continue
        n = 1
        if b >= 0xC0:
            n = 2 if b < 0xE0 else 3 if b < 0xF0 else 4
        where = ("glyphs: menu row" if row == 0 else "glyphs: status rows" if row in status else
                 "glyphs: scroll-bar column" if col == cols - 1 else "glyphs: text")
        count(where, n)
        col = min(col + 1, cols - 1)
        i += n
    lines = ["  %-28s %8.1f bytes %7.1f times" % (k, b / keys, n / keys)
             for k, (b, n) in sorted(kinds.items(), key=lambda kv: -kv[1][0])]
    lines.append("  %-28s %8.1f bytes" % ("all", len(data) / keys))
    return "\n".join(lines)


def main():
    args = sys.argv[1:]
    size = (80, 25)
    if "--size" in args:
        at = args.index("--size")
        size = tuple(int(n) for n in args[at + 1].split("x"))
        del args[at:at + 2]
    dump = "--dump" in args
    if dump:
        args.remove("--dump")
    utf8 = "--utf8" in args
    if utf8:
        args.remove("--utf8")
    term = {}
    if "--term" in args:  # the program is told another TERM (tmux still draws what it sends)
        at = args.index("--term")
        term = {"TERM": args[at + 1]}
        del args[at:at + 2]
    if not args:
        sys.exit(__doc__)
    binary = os.path.abspath(args[0])
    cols, rows = size
    work = tempfile.mkdtemp(prefix="termbytes")
    try:
        top = os.path.join(work, "top.txt")
        if len(args) > 1:
            shutil.copy(args[1], top)
        else:
            make_text(top)
        with open(top, "rb") as f:
            data = bytearray(f.read())
        data[0] = ord("#") if data[0] != ord("#") else ord("%")  # open on the first line
        bottom = os.path.join(work, "bottom.txt")
        with open(bottom, "wb") as f:
            f.write(data)
        where = "tmux %dx%d" % size
        if term:
            where += ", TERM=" + term["TERM"]
        runs = [("duoview (%s)" % where, run_duoview(binary, top, bottom, work, size, True, term, count_cells=dump)),
                ("duoview, marks off", run_duoview(binary, top, bottom, work, size, False, term, count_cells=dump)),
                ("duoview, LC_ALL=C", run_duoview(binary, top, bottom, work, size, True, dict(term, LC_ALL="C"))),
                ("duoview, LC_ALL=C, marks off",
                 run_duoview(binary, top, bottom, work, size, False, dict(term, LC_ALL="C")))]
        if utf8:  # the same text with UTF-8 words of the same byte lengths, in the UTF-8 view
            top8, bottom8 = os.path.join(work, "u8", "top.txt"), os.path.join(work, "u8", "bottom.txt")
            os.mkdir(os.path.dirname(top8))
            make_text(top8, utf8=True)
            with open(top8, "rb") as f:
                data8 = bytearray(f.read())
            data8[0] = ord("#") if data8[0] != ord("#") else ord("%")
            with open(bottom8, "wb") as f:
                f.write(data8)
            runs.append(("duoview, UTF-8 text, marks off", run_duoview(binary, top8, bottom8, work, size, False, term)))
        ls = run_less(top, work, size)
        pane = {"split": (rows - 3) // 2, "full": rows - 2}
        for title, dv in runs:
            print("%-28s %8s %8s %7s %10s" % (title, "bytes", "largest", "frames", "bytes/row"))
            for name, (b, largest, frames, _) in ((n, v) for n, v in dv.items() if not n.startswith("_")):
                per_row = "" if "Down" in name else "%.1f" % (b / (pane[name.split()[0]] if "Pg" in name else rows))
                print("%-28s %8.1f %8d %7.2f %10s" % (name, b, largest, frames, per_row))
        print("%-28s %8s %8s %7s %10s" % ("less (%s)" % where, "bytes", "largest", "", "bytes/row"))
        for name, (b, largest, _, _) in ls.items():
            per_row = "" if name == "Down" else "%.1f" % (b / (rows - 1 if "Pg" in name else rows))
            print("%-28s %8.1f %8d %7s %10s" % (name, b, largest, "", per_row))
        if utf8:
            ascii_run, utf8_run = runs[1][1], runs[-1][1]
            own = utf8_run["_screen"] - ascii_run["_screen"]
            print("UTF-8 view: the screen's glyphs take %d bytes more than with the ASCII text" % own)
            for name in ("full redraw", "full PgDn", "full PgUp", "split PgDn"):
                print("  %-26s %+8.1f bytes against the ASCII text" % (name, utf8_run[name][0] - ascii_run[name][0]))
        if dump:
            for title, dv in runs + [("less (%s)" % where, ls)]:
                for name, (_, _, _, (keys, changed)) in ((n, v) for n, v in dv.items() if not n.startswith("_")):
                    view = "full" if name.startswith("full") or title.startswith("less") else "split"
                    cells = ""
                    if changed:
                        cells = (" (cells changed per key: %.1f recoloured on rows that stayed or moved, %.1f on new rows)" %
                                 (sum(c[0] for c in changed) / len(changed), sum(c[1] for c in changed) / len(changed)))
                    print("\n== %s: %s, per key%s" % (title, name, cells))
                    print(breakdown(b"".join(keys), cols, rows, view, len(keys)))
                    print("-- the last key, %d bytes:" % len(keys[-1]))
                    print(shown(keys[-1]))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
