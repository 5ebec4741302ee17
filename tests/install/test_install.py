#!/usr/bin/env python3
"""The manual page renders without warnings; cmake --install into a
DESTDIR puts the program, its manual page, README and the pictures README
shows where they belong, and --strip installs the program without its
symbol table; the program configures without GoogleTest.
Arguments: the build directory, the program's version, the source directory."""
import glob
import os
import subprocess
import sys
import tempfile


def main() -> int:
    build, version, source = sys.argv[1], sys.argv[2], sys.argv[3]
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
        screens = [os.path.relpath(p, source) for p in glob.glob(os.path.join(source, "doc/screens/*.svg"))]
        if not screens:
            faults.append("no doc/screens/*.svg in the sources")
        docs = ["share/doc/duoview/" + p for p in ["README.md"] + screens]
        for path in ["bin/duoview", "share/man/man1/duoview.1"] + docs:
            if not os.path.isfile(os.path.join(root, path)):
                faults.append(f"not installed: {prefix}/{path}")
        program = os.path.join(root, "bin/duoview")
        if os.path.isfile(program):
            out = subprocess.run([program, "--version"], capture_output=True, text=True)
            if out.returncode != 0 or out.stdout != f"duoview {version}\n":
                faults.append(f"installed --version: exit {out.returncode}, {out.stdout!r}")

    # A stripped install: the same program without its symbol table.
    with tempfile.TemporaryDirectory() as dest:
        subprocess.run(["cmake", "--install", build, "--prefix", "/usr", "--strip"], check=True,
                       env=dict(os.environ, DESTDIR=dest), capture_output=True)
        program = os.path.join(dest, "usr/bin/duoview")
        sections = subprocess.run(["readelf", "-S", "-W", program], capture_output=True, text=True).stdout
        if ".text" not in sections or ".symtab" in sections:
            faults.append(f"cmake --install --strip: {program} is not a stripped program")
        out = subprocess.run([program, "--version"], capture_output=True, text=True)
        if out.stdout != f"duoview {version}\n":
            faults.append(f"stripped --version: exit {out.returncode}, {out.stdout!r}")

    # Without GoogleTest the program still configures, and says that the unit tests are left out.
    with tempfile.TemporaryDirectory() as scratch:
        conf = subprocess.run(["cmake", "-S", source, "-B", scratch, "-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON"],
                              capture_output=True, text=True)
        if conf.returncode != 0 or "unit tests are left out" not in conf.stdout:
            faults.append(f"configure without GoogleTest: exit {conf.returncode}\n{conf.stdout}{conf.stderr}")

    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
