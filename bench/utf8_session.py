#!/usr/bin/env python3
"""UTF-8 benchmark: what UTF-8 text costs Quarvel, on a pseudo-terminal.

The price of the UTF-8 mode on ASCII text ("ascii"): the session tasks of
bench/session.py (open, page, type, search, replace, save on the generated
100,000-line ASCII file) run by Quarvel in the C locale and in C.UTF-8; the
ratios C.UTF-8 / C of the medians of CPU and wall time.

Multi-byte text ("multibyte"): a generated 100,000-line file where every line holds
Latin, Greek and CJK characters (about 9.4 MB). Quarvel against vim
(`vim -u NONE`), both in C.UTF-8: open (start to first screen), page (200
next-page keys, each page checked) and search (a word found only on line
99,000). For paging also the bytes sent against the physical limit: the
UTF-8 bytes of the text of the lines that became visible.

vim is installed from Debian when it is missing (unless --no-install).

  bench/utf8_session.py [--quarvel PATH] [--runs N] [--only ascii,multibyte] [--no-install]
"""

import argparse
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import session  # noqa: E402  (the session benchmark's terminal, editors and tasks)

MB_FIND = "\u03b6\u03ad\u03c6\u03c5\u03c1\u03bf\u03c2" "99000"   # "ζέφυρος99000", Greek


_base_env_for = session.env_for
_base_feed = session.Screen.feed


def feed_whole_characters(self, data):
    """libvterm takes no UTF-8 sequence split over two writes, and a read from
    the pty may end inside one: the bytes of an unfinished character wait."""
    data = getattr(self, "held", b"") + bytes(data)
    keep = 0
    for back in range(1, min(4, len(data)) + 1):
        b = data[-back]
        if b & 0xC0 == 0x80:
            continue
        want = 4 if b >= 0xF0 else 3 if b >= 0xE0 else 2 if b >= 0xC0 else 1
        if want > back:
            keep = back
        break
    self.held = data[len(data) - keep:] if keep else b""
    return _base_feed(self, data[:len(data) - keep])


session.Screen.feed = feed_whole_characters


def env_in(locale):
    """The session benchmark's environment with LANG and LC_ALL set to locale."""
    def env_for(home):
        env = dict(_base_env_for(home))
        env["LANG"] = env["LC_ALL"] = locale
        return env
    return env_for


# ---- the multi-byte file -----------------------------------------------------

MB_WORDS = ("Gr\u00fc\u00dfe stra\u00dfe caf\u00e9 na\u00efve \u00e9t\u00e9 \u00e5ngstr\u00f6m "
            "\u03b1\u03bb\u03c6\u03b1 \u03b2\u03ae\u03c4\u03b1 \u03bb\u03cc\u03b3\u03bf\u03c2 "
            "\u03b8\u03ac\u03bb\u03b1\u03c3\u03c3\u03b1 \u03bd\u03b5\u03c1\u03cc "
            "\u65e5\u672c\u8a9e \u4e2d\u6587 \u6f22\u5b57 \u6771\u4eac \u6587\u5b57\u5217").split()


def mb_line(i):
    """Line i: its number, then words of all three scripts (at least one of each),
    different from line to line; MB_FIND only on line 99,000."""
    x = i * 2654435761 % 2**32
    words = [MB_WORDS[x % 6], MB_WORDS[6 + x % 5], MB_WORDS[11 + x % 5]]
    while len(" ".join(words)) < 24 + x % 10:
        x = (x * 1103515245 + 12345) % 2**31
        words.append(MB_WORDS[(x >> 8) % len(MB_WORDS)])
    if i == 99000:
        words.append(MB_FIND)
    return "%06d %s" % (i, " ".join(words))


def make_mb_file(path, lines):
    with open(path, "w", encoding="utf-8") as f:
        for i in range(1, lines + 1):
            f.write(mb_line(i) + "\n")


def task_page_mb(ed, s, src, res):
    """As session.task_page, each row checked whole, the limit in UTF-8 bytes."""
    session.page_through(ed, s, res, mb_line, whole_rows=True)


def task_search_mb(ed, s, src, res):
    session.first_screen(s)
    s.settle()
    mark = len(s.out)
    t0 = time.monotonic()
    s.send(ed.search_mb)
    if not s.wait_for(lambda: s.has(MB_FIND, range(session.ROWS - 2)), 60):
        raise session.Fail("found line never showed\n" + s.dump())
    res["wall"] = time.monotonic() - t0
    res["bytes"] = len(s.out) - mark


def med(rs, key):
    return session.stats([r[key] for r in rs])[0]


def run(ed, task, master, runs, locale):
    session.env_for = env_in(locale)
    rs = []
    for _ in range(runs):
        rs.append(session.run_task(ed, task, master))
    return rs


def show(name, task, rs):
    line = "  %-18s wall %s  cpu %s  rss %s  bytes %s" % (
        name, session.fmt_stat([r["wall"] for r in rs], 1000, "ms"),
        session.fmt_stat([r["cpu"] for r in rs], 1000, "ms"),
        session.fmt_stat([r["rss"] for r in rs], 1 / 1024, "MB"),
        session.fmt_stat([r["bytes"] for r in rs], 1, ""))
    if "limit" in rs[0]:
        line += "  limit %d (bytes/limit %.3f)" % (rs[0]["limit"], med(rs, "bytes") / rs[0]["limit"])
    print(line, flush=True)


def ascii_comparison(q, runs, d):
    print("\n== ascii: ASCII file, Quarvel in C against C.UTF-8 (ratios C.UTF-8 / C)", flush=True)
    master = os.path.join(d, "ascii.txt")
    session.make_file(master, session.LINES)
    for task in ("open", "page", "type", "search", "replace", "save"):
        # The two locales take turns, so that a change of load hits both alike.
        c, u = [], []
        for _ in range(runs):
            c += run(q, task, master, 1, "C")
            u += run(q, task, master, 1, "C.UTF-8")
        show("C " + task, task, c)
        show("C.UTF-8 " + task, task, u)
        low = lambda rs, k: min(r[k] for r in rs)
        print("  ratio %-8s cpu %.3f (fastest runs %.3f)  wall %.3f (fastest %.3f)  bytes %.3f" % (
            task, med(u, "cpu") / max(med(c, "cpu"), 1e-9), low(u, "cpu") / max(low(c, "cpu"), 1e-9),
            med(u, "wall") / max(med(c, "wall"), 1e-9), low(u, "wall") / max(low(c, "wall"), 1e-9),
            med(u, "bytes") / max(med(c, "bytes"), 1e-9)), flush=True)


def multibyte_comparison(q, vim, runs, d):
    print("\n== multibyte: multi-byte file (Latin, Greek, CJK on every line), C.UTF-8, Quarvel against vim",
          flush=True)
    master = os.path.join(d, "mb.txt")
    make_mb_file(master, session.LINES)
    print("  %d lines, %d bytes" % (session.LINES, os.path.getsize(master)), flush=True)
    session.TASKS["page_mb"] = task_page_mb
    session.TASKS["search_mb"] = task_search_mb
    q.search_mb = session.ctl("s") + MB_FIND + session.ESC
    vim.search_mb = "/" + MB_FIND + session.CR
    for task, name in (("open", "open"), ("page_mb", "page"), ("search_mb", "search")):
        a = run(q, task, master, runs, "C.UTF-8")
        b = run(vim, task, master, runs, "C.UTF-8")
        show("quarvel " + name, task, a)
        show("vim " + name, task, b)
        print("  quarvel/vim %-7s wall %.2f  cpu %.2f" % (
            name, med(a, "wall") / max(med(b, "wall"), 1e-9), med(a, "cpu") / max(med(b, "cpu"), 1e-9)),
            flush=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--quarvel", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                                                      "build", "quarvel"))
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--only", default="ascii,multibyte")
    ap.add_argument("--no-install", action="store_true")
    args = ap.parse_args()
    eds = {e.name: e for e in session.editors(os.path.abspath(args.quarvel))}
    parts = args.only.split(",")
    if "multibyte" in parts and not args.no_install:
        session.install_missing(["vim"])
    import tempfile
    import shutil
    d = tempfile.mkdtemp(prefix="qvutf8bench")
    try:
        if "ascii" in parts:
            ascii_comparison(eds["quarvel"], args.runs, d)
        if "multibyte" in parts:
            multibyte_comparison(eds["quarvel"], eds["vim"], args.runs, d)
    finally:
        shutil.rmtree(d, ignore_errors=True)


if __name__ == "__main__":
    main()
