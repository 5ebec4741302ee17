"""A private tmux server for the real-terminal tests: one 80 x 25 session
running a command, keys in, screen text and attributes out. Standard library only."""

import os
import re
import shutil
import subprocess
import tempfile
import time

CONFIG = """set -s escape-time 10
set -g status off
set -g remain-on-exit on
set -g history-limit 0
"""


class Tmux:
    def __init__(self, cols=80, rows=25):
        self.cols, self.rows = cols, rows
        self.dir = tempfile.mkdtemp(prefix="dvterm")
        conf = os.path.join(self.dir, "tmux.conf")
        with open(conf, "w") as f:
            f.write(CONFIG)
        self.env = dict(os.environ, TMUX_TMPDIR=self.dir, TERM="xterm-256color")
        self.env.pop("TMUX", None)
        self.base = ["tmux", "-f", conf, "-L", "dv"]

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def tmux(self, *args, check=True):
        r = subprocess.run(self.base + list(args), env=self.env, capture_output=True, text=True, timeout=20)
        if check and r.returncode != 0:
            raise RuntimeError("tmux %s failed: %s" % (" ".join(args), r.stderr.strip()))
        return r.stdout

    def start(self, argv, env=None, unset=("COLORTERM", "NO_COLOR")):
        """Runs argv in a new session; env adds variables, unset removes them."""
        cmd = ["env"]
        for name in unset:
            cmd += ["-u", name]
        for k, v in (env or {}).items():
            cmd.append("%s=%s" % (k, v))
        cmd += list(argv)
        self.tmux("new-session", "-d", "-s", "dv", "-x", str(self.cols), "-y", str(self.rows),
                  " ".join(_quote(a) for a in cmd))

    def keys(self, *names):
        self.tmux("send-keys", "-t", "dv", *names)

    def raw(self, text):
        self.tmux("send-keys", "-t", "dv", "-l", text)

    def screen(self, escapes=False):
        args = ["capture-pane", "-p", "-t", "dv"] + (["-e"] if escapes else [])
        return self.tmux(*args).split("\n")[: self.rows]

    def display(self, fmt):
        return self.tmux("display-message", "-p", "-t", "dv", fmt).strip()

    def dead_status(self):
        """(dead, status) of the pane; status is '' while it runs."""
        out = self.tmux("list-panes", "-t", "dv", "-F", "#{pane_dead} #{pane_dead_status}").strip()
        dead, _, status = out.partition(" ")
        return dead == "1", status

    def pid(self):
        return int(self.display("#{pane_pid}"))

    def resize(self, cols, rows):
        self.tmux("resize-window", "-t", "dv", "-x", str(cols), "-y", str(rows))

    def wait_for(self, test, timeout=5.0, what="condition"):
        """Polls test() until it gives a true value, which is returned."""
        end = time.monotonic() + timeout
        while True:
            value = test()
            if value:
                return value
            if time.monotonic() > end:
                raise AssertionError("timed out waiting for %s; screen:\n%s" % (what, "\n".join(self.screen())))
            time.sleep(0.03)

    def wait_text(self, text, timeout=5.0):
        return self.wait_for(lambda: any(text in line for line in self.screen()), timeout, repr(text))

    def wait_dead(self, timeout=5.0):
        return self.wait_for(lambda: self.dead_status()[0] and self.dead_status(), timeout, "the program to end")[1]

    def start_reporting(self, argv, cwd=None, env=None):
        """Runs argv (in cwd) under a shell that shows "[exit status N]" when it ends
        and then stays: tmux 3.3a now and then never reaps a pane's process, so
        pane_dead_status can stay empty, and once it has reaped one the pane's
        cursor_flag is no longer what the program left."""
        script = ('cd "$0" && "$@"; echo "[exit status $?]"; exec sleep 600')
        self.start(["sh", "-c", script, cwd or os.getcwd()] + list(argv), env=env)

    def wait_exit_status(self, timeout=5.0):
        """The exit status shown by a program started with start_reporting."""
        def shown():
            for line in self.screen():
                m = re.search(r"\[exit status (\d+)\]", line)
                if m:
                    return m.group(1)
            return None
        return int(self.wait_for(shown, timeout, "the program to end"))

    def quit(self):
        """Esc, q in the quit box; the exit status of a program started with
        start_reporting (99, the quit box's own)."""
        self.keys("Escape")
        self.wait_text("Are you sure you want to quit?")
        self.keys("q")
        return self.wait_exit_status()

    def close(self):
        subprocess.run(self.base + ["kill-server"], env=self.env, capture_output=True, timeout=20)
        shutil.rmtree(self.dir, ignore_errors=True)


def _quote(arg):
    if re.fullmatch(r"[\w@%+=:,./-]+", arg):
        return arg
    return "'" + arg.replace("'", "'\\''") + "'"


SGR = re.compile(r"\x1b\[([0-9;:]*)m")


def cells(line):
    """The characters of a capture-pane -e line with their colours: a list of
    (char, fg, bg, blink); fg/bg are ('i', index), ('rgb', r, g, b) or None."""
    return _cells(line, (None, None, False))[0]


def screen_cells(lines):
    """cells() of every line of a whole capture-pane -e screen. tmux writes
    only attribute changes, so a line starts in the attributes the previous
    line ended in."""
    rows = []
    state = (None, None, False)
    for line in lines:
        row, state = _cells(line, state)
        rows.append(row)
    return rows


def visible_cells(lines, cols=80):
    """screen_cells() as the eye sees them: a blank shows only its background,
    and a row is as wide as the screen (capture-pane drops trailing blanks)."""
    rows = []
    for row in screen_cells(lines):
        row = [(" ", None, bg, False) if ch == " " else (ch, fg, bg, blink) for ch, fg, bg, blink in row]
        rows.append(row + [(" ", None, None, False)] * (cols - len(row)))
    return rows


def _cells(line, state):
    """The cells of one line starting in state (fg, bg, blink), and the state it ends in."""
    out = []
    fg, bg, blink = state
    pos = 0
    for m in SGR.finditer(line):
        for ch in line[pos:m.start()]:
            out.append((ch, fg, bg, blink))
        pos = m.end()
        params = [int(p) if p else 0 for p in re.split("[;:]", m.group(1))] if m.group(1) else [0]
        i = 0
        while i < len(params):
            p = params[i]
            if p == 0:
                fg = bg = None
                blink = False
            elif p == 5:
                blink = True
            elif p == 25:
                blink = False
            elif 30 <= p <= 37:
                fg = ("i", p - 30)
            elif 90 <= p <= 97:
                fg = ("i", p - 90 + 8)
            elif 40 <= p <= 47:
                bg = ("i", p - 40)
            elif 100 <= p <= 107:
                bg = ("i", p - 100 + 8)
            elif p == 39:
                fg = None
            elif p == 49:
                bg = None
            elif p in (38, 48):
                if i + 1 < len(params) and params[i + 1] == 5:
                    colour = ("i", params[i + 2])
                    i += 2
                else:
                    colour = ("rgb",) + tuple(params[i + 2:i + 5])
                    i += 4
                if p == 38:
                    fg = colour
                else:
                    bg = colour
            i += 1
    for ch in line[pos:]:
        out.append((ch, fg, bg, blink))
    return out, (fg, bg, blink)


def log_lines(tmux):
    """The probe's event log: {number: text}."""
    found = {}
    for line in tmux.screen()[11:23]:
        m = re.match(r"(\d+) (.*?)\s*$", line)
        if m:
            found[int(m.group(1))] = m.group(2)
    return found


def status_offset(line):
    """The byte offset a status row shows from its column 17."""
    return int(line[16:27].split()[0])


def wait_offsets(t, top, bottom, what, rows=(13, 14)):
    """Waits until the two status rows show the offsets top and bottom."""
    def shown():
        s = t.screen()
        try:
            return (status_offset(s[rows[0] - 1]), status_offset(s[rows[1] - 1])) == (top, bottom)
        except (IndexError, ValueError):
            return False
    t.wait_for(shown, what="%s: offsets %d and %d" % (what, top, bottom))
