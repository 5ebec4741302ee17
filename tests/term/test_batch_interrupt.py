"""Ctrl-C during a batch comparison counts as Esc: the report says so and
the exit code is 3. No terminal is involved."""

import os
import signal
import subprocess
import sys
import tempfile
import time

DUOVIEW = sys.argv[1]


def main():
    with tempfile.TemporaryDirectory() as d:
        a, b = os.path.join(d, "a"), os.path.join(d, "b")
        for name in (a, b):  # sparse: large but cheap, long enough to interrupt
            with open(name, "wb") as f:
                f.truncate(64 * 1024 ** 3)
        p = subprocess.Popen([DUOVIEW, a, b, "/E"], stdin=subprocess.DEVNULL,
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        time.sleep(0.3)
        assert p.poll() is None, "the comparison ended before it could be interrupted"
        p.send_signal(signal.SIGINT)
        out, _ = p.communicate(timeout=20)
        assert p.returncode == 3, (p.returncode, out)
        lines = out.decode().split("\n")
        assert lines == [a + "  - " + b, "3  - Other DOS error/Esc Key pressed", ""], lines
        assert b"\x1b" not in out


if __name__ == "__main__":
    main()
    print("ok")
