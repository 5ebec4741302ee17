"""Runs one test of the test binary that needs a user whom permission bits
bind. As root (as CI runs the suite) it runs as the user nobody, through
setpriv or runuser; otherwise as the user running the suite. Here a test
that skips fails: the point is that it runs."""

import os
import pwd
import shutil
import subprocess
import sys
import tempfile

NO_WAY = 77  # ctest's SKIP_RETURN_CODE for this entry


def main():
    binary, test = sys.argv[1], sys.argv[2]
    cmd = [binary, "--gtest_filter=" + test]
    place = tempfile.gettempdir()
    if os.geteuid() == 0:
        nobody = pwd.getpwnam("nobody")
        setpriv, runuser = shutil.which("setpriv"), shutil.which("runuser")
        if setpriv:
            cmd = [setpriv, "--reuid=%d" % nobody.pw_uid, "--regid=%d" % nobody.pw_gid, "--clear-groups"] + cmd
        elif runuser:
            cmd = [runuser, "-u", "nobody", "--"] + cmd
        else:
            print("neither setpriv nor runuser: cannot run as an unprivileged user")
            return NO_WAY
        cmd = cmd[:-2] + ["env", "HOME=" + place] + cmd[-2:]
    r = subprocess.run(cmd, capture_output=True, text=True, cwd=place, timeout=100)
    sys.stdout.write(r.stdout)
    sys.stderr.write(r.stderr)
    if r.returncode != 0:
        return r.returncode
    if "[  SKIPPED ]" in r.stdout or "[  PASSED  ] 1 test." not in r.stdout:
        print("the test did not run to its end as an unprivileged user")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
