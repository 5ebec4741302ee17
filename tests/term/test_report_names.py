"""The batch report on a terminal shows the control bytes of file names as
"?", so a name cannot send the terminal a command; into a pipe the name goes
as it is."""

import os
import pty
import subprocess
import sys
import tempfile

DUOVIEW = sys.argv[1]
NAME = "esc\x1b[31mred\x7f\x01.txt"


def run_on_terminal(args):
    master, slave = pty.openpty()
    p = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=slave, stderr=slave)
    os.close(slave)
    out = b""
    while True:
        try:
            chunk = os.read(master, 4096)
        except OSError:  # the other side is closed
            break
        if not chunk:
            break
        out += chunk
    os.close(master)
    return p.wait(timeout=10), out


def main():
    with tempfile.TemporaryDirectory() as d:
        d = os.path.realpath(d)
        a = os.path.join(d, NAME)
        with open(a, "w") as f:
            f.write("x\n")
        code, out = run_on_terminal([DUOVIEW, a, a, "/E", "/D1"])
        assert code == 0, (code, out)
        shown = (os.path.join(d, "esc?[31mred??.txt")).encode()
        expected = shown + b"  - " + shown + b"\r\n0  - Files are the same. - Not deleted " + shown + b"\r\n"
        assert out == expected, out
        # The 8-bit CSI, raw and in UTF-8, is a "?" too; so in a third name on standard error.
        c1 = os.path.join(d.encode(), b"c1\x9b31m\xc2\x9b32m.txt")
        with open(c1, "w") as f:
            f.write("x\n")
        code, out = run_on_terminal([DUOVIEW.encode(), c1, c1, b"/E"])
        assert code == 0, (code, out)
        assert out.startswith(os.path.join(d, "c1?31m?32m.txt").encode() + b"  - "), out
        raw = os.path.join(d, "raw").encode() + b"\x9b31m"
        with open(raw, "w") as f:
            f.write("x\n")
        code, out = run_on_terminal([DUOVIEW.encode(), raw, raw, b"third\x9b31m"])
        assert code == 3, (code, out)
        assert b"a third name third?31m (two files are compared)" in out, out
        assert b"\x9b" not in out, out
        piped = subprocess.run([DUOVIEW, a, a, "/E"], stdout=subprocess.PIPE, stdin=subprocess.DEVNULL)
        assert piped.stdout.startswith(a.encode() + b"  - "), piped.stdout


if __name__ == "__main__":
    main()
    print("ok")
