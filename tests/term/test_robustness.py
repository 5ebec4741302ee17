"""The program in a real terminal against input and conditions it cannot
control: clicks outside the terminal's screen, a press whose release never
comes under a flood of pasted text."""

import os
import shutil
import sys
import tempfile
import time

from tmuxharness import Tmux

DUOVIEW = os.path.abspath(sys.argv[1])

LINES = 3000
TOP = b"".join(b"line %05d of the top file\n" % i for i in range(LINES))
BOTTOM = TOP.replace(b"line 00003 of the top", b"line 00003 of the TOP")
TOP_ROW = 13  # TOP's status row at 80 x 25
PASTE_BYTES = 1_000_000
PASTES = 3
RSS_LIMIT_KB = 40_000


def offset(t, row):
    try:
        return int(t.screen()[row - 1][16:27].split()[0])
    except (IndexError, ValueError):
        return None


def proc_stat(pid):
    """(state letter, resident set in kB) of a process."""
    with open("/proc/%d/stat" % pid) as f:
        state = f.read().rsplit(")", 1)[1].split()[0]
    with open("/proc/%d/status" % pid) as f:
        rss = next(int(line.split()[1]) for line in f if line.startswith("VmRSS:"))
    return state, rss


def mostly_sleeping(pid, samples=20):
    """True when the process is found asleep (blocked) in most of a few samples."""
    asleep = 0
    for _ in range(samples):
        asleep += proc_stat(pid)[0] == "S"
        time.sleep(0.05)
    return asleep >= samples * 3 // 4


def start(t, d, top_row=TOP_ROW):
    # Under AddressSanitizer freed memory waits in a quarantine that would
    # count as resident; a small one leaves what the program itself holds.
    asan = os.environ.get("ASAN_OPTIONS", "")
    t.start([DUOVIEW, "top", "bottom"], env={"ASAN_OPTIONS": (asan + ":" if asan else "") + "quarantine_size_mb=4"})
    t.wait_for(lambda: offset(t, top_row) == BOTTOM.index(b"TOP") + 1, what="the first difference")
    return t.pid()


def clicks_outside_the_screen(d):
    with Tmux(cols=100, rows=30) as t:
        # The screen fills the terminal: TOP has rows 2-15, its status row 16.
        top_row = 16
        start(t, d, top_row)
        before = offset(t, top_row)
        # Column 105 is beyond the scroll bar of column 100; row 32 below the screen.
        for col, row in ((105, 5), (40, 32), (105, 32)):
            t.raw("\x1b[<0;%d;%dM\x1b[<0;%d;%dm" % (col, row, col, row))
        # A press inside, released outside, still ends: the next key acts.
        t.raw("\x1b[<0;40;20M\x1b[<0;115;20m")
        time.sleep(0.5)
        assert offset(t, top_row) == before, (offset(t, top_row), before)
        # The scroll bar itself still pages: the click is read at all.
        t.raw("\x1b[<0;100;5M\x1b[<0;100;5m")
        t.wait_for(lambda: offset(t, top_row) not in (None, before), what="the TOP file paged")


def press_without_release(d, press):
    with Tmux() as t:
        pid = start(t, d)
        t.raw(press)
        t.tmux("load-buffer", os.path.join(d, "paste"))
        for _ in range(PASTES):
            t.tmux("paste-buffer", "-p", "-t", "dv")
        time.sleep(1.0)
        t.wait_for(lambda: mostly_sleeping(pid), timeout=20, what="the program to wait idle")
        rss = proc_stat(pid)[1]
        assert rss < RSS_LIMIT_KB, rss
        assert not t.dead_status()[0]


def main():
    d = tempfile.mkdtemp(prefix="dvrobust")
    try:
        for name, data in (("top", TOP), ("bottom", BOTTOM), ("paste", b"x" * PASTE_BYTES)):
            with open(os.path.join(d, name), "wb") as f:
                f.write(data)
        os.chdir(d)
        clicks_outside_the_screen(d)
        # X10 right click (its release names no button), a middle press never
        # released, a press of an absurd button number.
        for press in ("\x1b[M\"*&\x1b[M#*&", "\x1b[<1;10;5M", "\x1b[<4294967295;1;1M"):
            press_without_release(d, press)
    finally:
        shutil.rmtree(d, ignore_errors=True)
    print("ok")


if __name__ == "__main__":
    main()
