#!/usr/bin/env python3
"""Key latency: the time from one key sent to the screen that answers it, key
after key, on a pseudo-terminal (TERM=xterm, 80x24, libvterm as in
bench/session.py). Each editor opens the 100,000-line file of session.py; then
the cursor goes down a line and up again, one key at a time, KEYS times: each
key is sent only once the screen shows the answer to the one before (the
cursor on the row it must reach). p50, p90 and p99 in milliseconds, and the
ratios against vim.

Quarvel looks at its file on disk before a command (once a second at most);
--before PATH runs a second Quarvel binary (built without that look) in the
same run, so that the two can be compared side by side.

  bench/key_latency.py [--quarvel PATH] [--before PATH] [--keys N] [--only quarvel,vim,nano]
"""

import argparse
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from session import Session, ctl, env_for, make_file  # noqa: E402

KEYS = 600
LINES = 100000


def percentile(values, p):
    v = sorted(values)
    return v[min(len(v) - 1, int(len(v) * p / 100))]


def measure(argv, down, up, quit_keys, path, keys):
    d = os.path.dirname(path)
    s = Session(argv + [os.path.basename(path)], d, env_for(d))
    if not s.wait_for(lambda: s.has("line 2") or s.has("2 "), 30):
        s.finish(quit_keys)
        raise SystemExit("%s: the file did not show" % argv[0])
    s.settle(0.5)
    row0 = s.screen.cursor()[0]
    times = []
    for i in range(keys):
        key, want = (down, row0 + 1) if i % 2 == 0 else (up, row0)
        t0 = time.monotonic()
        s.send(key)
        if not s.wait_for(lambda: s.screen.cursor()[0] == want, 10):
            s.finish(quit_keys)
            raise SystemExit("%s: no answer to key %d" % (argv[0], i))
        times.append(time.monotonic() - t0)
    s.finish(quit_keys)
    return times


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser()
    ap.add_argument("--quarvel", default=os.path.join(here, "..", "build", "quarvel"))
    ap.add_argument("--before", default="")
    ap.add_argument("--keys", type=int, default=KEYS)
    ap.add_argument("--only", default="quarvel,vim,nano")
    a = ap.parse_args()
    names = a.only.split(",")
    editors = []
    if a.before:
        editors.append(("quarvel-before", [os.path.abspath(a.before)], ctl("n"), ctl("p"), ctl("x") + ctl("c")))
    if "quarvel" in names:
        editors.append(("quarvel", [os.path.abspath(a.quarvel)], ctl("n"), ctl("p"), ctl("x") + ctl("c")))
    if "vim" in names and os.path.exists("/usr/bin/vim"):
        editors.append(("vim", ["/usr/bin/vim", "-u", "NONE", "-N", "-n", "-i", "NONE"], "j", "k", "\x1b:q!\r"))
    if "nano" in names and os.path.exists("/usr/bin/nano"):
        editors.append(("nano", ["/usr/bin/nano", "--ignorercfiles"], ctl("n"), ctl("p"), ctl("x")))
    results = {}
    with tempfile.TemporaryDirectory() as d:
        path = os.path.join(d, "big.txt")
        make_file(path, LINES)
        for name, argv, down, up, quit_keys in editors:
            results[name] = measure(argv, down, up, quit_keys, path, a.keys)
    anchor = results.get("vim")
    print("key latency, %d keys (ms)     p50      p90      p99" % a.keys)
    for name, t in results.items():
        line = "%-24s %8.3f %8.3f %8.3f" % (name, percentile(t, 50) * 1e3, percentile(t, 90) * 1e3,
                                             percentile(t, 99) * 1e3)
        if anchor and name != "vim":
            line += "   /vim: p50 %.2f, p99 %.2f" % (percentile(t, 50) / percentile(anchor, 50),
                                                    percentile(t, 99) / percentile(anchor, 99))
        print(line)


if __name__ == "__main__":
    main()
