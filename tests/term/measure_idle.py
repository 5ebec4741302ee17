"""Benchmark, run on demand (not a test): CPU time and wake-ups (context
switches) of the program while it sits idle in tmux, in the main screen and
with the File menu open, in the file dialog, and of the probe's bare poll loop.
  python3 measure_idle.py <duoview> <term_probe> [seconds]"""

import os
import shutil
import sys
import tempfile
import time

from tmuxharness import Tmux


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def switches(pid):
    total = 0
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                total += int(line.split()[1])
    return total


def measure(label, pid, seconds):
    time.sleep(1.0)
    cpu0, sw0, start = cpu_seconds(pid), switches(pid), time.monotonic()
    time.sleep(seconds)
    cpu, sw, wall = cpu_seconds(pid) - cpu0, switches(pid) - sw0, time.monotonic() - start
    print("%-24s %.3f s CPU in %.1f s (%.2f%%), %d wake-ups (%.1f a second)"
          % (label, cpu, wall, 100.0 * cpu / wall, sw, sw / wall))


def child_pid(t):
    shell = t.pid()
    with open("/proc/%d/task/%d/children" % (shell, shell)) as f:
        kids = f.read().split()
    return int(kids[0]) if kids else shell


def main():
    duoview, probe = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 10.0
    with Tmux() as t:
        t.start([probe])
        t.wait_text("READY")
        measure("probe poll loop", t.pid(), seconds)
        t.keys("b")
        t.wait_for(lambda: any(" tone " in line for line in t.screen()), what="the beep")
        print("beep call:", next(line.split(" ", 1)[1].strip() for line in t.screen() if " tone " in line))
    d = tempfile.mkdtemp(prefix="dvidle")
    try:
        text = b"".join(b"line %05d\n" % i for i in range(2000))
        for name, data in (("top", text), ("bottom", text.replace(b"line 00007", b"LINE 00007"))):
            with open(os.path.join(d, name), "wb") as f:
                f.write(data)
        with Tmux() as t:
            t.start([duoview, os.path.join(d, "top"), os.path.join(d, "bottom")])
            t.wait_text("BOTH")
            pid = t.pid()
            measure("main screen", pid, seconds)
            t.keys("M-f")
            t.wait_text("eXit")
            measure("File menu open", pid, seconds)
            t.keys("Enter")  # Open file: the file dialog
            t.wait_text("Ctrl-F")
            measure("file dialog open", pid, seconds)
    finally:
        shutil.rmtree(d, ignore_errors=True)


if __name__ == "__main__":
    main()
