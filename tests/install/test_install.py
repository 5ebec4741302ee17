#!/usr/bin/env python3
"""The manual page renders without warnings, and cmake --install into a
DESTDIR puts the program, its manual page and README where they belong.
Arguments: the build directory, the program's version."""
import os
import subprocess
import sys
import tempfile


def main() -> int:
    build, version = sys.argv[1], sys.argv[2]
    faults = []

    page = os.path.join(build, "duoview.1")
    env = dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8")
    shown = subprocess.run(["man", "--warnings", "-l", page], env=env, capture_output=True, text=True)
    if shown.returncode != 0 or shown.stderr.strip():
        faults.append(f"man -l {page}: exit {shown.returncode}\n{shown.stderr}")
    for section in ("NAME", "SYNOPSIS", "EXIT STATUS", "KEYS", "MOUSE", "SKIP RULES", "SETUP FILES",
                    "ENVIRONMENT", "EXAMPLES"):
        if f"\n{section}\n" not in shown.stdout:
            faults.append(f"the manual page has no {section} section")
    if f"duoview {version}" not in shown.stdout:
        faults.append(f"the manual page does not name version {version}")

    with tempfile.TemporaryDirectory() as dest:
        prefix = "/usr/local"
        subprocess.run(["cmake", "--install", build, "--prefix", prefix], check=True,
                       env=dict(os.environ, DESTDIR=dest), capture_output=True)
        root = dest + prefix
        for path in ("bin/duoview", "share/man/man1/duoview.1", "share/doc/duoview/README.md"):
            if not os.path.isfile(os.path.join(root, path)):
                faults.append(f"not installed: {prefix}/{path}")
        program = os.path.join(root, "bin/duoview")
        if os.path.isfile(program):
            out = subprocess.run([program, "--version"], capture_output=True, text=True)
            if out.returncode != 0 or out.stdout != f"duoview {version}\n":
                faults.append(f"installed --version: exit {out.returncode}, {out.stdout!r}")

    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
