"""An idle terminal console blocks for input instead of polling: over a few
seconds with nothing to do it wakes up about once a second, not once per
poll. Counted as the console's blocking polls, read back through the probe."""

import re
import sys
import time

from tmuxharness import Tmux, log_lines

PROBE = sys.argv[2]
IDLE_SECONDS = 3.0


def waits(t, after):
    t.keys("w")
    def found():
        for n, e in log_lines(t).items():
            m = re.fullmatch(r"waits (\d+)", e)
            if n > after and m:
                return n, int(m.group(1))
        return None
    return t.wait_for(found, what="the wait count")


def main():
    with Tmux() as t:
        t.start([PROBE])
        t.wait_text("READY")
        time.sleep(0.5)
        n, before = waits(t, 0)
        time.sleep(IDLE_SECONDS)
        n, after = waits(t, n)
        # A wait per second, and a few around the keys that asked.
        assert after - before <= IDLE_SECONDS + 4, (before, after)

        # A resize ends the idle wait it comes in, and the program sees the
        # new size before it waits again.
        n, before = waits(t, n)
        t.resize(100, 30)
        def resized():
            for m, e in log_lines(t).items():
                found = re.fullmatch(r"size 100x30 waits (\d+)", e)
                if m > n and found:
                    return int(found.group(1))
            return None
        seen = t.wait_for(resized, what="the new size")
        assert seen - before <= 1, (before, seen)
    print("ok")


if __name__ == "__main__":
    main()
