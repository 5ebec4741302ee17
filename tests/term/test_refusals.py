"""The interactive program refuses, on standard error with exit code 3, to
start without a terminal it can draw on; a bad switch is named the same way;
a batch report that cannot be written is an error, exit code 3."""

import os
import subprocess
import sys
import tempfile

from tmuxharness import Tmux

DUOVIEW = os.path.abspath(sys.argv[1])


def refused_in_tmux(d, env_prefix, expected):
    err = os.path.join(d, "err")
    with Tmux() as t:
        t.start_reporting(["sh", "-c", env_prefix + ' "$0" a b 2>"$1"', DUOVIEW, err], cwd=d)
        assert t.wait_exit_status(timeout=10) == 3
        screen = "\n".join(t.screen())
    with open(err) as f:
        text = f.read()
    assert expected in text, text
    assert "DUOVIEW!" not in screen, screen  # nothing on standard output


def main():
    with tempfile.TemporaryDirectory(prefix="dvrefuse") as d:
        for name in ("a", "b"):
            with open(os.path.join(d, name), "w") as f:
                f.write(name + "\n")
        refused_in_tmux(d, "TERM=dumb", "TERM is dumb.")
        refused_in_tmux(d, "env -u TERM", "TERM is not set.")
        # No terminal at all: the refusal still goes to standard error.
        r = subprocess.run([DUOVIEW, "a", "b"], cwd=d, stdin=subprocess.DEVNULL, capture_output=True, text=True)
        assert (r.returncode, r.stdout) == (3, ""), (r.returncode, r.stdout)
        assert "needs a terminal" in r.stderr, r.stderr
        # An argument that looks like switches but is not: named, with the usage text.
        r = subprocess.run([DUOVIEW, "a", "b", "/E/X"], cwd=d, stdin=subprocess.DEVNULL,
                           capture_output=True, text=True)
        assert (r.returncode, r.stdout) == (3, ""), (r.returncode, r.stdout)
        assert "/E/X" in r.stderr and "command line syntax" in r.stderr, r.stderr
        # The batch report on an output that cannot take it: a failed write, exit code 3.
        with open(os.path.join(d, "same"), "w") as f:
            f.write("a\n")
        with open("/dev/full", "w") as full:
            r = subprocess.run([DUOVIEW, "a", "same", "/E"], cwd=d, stdout=full, stderr=subprocess.DEVNULL)
        assert r.returncode == 3, r.returncode
        read_end, write_end = os.pipe()
        os.close(read_end)  # nobody reads the report: SIGPIPE is no way to end
        r = subprocess.run([DUOVIEW, "a", "same", "/E"], cwd=d, stdout=write_end, timeout=20)
        os.close(write_end)
        assert r.returncode == 3, r.returncode
    print("ok")


if __name__ == "__main__":
    main()
