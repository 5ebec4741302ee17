"""Benchmark, run on demand (not a test): CPU time the probe uses while it
polls idle in tmux for a while.  python3 measure_idle.py <duoview> <term_probe> [seconds]"""

import os
import sys
import time

from tmuxharness import Tmux


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def main():
    probe = sys.argv[2]
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 10.0
    with Tmux() as t:
        t.start([probe])
        t.wait_text("READY")
        pid = t.pid()
        time.sleep(1.0)
        before, start = cpu_seconds(pid), time.monotonic()
        time.sleep(seconds)
        used, wall = cpu_seconds(pid) - before, time.monotonic() - start
        print("idle poll loop: %.3f s CPU in %.1f s (%.2f%%)" % (used, wall, 100.0 * used / wall))


if __name__ == "__main__":
    main()
