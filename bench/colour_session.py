#!/usr/bin/env python3
"""Syntax colouring on, against vim, nano and micro with theirs, on a pseudo-terminal.

    python3 bench/colour_session.py [--runs 3] [--only quarvel,vim,nano,micro] [--tasks ...]

A generated C file of 100,000 lines (comments, strings, keywords, preprocessor lines,
a comment across two lines every 100 lines; each line holds its number as six digits),
TERM=xterm-256color, 80x24, each run in a fresh directory and HOME. The anchors with
colouring on: `vim -u NONE -N -n -i NONE -c 'syntax on'`, nano with its syntax files
(a .nanorc that includes /usr/share/nano/*.nanorc), micro (its own colouring, on by
default). Tasks:

- open: from the start to the first screen (lines 1 and 20 shown); colour seen or not;
- page: 200 next-page keys, each waited for until its rows show the next lines; the
  latency of each page (p50/p90/p99), the bytes sent and the physical limit (the bytes
  of the text of the lines that became visible);
- type: 2,000 keys typed at the top of the file (lines of 59 letters), each waited for
  until it is echoed: per-key latency p50/p90/p99, bytes per key;
- big: a 1,000,000-line C file, open to the first screen and then to its last line:
  the two walls and their sum.

Nothing is asserted; the figures are printed, then Quarvel/anchor ratios of the medians.
"""

import argparse
import os
import re
import shutil
import signal
import statistics
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
import session as S  # noqa: E402  (the pty session, the screen and the key helpers)

LINES = 100000
BIG_LINES = 1000000
PAGES = 200
TYPED = 2000
WORDS = S.WORDS
NUMBER = re.compile(r"(\d{6,7})")


def c_line(i):
    """Line i of the C file: its number as six digits, in one of six shapes."""
    x = i * 2654435761 % 2**32
    w = " ".join(WORDS[(x >> k) % len(WORDS)] for k in (3, 9, 15))
    if i % 100 == 50:
        return "/* %06d %s opens a comment" % (i, w)
    if i % 100 == 51:
        return "   %06d %s and closes it */" % (i, w)
    k = i % 6
    if k == 0:
        return "/* %06d: a comment about the %s */" % (i, w)
    if k == 1:
        return "int var%06d = %d; // %s" % (i, i % 977, w)
    if k == 2:
        return "static const char *s%06d = \"%s\";" % (i, w)
    if k == 3:
        return "#define M%06d (%d + 1)" % (i, i % 131)
    if k == 4:
        return "if (var%06d > 0) { return count + %d; }" % (i, i % 17)
    return "    x%06d = call(y, \"%s\");" % (i, w)


def make_c_file(path, lines):
    with open(path, "w") as f:
        for i in range(1, lines + 1):
            f.write(c_line(i) + "\n")


class Ed:
    def __init__(self, name, argv, page, end, insert="", home_files=None):
        self.name, self.argv, self.page, self.end, self.insert = name, argv, page, end, insert
        self.home_files = home_files or {}


def editors(quarvel):
    return {
        "quarvel": Ed("quarvel", [quarvel], S.ctl("v"), S.ESC + ">"),
        "vim": Ed("vim", ["/usr/bin/vim", "-u", "NONE", "-N", "-n", "-i", "NONE", "-c", "syntax on"],
                  S.ctl("f"), "G", insert="i"),
        "nano": Ed("nano", ["/usr/bin/nano"], S.ctl("v"), S.ESC + "/",
                   home_files={".nanorc": 'include "/usr/share/nano/*.nanorc"\n'}),
        "micro": Ed("micro", ["/usr/bin/micro"], "\x1b[6~", "\x1b[1;5F"),
    }


def env_for(home):
    e = S.env_for(home)
    e["TERM"] = "xterm-256color"
    return e


def numbers(s):
    rows = {}
    for r in range(S.ROWS - 2):
        m = NUMBER.search(s.screen.row(r))
        if m:
            rows[r] = int(m.group(1))
    return rows


def shows(s, n):
    """Whether a row above the bottom one (vim's last text row is row 22) shows line n."""
    for r in range(S.ROWS - 1):
        m = NUMBER.search(s.screen.row(r))
        if m and int(m.group(1)) == n:
            return True
    return False


COLOUR_SGR = re.compile(rb"\x1b\[[0-9;]*(3[0-7]|38;5;[0-9]+|9[0-7])[;m]")


def start(ed, lines_path):
    d = tempfile.mkdtemp(prefix="qvcol")
    home = os.path.join(d, "home")
    os.mkdir(home)
    for name, text in ed.home_files.items():
        with open(os.path.join(home, name), "w") as f:
            f.write(text)
    shutil.copy(lines_path, os.path.join(d, "t.c"))
    s = S.Session(ed.argv + ["t.c"], d, env_for(home))
    return s, d


def first_screen(s):
    if not s.wait_for(lambda: shows(s, 1) and shows(s, 20), 120):
        raise S.Fail("no first screen\n" + s.dump())


def end(s, d):
    s.finish(None)
    shutil.rmtree(d, ignore_errors=True)


def task_open(ed, path, res):
    s, d = start(ed, path)
    try:
        first_screen(s)
        res["wall"] = time.monotonic() - s.t_start
        s.settle()
        res["colour"] = bool(COLOUR_SGR.search(bytes(s.out)))
    finally:
        end(s, d)


def task_page(ed, path, res):
    s, d = start(ed, path)
    try:
        first_screen(s)
        s.settle(0.3)
        shown = numbers(s)
        rows = sorted(shown)
        height = len(rows)
        visible = set(shown.values())
        prev_top = shown[rows[0]]
        mark = len(s.out)
        limit, lat = 0, []
        for _ in range(PAGES):
            def done():
                nums = numbers(s)
                if len(nums) != height:
                    return False
                vals = [nums[r] for r in sorted(nums)]
                return vals[0] > prev_top and vals == list(range(vals[0], vals[0] + height))
            t0 = time.monotonic()
            s.send(ed.page)
            if not s.wait_for(done, 30):
                raise S.Fail("page did not show\n" + s.dump())
            lat.append(time.monotonic() - t0)
            now = set(numbers(s).values())
            limit += sum(len(c_line(n).encode()) for n in now - visible)
            visible = now
            prev_top = min(now)
        s.settle()
        res["bytes"] = len(s.out) - mark
        res["limit"] = limit
        res["lat"] = lat
    finally:
        end(s, d)


def task_type(ed, path, res):
    s, d = start(ed, path)
    try:
        first_screen(s)
        s.settle(0.3)
        if ed.insert:
            s.send(ed.insert)
            s.settle()
        mark = len(s.out)
        lat = []
        n = 0
        while n < TYPED:
            for k in range(59):
                if n >= TYPED:
                    break
                ch = chr(ord("a") + (n + k) % 26)
                before = len(s.out)
                t0 = time.monotonic()
                s.send(ch)

                def echoed():
                    if len(s.out) <= before:
                        return False
                    r, c = s.screen.cursor()
                    return c > 0 and s.screen.row(r).ljust(S.COLS)[c - 1] == ch
                if not s.wait_for(echoed, 10):
                    raise S.Fail("key not echoed\n" + s.dump())
                lat.append(time.monotonic() - t0)
                n += 1
            before = len(s.out)
            t0 = time.monotonic()
            s.send(S.CR)
            if not s.wait_for(lambda: len(s.out) > before and s.screen.cursor()[1] in (0, 1, 2, 3, 4, 5, 6, 7), 10):
                raise S.Fail("return not echoed\n" + s.dump())
            lat.append(time.monotonic() - t0)
            s.settle(0.02)  # the rows below move: let them come before the next key
            n += 1
        s.settle()
        res["lat"] = lat
        res["bytes"] = (len(s.out) - mark) / len(lat)
    finally:
        end(s, d)


def task_big(ed, path, res):
    s, d = start(ed, path)
    try:
        first_screen(s)
        res["open"] = time.monotonic() - s.t_start
        s.settle(0.2)
        t0 = time.monotonic()
        s.send(ed.end)
        if not s.wait_for(lambda: shows(s, BIG_LINES), 120):
            raise S.Fail("no last line\n" + s.dump())
        res["end"] = time.monotonic() - t0
        res["wall"] = res["open"] + res["end"]
    finally:
        end(s, d)


TASKS = {"open": task_open, "page": task_page, "type": task_type, "big": task_big}


def pct(v, p):
    v = sorted(v)
    return v[min(len(v) - 1, int(round(p / 100.0 * (len(v) - 1))))]


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--quarvel", default=os.path.join(here, "..", "build", "quarvel"))
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--only", default="quarvel,vim,nano,micro")
    ap.add_argument("--tasks", default="open,page,type,big")
    a = ap.parse_args()
    eds = editors(os.path.abspath(a.quarvel))
    names = [n for n in a.only.split(",") if n in eds and os.path.exists(eds[n].argv[0])]
    tmp = tempfile.mkdtemp(prefix="qvcolsrc")
    small = os.path.join(tmp, "small.c")
    big = os.path.join(tmp, "big.c")
    make_c_file(small, LINES)
    tasks = a.tasks.split(",")
    if "big" in tasks:
        make_c_file(big, BIG_LINES)
    results = {}
    for task in tasks:
        for n in names:
            runs = []
            for _ in range(a.runs):
                res = {}
                try:
                    TASKS[task](eds[n], big if task == "big" else small, res)
                except S.Fail as e:
                    print("%s %s: FAILED %s" % (n, task, str(e)[:300]), flush=True)
                    continue
                runs.append(res)
            results[(task, n)] = runs
            if not runs:
                continue
            if task == "open":
                w = statistics.median(r["wall"] for r in runs)
                print("open  %-8s wall %7.1f ms  colour %s" % (n, w * 1e3, all(r["colour"] for r in runs)), flush=True)
            elif task == "page":
                lat = [x for r in runs for x in r["lat"]]
                b = statistics.median(r["bytes"] for r in runs)
                lim = statistics.median(r["limit"] for r in runs)
                print("page  %-8s p50 %6.2f p90 %6.2f p99 %6.2f ms  bytes %d  limit %d  bytes/limit %.3f" % (
                    n, pct(lat, 50) * 1e3, pct(lat, 90) * 1e3, pct(lat, 99) * 1e3, b, lim, b / lim), flush=True)
            elif task == "type":
                lat = [x for r in runs for x in r["lat"]]
                b = statistics.median(r["bytes"] for r in runs)
                print("type  %-8s p50 %6.2f p90 %6.2f p99 %6.2f ms  bytes/key %.2f" % (
                    n, pct(lat, 50) * 1e3, pct(lat, 90) * 1e3, pct(lat, 99) * 1e3, b), flush=True)
            elif task == "big":
                o = statistics.median(r["open"] for r in runs)
                e = statistics.median(r["end"] for r in runs)
                w = statistics.median(r["wall"] for r in runs)
                print("big   %-8s open %7.1f ms  end %7.1f ms  total %7.1f ms" % (n, o * 1e3, e * 1e3, w * 1e3),
                      flush=True)
    shutil.rmtree(tmp, ignore_errors=True)
    if "quarvel" in names:
        print("\nQuarvel/anchor (medians; p99 for latencies):")
        for task in tasks:
            q = results.get((task, "quarvel"))
            if not q:
                continue
            for n in names:
                if n == "quarvel" or not results.get((task, n)):
                    continue
                o = results[(task, n)]
                if task == "open":
                    r = statistics.median(x["wall"] for x in q) / statistics.median(x["wall"] for x in o)
                    print("  open wall / %s: %.2f" % (n, r))
                elif task in ("page", "type"):
                    ql = [x for r in q for x in r["lat"]]
                    ol = [x for r in o for x in r["lat"]]
                    line = "  %s p99 / %s: %.2f" % (task, n, pct(ql, 99) / pct(ol, 99))
                    if task == "page":
                        line += ", bytes / %s: %.2f" % (n, statistics.median(x["bytes"] for x in q) /
                                                       statistics.median(x["bytes"] for x in o))
                    print(line)
                elif task == "big":
                    r = statistics.median(x["wall"] for x in q) / statistics.median(x["wall"] for x in o)
                    print("  big open+end / %s: %.2f" % (n, r))


if __name__ == "__main__":
    main()
