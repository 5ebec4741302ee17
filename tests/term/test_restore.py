"""The terminal is given back on every way out: normal exit, SIGTERM, a
crash; and around a suspension for the command shell."""

import os
import signal
import sys

from tmuxharness import Tmux

PROBE = sys.argv[2]
# The probe runs under a shell that shows what it left behind.
WRAPPER = ('echo BEFORE-PROBE; "$0"; echo "status=$?"; '
           'stty -a | tr " " "\\n" | grep -x -e icanon -e -icanon -e echo -e -echo | tr "\\n" " "; echo; '
           'exec sleep 60')


def start(t, scrolled=False):
    """Starts the probe; scrolled: its log scrolls first, so that its frames
    leave a scroll region set."""
    t.start(["sh", "-c", WRAPPER, PROBE])
    t.wait_text("READY")
    assert t.display("#{alternate_on} #{mouse_any_flag}") == "1 1"
    if scrolled:
        for n in range(1, 9):
            t.keys("l")
            t.wait_text("%d key 108" % (2 * n - 1))
        assert region(t) != whole_screen(t), region(t)


def region(t):
    return t.display("#{scroll_region_upper} #{scroll_region_lower}")


def whole_screen(t):
    return "0 %d" % (t.rows - 1)


def check_restored(t, status):
    t.wait_text("status=%d" % status)
    # The shell's modes line follows the status line: wait for it to be printed.
    t.wait_for(lambda: any(line.strip().endswith("echo") for line in t.screen()), what="the terminal modes")
    screen = "\n".join(t.screen())
    assert "BEFORE-PROBE" in screen and "READY" not in screen, screen
    assert "icanon echo" in screen, screen
    flags = t.display("#{alternate_on} #{mouse_any_flag} #{mouse_button_flag} #{mouse_sgr_flag} #{cursor_flag}")
    assert flags == "0 0 0 0 1", flags
    assert region(t) == whole_screen(t), region(t)


def probe_pid(t):
    shell = t.pid()
    with open("/proc/%d/task/%d/children" % (shell, shell)) as f:
        return int(f.read().split()[0])


def ctrl_z_suspends():
    """Ctrl-Z in raw mode stops the program under a job-control shell with the
    terminal given back; fg takes it again and redraws."""
    with Tmux() as t:
        t.start(["sh", "-c", 'PS1="$ " exec bash --norc --noprofile -i'])
        t.wait_text("$")
        t.raw(PROBE + "\n")
        t.wait_text("READY")
        for n in range(1, 9):
            t.keys("l")
            t.wait_text("%d key 108" % (2 * n - 1))
        assert region(t) != whole_screen(t), region(t)
        t.keys("C-z")
        t.wait_for(lambda: t.display("#{alternate_on} #{mouse_any_flag}") == "0 0", what="the suspension")
        assert region(t) == whole_screen(t), region(t)
        t.wait_text("Stopped")
        t.raw("stty -a | grep -o -w -e -icanon -e icanon\n")
        t.wait_for(lambda: any(line.strip() == "icanon" for line in t.screen()), what="cooked mode")
        t.raw("fg\n")
        t.wait_for(lambda: t.display("#{alternate_on} #{mouse_any_flag}") == "1 1", what="the resumption")
        t.wait_text("READY")
        t.keys("y")
        t.wait_text("key 121")  # the key 26 itself was not handed to the program
        assert not any("key 26 " in line for line in t.screen()), t.screen()


def main():
    with Tmux() as t:
        start(t, scrolled=True)
        t.keys("q")
        check_restored(t, 7)

    # Every request to end restores the terminal and exits with 128 + its number.
    for sig in (signal.SIGTERM, signal.SIGHUP, signal.SIGUSR1, signal.SIGUSR2, signal.SIGALRM,
                signal.SIGVTALRM, signal.SIGPROF, signal.SIGXCPU, signal.SIGRTMIN):
        with Tmux() as t:
            start(t, scrolled=sig == signal.SIGTERM)
            os.kill(probe_pid(t), sig)
            check_restored(t, 128 + sig)

    # SIGPIPE is no request to end: the program goes on.
    with Tmux() as t:
        start(t)
        os.kill(probe_pid(t), signal.SIGPIPE)
        t.keys("x")
        t.wait_text("key 120")
        t.keys("q")
        check_restored(t, 7)

    with Tmux() as t:
        start(t, scrolled=True)
        t.keys("a")  # abort(): the crash handler restores, then the signal ends the process
        check_restored(t, 128 + signal.SIGABRT)

    with Tmux() as t:
        start(t, scrolled=True)
        t.keys("s")  # suspended for a second, then taken back and redrawn
        t.wait_for(lambda: t.display("#{alternate_on} #{mouse_any_flag}") == "0 0", what="the suspension")
        assert region(t) == whole_screen(t), region(t)
        t.wait_for(lambda: t.display("#{alternate_on} #{mouse_any_flag}") == "1 1", what="the resumption")
        t.wait_text("READY")
        t.keys("q")
        check_restored(t, 7)
    ctrl_z_suspends()
    print("ok")


if __name__ == "__main__":
    main()
