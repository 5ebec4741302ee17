"""The comparer in a real terminal: it opens on the first difference that cmp
finds, C walks to the next one, V switches between the split and the full
view, Tab and Enter move the ACTIVE highlight, Esc then Q ends with 99 and
gives the terminal back. Batch mode writes only its report, with or without
a terminal; the interactive program refuses to start without one."""

import os
import re
import shutil
import subprocess
import sys
import tempfile

from tmuxharness import Tmux, screen_cells

DUOVIEW = os.path.abspath(sys.argv[1])

TOP = (b"the first line is the same in both\n"
       b"the second line has a typo in it\n"
       b"a third line, equal again\n"
       b"the fourth and last line\n")
BOTTOM = (b"the first line is the same in both\n"
          b"the second line has a tYpo in it\n"
          b"a third line, equal again\n"
          b"the Fourth and last Line\n")

TOP_ROW, BOTTOM_ROW = 13, 14        # status rows, 1-based
HINT = (("i", 15), ("i", 5))        # attribute 0x5F: the ACTIVE file's name
OTHER = (("i", 14), ("i", 5))       # attribute 0x5B
RESTORED = "0 0 0 0 1"              # alternate screen, mouse any/button/SGR flags, cursor shown
FLAGS = "#{alternate_on} #{mouse_any_flag} #{mouse_button_flag} #{mouse_sgr_flag} #{cursor_flag}"
REPORT_SAME = "0  - Files are the same."
REPORT_DIFFERENT = "1  - Files are different."


def cmp_differences(a, b):
    """The 1-based offsets of the differing bytes, as cmp -l lists them."""
    r = subprocess.run(["cmp", "-l", a, b], capture_output=True, text=True)
    assert r.returncode == 1, r
    return [int(line.split()[0]) for line in r.stdout.splitlines()]


def cmp_first(a, b):
    """The first differing byte as cmp reports it ("byte N", or "char N" in
    the C locale)."""
    r = subprocess.run(["cmp", a, b], capture_output=True, text=True)
    assert r.returncode == 1, r
    found = re.search(r"(?:byte|char) (\d+),", r.stdout)
    assert found, r.stdout
    return int(found.group(1))


def status(line):
    """(name, offset, ASCII code) of a status row."""
    return line[1:16].strip(), int(line[16:27].split()[0]), int(line[27:40].split()[1])


def wait_offsets(t, top, bottom):
    """Waits for both status rows to show these offsets and the bytes under them."""
    want = (("top", top, TOP[top - 1]), ("bottom", bottom, BOTTOM[bottom - 1]))

    def shown():
        s = t.screen()
        try:
            got = (status(s[TOP_ROW - 1]), status(s[BOTTOM_ROW - 1]))
        except (IndexError, ValueError):
            return False
        return got == want
    t.wait_for(shown, what="status rows %r" % (want,))


def name_attrs(t, row, name):
    """The (fg, bg) of the name's cells on a status row; all cells must agree."""
    row_cells = screen_cells(t.screen(escapes=True))[row - 1]
    assert "".join(c[0] for c in row_cells[1:1 + len(name)]) == name, row_cells
    attrs = {(c[1], c[2]) for c in row_cells[1:1 + len(name)]}
    assert len(attrs) == 1, (name, attrs)
    return attrs.pop()


def wait_active(t, active):
    names = {TOP_ROW: "top", BOTTOM_ROW: "bottom"}
    want = {row: HINT if row == active else OTHER for row in names}
    t.wait_for(lambda: all(name_attrs(t, row, names[row]) == want[row] for row in names),
               what="row %d drawn as the ACTIVE file" % active)


def interactive(d, first, second):
    with Tmux() as t:
        t.start_reporting([DUOVIEW, "top", "bottom"], cwd=d)
        # Both cursors on the first difference; the status rows show it and its bytes.
        wait_offsets(t, first, first)
        s = t.screen()
        assert s[1].startswith("the first line is the same in both"), s
        assert s[14].startswith("the first line is the same in both"), s
        wait_active(t, TOP_ROW)

        t.keys("C")
        wait_offsets(t, second, second)
        t.keys("Space")
        third = cmp_differences(os.path.join(d, "top"), os.path.join(d, "bottom"))[2]
        wait_offsets(t, third, third)

        # Full view: the ACTIVE file over the whole screen, no status rows.
        t.keys("V")
        t.wait_for(lambda: not any("ASCII" in line for line in t.screen()), what="the full view")
        s = t.screen()
        assert not any("tYpo" in line for line in s), s
        assert s[4].startswith("the fourth and last line"), s
        t.keys("v")
        wait_offsets(t, third, third)
        assert any("tYpo" in line for line in t.screen())

        t.keys("Tab")
        wait_active(t, BOTTOM_ROW)
        t.keys("Enter")
        wait_active(t, TOP_ROW)
        t.keys("Tab")
        wait_active(t, BOTTOM_ROW)

        assert t.quit() == 99
        s = [line for line in t.screen() if line.strip()]
        assert s == ["[exit status 99]"], s
        assert t.display(FLAGS) == RESTORED, t.display(FLAGS)


def batch_in_terminal(d):
    """Report to a file while the terminal stays on the other streams: only the
    report goes out, the terminal is never switched to the program's screen."""
    script = ('cd "$0"; for pair in "top same" "top bottom" "top missing"; do '
              '"$1" $pair /E > "out-${pair#top }"; echo "status=$?"; done; '
              '"$1" top bottom > out-interactive 2> err-interactive; echo "status=$?"; echo DONE; exec sleep 60')
    with Tmux() as t:
        t.start(["sh", "-c", script, d, DUOVIEW])
        t.wait_text("DONE")
        s = [line for line in t.screen() if line.strip()]
        assert s == ["status=0", "status=1", "status=2", "status=3", "DONE"], s
        assert t.display(FLAGS) == RESTORED, t.display(FLAGS)
    full = os.path.realpath(d)
    expect = {
        "same": "%s/top  - %s/same\n%s\n" % (full, full, REPORT_SAME),
        "bottom": "%s/top  - %s/bottom\n%s\n" % (full, full, REPORT_DIFFERENT),
    }
    for name, text in expect.items():
        got = read(d, "out-" + name)
        assert got == text.encode(), (name, got)
    missing = read(d, "out-missing")
    assert b"\x1b" not in missing, missing
    lines = missing.decode().splitlines()
    assert lines[-1] == "2  - File not found/Bad path/Drive not ready", lines
    assert "missing" in lines[-2], lines
    assert read(d, "out-interactive") == b""
    refused = read(d, "err-interactive")
    assert b"\x1b" not in refused, refused
    assert b"needs a terminal" in refused, refused


def without_terminal(d):
    """No controlling terminal at all: batch mode reports, the interactive program refuses."""
    def run(*args):
        with open(os.path.join(d, "out"), "wb") as out:
            r = subprocess.run(["setsid", "--wait", DUOVIEW] + list(args), cwd=d, stdin=subprocess.DEVNULL,
                               stdout=out, stderr=subprocess.STDOUT, timeout=20)
        return r.returncode, read(d, "out")

    full = os.path.realpath(d)
    rc, out = run("top", "bottom", "/E")
    assert (rc, out) == (1, ("%s/top  - %s/bottom\n%s\n" % (full, full, REPORT_DIFFERENT)).encode()), (rc, out)
    rc, out = run("top", "same", "/E")
    assert (rc, out) == (0, ("%s/top  - %s/same\n%s\n" % (full, full, REPORT_SAME)).encode()), (rc, out)
    rc, out = run("top", "bottom")
    assert rc == 3, (rc, out)
    assert out == b"DUOVIEW! needs a terminal on standard input and output.\n", out


def read(d, name):
    with open(os.path.join(d, name), "rb") as f:
        return f.read()


def main():
    d = tempfile.mkdtemp(prefix="dvcmp")
    try:
        for name, data in (("top", TOP), ("bottom", BOTTOM), ("same", TOP)):
            with open(os.path.join(d, name), "wb") as f:
                f.write(data)
        top, bottom = os.path.join(d, "top"), os.path.join(d, "bottom")
        diffs = cmp_differences(top, bottom)
        assert diffs[0] == cmp_first(top, bottom) and len(diffs) == 3, diffs
        interactive(d, diffs[0], diffs[1])
        batch_in_terminal(d)
        without_terminal(d)
    finally:
        shutil.rmtree(d, ignore_errors=True)
    print("ok")


if __name__ == "__main__":
    main()
