"""Long bracketed pastes in a real terminal: into quick edit every byte of
one arrives, however far it goes beyond the program's key queue; one that
comes while a menu waits for its opening click's release is dropped and
holds nothing up; one that comes while a long search runs cannot bury the
Esc that stops it, and the keys typed ahead of that Esc go with it."""

import os
import shutil
import sys
import tempfile
import time

from tmuxharness import Tmux

DUOVIEW = os.path.abspath(sys.argv[1])

TOP = b"".join(b"line %03d of the top file\n" % i for i in range(40))
BOTTOM = TOP.replace(b"line 003 of the top", b"line 003 of the TOP")
PASTE = b"abcdefghij" * 2000  # 20 000 keys, five times the key queue


def into_quick_edit(d):
    with Tmux() as t:
        t.start([DUOVIEW, "top", "bottom"])
        t.wait_text("TOP file")
        t.keys("M-f")
        t.keys("e")
        t.wait_text("QUICK & DIRTY EDIT")
        t.keys("x")
        t.wait_for(lambda: not any("QUICK & DIRTY" in line for line in t.screen()), what="the edit")
        t.tmux("load-buffer", os.path.join(d, "paste"))
        t.tmux("paste-buffer", "-p", "-t", "dv")
        time.sleep(2)
        t.keys("F10")
        want = len(TOP) + len(PASTE)

        def grown():
            with open(os.path.join(d, "top"), "rb") as f:
                return len(f.read()) == want

        t.wait_for(grown, timeout=30, what="the file to hold the whole paste")
        with open(os.path.join(d, "top"), "rb") as f:
            data = f.read()
        assert PASTE in data, len(data)


def while_a_menu_waits(d):
    with Tmux() as t:
        t.start([DUOVIEW, "top", "bottom"])
        t.wait_text("TOP file")
        t.raw("\x1b[<0;4;1M")  # a press on File, held
        t.wait_text("Open file")
        t.tmux("load-buffer", os.path.join(d, "paste"))
        t.tmux("paste-buffer", "-p", "-t", "dv")
        t.raw("\x1b[<0;4;1m")
        t.keys("Escape")
        t.wait_for(lambda: not any("Open file" in line for line in t.screen()), timeout=10,
                   what="Esc to close the menu")


def during_a_long_find(d):
    # Sparse files of 3 GiB: a search for a word they lack reads for seconds.
    for name in ("big1", "big2"):
        with open(os.path.join(d, name), "wb") as f:
            f.write(TOP if name == "big1" else BOTTOM)
            f.truncate(3 * 1024 ** 3)
    with Tmux() as t:
        t.start([DUOVIEW, "big1", "big2"])
        t.wait_text("TOP file")
        t.keys("F9")
        t.wait_text(" FIND ")
        t.raw("zqzqzq")
        t.keys("Enter")
        t.wait_text("Looking")
        t.keys("a", "b", "Enter")  # typed ahead: they go with the Esc that follows
        t.tmux("load-buffer", os.path.join(d, "paste"))
        t.tmux("paste-buffer", "-p", "-t", "dv")
        time.sleep(0.3)
        t.keys("Escape")
        searching = lambda: any("Looking" in line for line in t.screen())
        t.wait_for(lambda: not searching(), timeout=3, what="Esc to stop the search")
        time.sleep(1.5)
        assert not searching(), "a search started again:\n" + "\n".join(t.screen())


def main():
    d = tempfile.mkdtemp(prefix="dvpaste")
    try:
        for name, data in (("top", TOP), ("bottom", BOTTOM), ("paste", PASTE)):
            with open(os.path.join(d, name), "wb") as f:
                f.write(data)
        os.chdir(d)
        into_quick_edit(d)
        while_a_menu_waits(d)
        during_a_long_find(d)
    finally:
        shutil.rmtree(d, ignore_errors=True)
    print("ok")


if __name__ == "__main__":
    main()
