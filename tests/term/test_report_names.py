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
        piped = subprocess.run([DUOVIEW, a, a, "/E"], stdout=subprocess.PIPE, stdin=subprocess.DEVNULL)
        assert piped.stdout.startswith(a.encode() + b"  - "), piped.stdout


if __name__ == "__main__":
    main()
    print("ok")
