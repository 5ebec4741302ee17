"""A current directory whose parent the user cannot search can never be
entered again by its path: names still resolve inside it and /D1 deletes
the file named there, never the one of the same name in $HOME. Runs the
program as the user nobody (the tests run as root, for whom every
directory can be searched); skipped where that is not possible."""

import os
import pwd
import shutil
import subprocess
import sys
import tempfile

DUOVIEW = os.path.abspath(sys.argv[1])


def main():
    setpriv = shutil.which("setpriv")
    if os.geteuid() != 0 or setpriv is None:
        print("skipped: needs root and setpriv")
        return
    nobody = pwd.getpwnam("nobody")
    base = tempfile.mkdtemp(prefix="dvperm")
    try:
        os.chmod(base, 0o755)
        home, here = os.path.join(base, "home"), os.path.join(base, "p", "q")
        os.makedirs(home)
        os.makedirs(os.path.join(here, "sub"))
        for d, a, b in ((home, "same\n", "same\n"), (here, "one\n", "one\n")):
            for name, text in (("a", a), ("b", b)):
                with open(os.path.join(d, name), "w") as f:
                    f.write(text)
        for root, dirs, files in os.walk(base):
            for n in dirs + files:
                os.chown(os.path.join(root, n), nobody.pw_uid, nobody.pw_gid)
        parent = os.path.join(base, "p")
        script = 'cd "$1" && chmod 000 "$2" && exec "$3" a sub/../b /E /D1'
        r = subprocess.run([setpriv, "--reuid=%d" % nobody.pw_uid, "--regid=%d" % nobody.pw_gid,
                            "--clear-groups", "env", "HOME=" + home, "sh", "-c", script, "sh",
                            here, parent, DUOVIEW], capture_output=True, text=True, timeout=20)
        a, b = os.path.join(here, "a"), os.path.join(here, "b")
        expected = "%s  - %s\n0  - Files are the same. - Deleting %s\n" % (a, b, a)
        assert r.returncode == 0 and r.stdout == expected, (r.returncode, r.stdout, r.stderr)
        assert not os.path.exists(a) and os.path.exists(b)
        assert os.path.exists(os.path.join(home, "a")), "a file in $HOME was deleted"
    finally:
        if os.path.isdir(os.path.join(base, "p")):
            os.chmod(os.path.join(base, "p"), 0o755)
        shutil.rmtree(base)


if __name__ == "__main__":
    main()
    print("ok")
