"""Keys with modifiers, as tmux sends them, decode into the PC's key codes
and shift states; Alt+letter shows Alt held before the key arrives."""

import sys

from tmuxharness import Tmux, log_lines

PROBE = sys.argv[2]

S, C, A = 2, 4, 8
KEYS = [
    ("S-Down", -80, S), ("S-Up", -72, S), ("C-Home", -119, C), ("C-End", -117, C), ("C-Right", -116, C),
    ("C-Left", -115, C), ("C-PPage", -132, C), ("C-NPage", -118, C), ("M-f", -33, A), ("M-o", -24, A),
    ("F1", -59, 0), ("F5", -63, 0), ("F10", -68, 0), ("F11", -133, 0), ("F12", -134, 0), ("S-F1", -84, S),
    ("S-F5", -88, S), ("C-F1", -94, C), ("M-F2", -105, A), ("Escape", 27, 0), ("BSpace", 8, 0), ("BTab", -15, S),
    ("Enter", 13, 0), ("Tab", 9, 0), ("C-a", 1, C), ("Home", -71, 0), ("End", -79, 0), ("PPage", -73, 0),
    ("NPage", -81, 0), ("IC", -82, 0), ("DC", -83, 0), ("Up", -72, 0), ("Left", -75, 0), ("x", 120, 0),
]


def main():
    with Tmux() as t:
        t.start([PROBE])
        t.wait_text("READY")
        seen = 0
        failures = []
        for name, code, shift in KEYS:
            t.keys(name)
            entries = t.wait_for(lambda: {n: e for n, e in log_lines(t).items()
                                          if n > seen and e.startswith("key ")} or None, what=name)
            last = max(entries)
            got = entries[last]
            if got != "key %d %d" % (code, shift):
                failures.append("%s: got %r, want code %d shift %d" % (name, got, code, shift))
            if shift & A:
                before = log_lines(t)
                # Alt is shown held on a poll that reads no key, as the menu bar needs.
                if before.get(last - 1) != "shift %d idle" % shift:
                    failures.append("%s: Alt not shown held before the key: %r" % (name, before))
            seen = last
        assert not failures, "\n".join(failures)
    print("ok")


if __name__ == "__main__":
    main()
