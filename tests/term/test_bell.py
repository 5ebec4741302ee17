"""The difference bell: it goes to the terminal with or after the status rows
that show the difference, never before them, and the program does not stop
for it. Read from the raw output of the program on a pseudo-terminal."""

import fcntl
import os
import pty
import select
import shutil
import struct
import sys
import tempfile
import termios
import time

DUOVIEW = os.path.abspath(sys.argv[1])

TOP = b"".join(b"line %03d\n" % i for i in range(100))
BOTTOM = TOP.replace(b"line 050", b"LINE 050")


def run_until(fd, wanted, timeout=10.0):
    """Output of the program until wanted has appeared in it (answering the
    terminal queries the way a terminal without the kitty protocol does)."""
    out = b""
    end = time.monotonic() + timeout
    answered = False
    while wanted not in out:
        left = end - time.monotonic()
        assert left > 0, "timed out; output so far: %r" % out[-2000:]
        r, _, _ = select.select([fd], [], [], left)
        if r:
            out += os.read(fd, 65536)
        if not answered and b"\x1b[c" in out:
            os.write(fd, b"\x1b[?62;22c")
            answered = True
    return out


def main():
    d = tempfile.mkdtemp(prefix="dvbell")
    try:
        for name, data in (("top", TOP), ("bottom", BOTTOM)):
            with open(os.path.join(d, name), "wb") as f:
                f.write(data)
        pid, fd = pty.fork()
        if pid == 0:
            os.chdir(d)
            os.environ["TERM"] = "xterm-256color"
            os.execv(DUOVIEW, [DUOVIEW, "top", "bottom"])
        fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        try:
            out = run_until(fd, b"\a")
            # The status rows hold the difference's offset (line 50, byte 451).
            out += run_until(fd, b"451", timeout=3.0) if b"451" not in out else b""
            bell = out.index(b"\a")
            status = out.index(b"451")
            assert status < bell, "the bell came before the status rows: %r" % out[bell - 200:bell + 200]
        finally:
            os.kill(pid, 15)
            os.waitpid(pid, 0)
    finally:
        shutil.rmtree(d, ignore_errors=True)
    print("ok")


if __name__ == "__main__":
    main()
