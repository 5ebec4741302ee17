"""Ctrl-C during a batch comparison counts as Esc: the report says so and
the exit code is 3. No terminal is involved.

The program starts with SIGINT blocked and the signal already pending (sent
by the child to itself before the exec, which keeps it pending), so it
arrives the moment the program catches it, before the comparison's first
poll, however fast the comparison is."""

import os
import signal
import subprocess
import sys
import tempfile

DUOVIEW = sys.argv[1]
SIZE = 64 * 1024 ** 3


def pending_interrupt():
    signal.pthread_sigmask(signal.SIG_BLOCK, {signal.SIGINT})
    os.kill(os.getpid(), signal.SIGINT)


def main():
    with tempfile.TemporaryDirectory() as d:
        a, b = os.path.join(d, "a"), os.path.join(d, "b")
        # Sparse and large; BOTTOM differs in its last byte, so a run that
        # missed the interrupt would end with "different" instead.
        for name, last in ((a, b"\0"), (b, b"x")):
            with open(name, "wb") as f:
                f.seek(SIZE - 1)
                f.write(last)
        p = subprocess.Popen(
            [DUOVIEW, a, b, "/E"], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
            stderr=subprocess.STDOUT,
            preexec_fn=pending_interrupt)
        out, _ = p.communicate(timeout=20)
        assert p.returncode == 3, (p.returncode, out)
        lines = out.decode().split("\n")
        assert lines == [a + "  - " + b, "3  - Other DOS error/Esc Key pressed", ""], lines
        assert b"\x1b" not in out


if __name__ == "__main__":
    main()
    print("ok")
