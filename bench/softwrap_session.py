#!/usr/bin/env python3
"""Long lines shown on several rows: Quarvel in SWRAP mode against vim with
`wrap` (`vim -u NONE -N -n -i NONE -c 'set wrap'`), on a pseudo-terminal, 80x24.

page: a generated file of 1,000 lines of 2,000 characters each (words), paged
  forward PAGES times, each page waited for (its screen differs from the last
  and no row of it is cut: every text row is a run of whole words of the
  file); bytes sent against the physical limit, the bytes of the text rows
  that became visible on each page (rows not on the screen before).
type: a file of one 10,000-character line, the cursor put in its middle,
  TYPED letters typed one by one, each waited for at the cursor: the time from
  each key to its echo, p50, p90 and p99, and the bytes sent per key.

  bench/softwrap_session.py [--quarvel PATH] [--runs N] [--tasks page,type] [--no-install]
"""

import argparse
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import session  # noqa: E402  (the session benchmark's terminal and process handling)

PAGE_LINES = 1000
PAGE_WIDTH = 2000
TYPE_WIDTH = 10000
PAGES = 100
TYPED = 200
ROWS = session.ROWS
COLS = session.COLS

WORDS = ("the quick brown fox jumps over lazy dog river stone garden window paper "
         "lamp cloud mountain valley forest ocean meadow harbour bridge tower").split()


def long_line(i, width):
    """Line i: its number, then words that differ from line to line, width characters."""
    x = (i * 2654435761) % 2**32
    out = ["L%04d" % i]
    n = len(out[0])
    while n < width:
        x = (x * 1103515245 + 12345) % 2**31
        w = WORDS[(x >> 8) % len(WORDS)]
        out.append(w)
        n += len(w) + 1
    # The line ends in the middle of its last word.
    return " ".join(out)[:width].rstrip()


def make_files(d):
    page = os.path.join(d, "page.txt")
    with open(page, "w") as f:
        for i in range(1, PAGE_LINES + 1):
            f.write(long_line(i, PAGE_WIDTH) + "\n")
    typed = os.path.join(d, "type.txt")
    with open(typed, "w") as f:
        f.write(long_line(0, TYPE_WIDTH) + "\n")
    return page, typed


class Ed:
    def __init__(self, name, argv, setup, page, middle, quit, at_blanks=True):
        self.name, self.argv, self.setup, self.page, self.middle, self.quit = name, argv, setup, page, middle, quit
        self.at_blanks = at_blanks  # rows are broken at blanks, each checked for whole words


VIM = ["/usr/bin/vim", "-u", "NONE", "-N", "-n", "-i", "NONE"]


def eds(quarvel):
    x, m = session.ctl("x"), session.ESC
    return [
        Ed("quarvel", [quarvel], x + "Mswrap" + session.CR, session.ctl("v"),
           session.ctl("u") + "5000" + session.ctl("f"), x + session.ctl("c")),
        # vim's `wrap` alone cuts rows at the edge; with `linebreak` it breaks at blanks too.
        Ed("vim-lbr", VIM + ["-c", "set wrap linebreak"], "", session.ctl("f"), "5000|i", m + ":q!" + session.CR),
        Ed("vim", VIM + ["-c", "set wrap"], "", session.ctl("f"), "5000|i", m + ":q!" + session.CR,
           at_blanks=False),
    ]


def text_rows(s):
    return [s.screen.row(r) for r in range(ROWS - 2)]


def rows_whole(rows, words):
    """Every row is whole words of the file (the last row of a line may be
    short; vim marks a line that does not fit with "@" rows)."""
    for r in rows:
        if r == "" or r == "@":
            continue
        ws = r.split()
        for k, w in enumerate(ws):
            if w in words or (w.startswith("L") and w[1:].isdigit()):
                continue
            # Only a line's last word may be short: the line ends inside it.
            if k == len(ws) - 1 and any(full.startswith(w) for full in words):
                continue
            return False
    return True


def task_page(ed, s, res):
    words = set(WORDS)
    s.wait_for(lambda: "L0001" in s.screen.row(0), 30)
    if ed.setup:
        s.send(ed.setup)
    s.settle(0.3)
    seen = text_rows(s)
    mark = len(s.out)
    t0 = time.monotonic()
    limit = 0
    for _ in range(PAGES):
        s.send(ed.page)
        if not s.wait_for(lambda: text_rows(s) != seen, 30):
            raise session.Fail("page did not show\n" + s.dump())
        s.settle(0.05)
        now = text_rows(s)
        if ed.at_blanks and not rows_whole(now, words):
            raise session.Fail("a row is cut\n" + s.dump())
        before = set(seen)
        limit += sum(len(r) for r in now if r not in before)
        seen = now
    res["wall"] = time.monotonic() - t0
    res["bytes"] = len(s.out) - mark
    res["limit"] = limit


def task_type(ed, s, res):
    s.wait_for(lambda: "L0000" in s.screen.row(0), 30)
    if ed.setup:
        s.send(ed.setup)
        s.settle(0.3)
    s.send(ed.middle)
    s.settle(0.3)
    lat = []
    mark = len(s.out)
    for k in range(TYPED):
        ch = "abcdefghijklmnopqrstuvwxyz"[k % 26]
        r0, c0 = s.screen.cursor()
        before = len(s.out)
        t0 = time.monotonic()
        s.send(ch)

        def echoed():
            if len(s.out) <= before:
                return False
            r, c = s.screen.cursor()
            if (r, c) == (r0, c0):
                return False
            if c == 0:
                return s.screen.row(r - 1).ljust(COLS)[COLS - 1] == ch or ch in s.screen.row(r - 1)[-2:]
            return s.screen.row(r).ljust(COLS)[c - 1] == ch
        if not s.wait_for(echoed, 10):
            raise session.Fail("key %r not echoed\n%s" % (ch, s.dump()))
        lat.append(time.monotonic() - t0)
    res["bytes"] = len(s.out) - mark
    lat.sort()
    res["p50"] = lat[len(lat) // 2]
    res["p90"] = lat[int(len(lat) * 0.9)]
    res["p99"] = lat[min(len(lat) - 1, int(len(lat) * 0.99))]
    res["wall"] = sum(lat)


def run(ed, task, src, runs):
    out = []
    for _ in range(runs):
        d = tempfile.mkdtemp(prefix="qvswrap")
        try:
            target = os.path.join(d, os.path.basename(src))
            shutil.copyfile(src, target)
            s = session.Session(ed.argv + [os.path.basename(target)], d, session.env_for(d))
            res = {}
            try:
                (task_page if task == "page" else task_type)(ed, s, res)
            finally:
                s.finish(ed.quit)
            out.append(res)
        finally:
            shutil.rmtree(d, ignore_errors=True)
    return out


def med(rs, key):
    return session.stats([r[key] for r in rs])[0]


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--quarvel", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                                                      "build", "quarvel"))
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--tasks", default="page,type")
    ap.add_argument("--no-install", action="store_true")
    args = ap.parse_args()
    if not args.no_install:
        session.install_missing(["vim"])
    d = tempfile.mkdtemp(prefix="qvswrapfiles")
    try:
        page, typed = make_files(d)
        editors = eds(os.path.abspath(args.quarvel))
        tasks = args.tasks.split(",")
        if "page" in tasks:
            print("== page: %d lines of %d characters, %d pages, %d runs (medians)" %
                  (PAGE_LINES, PAGE_WIDTH, PAGES, args.runs), flush=True)
            got = {}
            for ed in editors:
                rs = run(ed, "page", page, args.runs)
                got[ed.name] = rs
                print("  %-8s wall %s  bytes %9d  limit %9d  bytes/limit %.3f" % (
                    ed.name, session.fmt_stat([r["wall"] for r in rs], 1000, "ms"), med(rs, "bytes"),
                    med(rs, "limit"), med(rs, "bytes") / max(med(rs, "limit"), 1)), flush=True)
            q, v = got["quarvel"], got["vim"]
            lb = got["vim-lbr"]
            print("  quarvel/vim-lbr bytes %.3f" % (med(q, "bytes") / max(med(lb, "bytes"), 1)), flush=True)
            print("  quarvel/vim bytes %.3f  bytes per visible byte %.3f" % (
                med(q, "bytes") / max(med(v, "bytes"), 1),
                (med(q, "bytes") / max(med(q, "limit"), 1)) / max(med(v, "bytes") / max(med(v, "limit"), 1), 1e-9)),
                flush=True)
        if "type" in tasks:
            print("== type: %d letters in the middle of a %d-character line, %d runs (medians)" %
                  (TYPED, TYPE_WIDTH, args.runs), flush=True)
            got = {}
            for ed in editors:
                rs = run(ed, "type", typed, args.runs)
                got[ed.name] = rs
                print("  %-8s p50 %.2fms  p90 %.2fms  p99 %.2fms  bytes/key %.1f" % (
                    ed.name, med(rs, "p50") * 1000, med(rs, "p90") * 1000, med(rs, "p99") * 1000,
                    med(rs, "bytes") / TYPED), flush=True)
            q, v = got["quarvel"], got["vim"]
            lb = got["vim-lbr"]
            print("  quarvel/vim-lbr p50 %.2f  p90 %.2f  p99 %.2f" % tuple(
                med(q, k) / max(med(lb, k), 1e-9) for k in ("p50", "p90", "p99")), flush=True)
            print("  quarvel/vim p50 %.2f  p90 %.2f  p99 %.2f" % tuple(
                med(q, k) / max(med(v, k), 1e-9) for k in ("p50", "p90", "p99")), flush=True)
    finally:
        shutil.rmtree(d, ignore_errors=True)


if __name__ == "__main__":
    main()
