#!/usr/bin/env python3
"""Keys benchmark: a bracketed paste and a burst of arrow keys, Quarvel against
vim and nano on a pseudo-terminal (TERM=xterm, 80x24), rendered by libvterm as
in bench/session.py, whose terminal and session code this uses.

  paste   1 MB of text (20,000 lines) sent as one bracketed paste into an empty
          file: the time from the first byte sent to the screen showing the
          last line, and the bytes the editor wrote meanwhile; then the file is
          saved (not timed) and checked byte for byte.
  burst   2,000 Down arrows written in one burst on a 100,000-line file: the
          time from the first byte to the final screen (the cursor on line
          2,001), and the bytes written.

Five runs each; medians with min and max, and the ratios Quarvel/anchor. vim
(`vim -u NONE -N -n -i NONE`) and nano (`nano --ignorercfiles`) are installed
from Debian when missing, unless --no-install is given.

  bench/keys.py [--quarvel PATH] [--runs N] [--only quarvel,vim,nano] [--tasks paste,burst] [--no-install]
"""

import argparse
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import session  # noqa: E402  (the pty session, the screen and the generated file)

from session import CR, ESC, ROWS, Fail, Session, ctl, env_for, install_missing, line_text, make_file, stats  # noqa: E402

PASTE_LINES = 20000
DOWNS = 2000
BIG_LINES = 100000


class Editor:
    def __init__(self, name, argv, quit, save, saved, before_save=""):
        self.name, self.argv = name, argv
        self.quit = quit                # leaves a saved buffer
        self.save = save                # saves the buffer
        self.saved = saved              # message shown once saved
        self.before_save = before_save  # keys that end inserting first


def editors(quarvel):
    return [
        Editor("quarvel", [quarvel], ctl("x") + ctl("c"), ctl("x") + ctl("s"), "(Wrote %d lines)" % PASTE_LINES),
        Editor("vim", ["/usr/bin/vim", "-u", "NONE", "-N", "-n", "-i", "NONE"], ":q" + CR, ":w" + CR, "written",
               before_save=ESC),
        Editor("nano", ["/usr/bin/nano", "--ignorercfiles"], ctl("x"), ctl("o") + CR, "Wrote %d lines" % PASTE_LINES),
    ]


def paste_text():
    """20,000 lines of 51 bytes: 1,020,000 bytes. Indented like code, with tabs."""
    out = []
    for i in range(1, PASTE_LINES + 1):
        indent = " " * (4 * (i % 4)) + ("\t" if i % 9 == 0 else "")
        out.append(indent + line_text(i)[:50 - len(indent)] + "\n")
    return "".join(out)


def send_all(s, data):
    """Writes data to the pty while reading what the editor writes, so that
    neither side blocks the other."""
    if isinstance(data, str):
        data = data.encode()
    os.set_blocking(s.fd, False)
    try:
        done = 0
        while done < len(data):
            r, w, _ = select.select([s.fd], [s.fd], [], 10)
            if r and not s.pump(0):
                raise Fail("editor went away")
            if w:
                try:
                    done += os.write(s.fd, data[done:done + 65536])
                except BlockingIOError:
                    pass
            if not r and not w:
                raise Fail("pty blocked")
    finally:
        os.set_blocking(s.fd, True)


def cursor_keys_application(out):
    """Whether the editor has put the terminal in application cursor mode
    (DECCKM), in which xterm sends ESC O B for Down instead of ESC [ B."""
    on, off = out.rfind(b"\x1b[?1h"), out.rfind(b"\x1b[?1l")
    return on > off


def task_paste(ed, d, res):
    target = os.path.join(d, "paste.txt")
    s = Session(ed.argv + ["paste.txt"], d, env_for(d))
    try:
        if not s.wait_for(lambda: len(s.out) > 0, 30):
            raise Fail("no screen")
        s.settle(0.3)
        if b"\x1b[?2004h" not in s.out:
            raise Fail("bracketed paste was not turned on")
        text = paste_text()
        last = text.rstrip("\n").split("\n")[-1].strip()
        mark = len(s.out)
        t0 = time.monotonic()
        send_all(s, "\x1b[200~" + text + "\x1b[201~")
        if not s.wait_for(lambda: s.has(last, range(ROWS - 2)), 120):
            raise Fail("last line never showed\n" + s.dump())
        res["wall"] = time.monotonic() - t0
        res["bytes"] = len(s.out) - mark
        s.settle(0.3)
        s.send(ed.before_save + ed.save)
        if not s.wait_for(lambda: s.has(ed.saved, range(ROWS - 3, ROWS)), 60):
            raise Fail("no saved message\n" + s.dump())
        with open(target) as f:
            got = f.read()
        # An editor whose empty buffer is one empty line keeps it after the text.
        if got != text and got != text + "\n":
            raise Fail("saved file differs (%d bytes, want %d)" % (len(got), len(text)))
        s.finish(ed.quit)
    finally:
        if s.rusage is None:
            s.finish()
    res["cpu"] = s.rusage.ru_utime + s.rusage.ru_stime


def task_burst(ed, d, res, master):
    target = os.path.join(d, "big.txt")
    shutil.copyfile(master, target)
    s = Session(ed.argv + ["big.txt"], d, env_for(d))
    try:
        if not s.wait_for(lambda: s.has("000001 ") and s.has("000020 "), 60):
            raise Fail("no first screen\n" + s.dump())
        s.settle(0.3)
        down = b"\x1bOB" if cursor_keys_application(s.out) else b"\x1b[B"
        want = "%06d " % (DOWNS + 1)

        def at_target():
            r, _ = s.screen.cursor()
            return s.screen.row(r).startswith(want)

        mark = len(s.out)
        t0 = time.monotonic()
        send_all(s, down * DOWNS)
        if not s.wait_for(at_target, 60):
            raise Fail("cursor not on line %d\n%s" % (DOWNS + 1, s.dump()))
        res["wall"] = time.monotonic() - t0
        res["bytes"] = len(s.out) - mark
        s.settle(0.2)
        if not at_target():
            raise Fail("moved past line %d\n%s" % (DOWNS + 1, s.dump()))
        s.finish(ed.quit if ed.name != "vim" else ESC + ":q!" + CR)
    finally:
        if s.rusage is None:
            s.finish()
    res["cpu"] = s.rusage.ru_utime + s.rusage.ru_stime


def fmt(values, scale, unit):
    med, lo, hi = stats(values)
    return "%9.1f%s [%0.1f-%0.1f]" % (med * scale, unit, lo * scale, hi * scale)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--quarvel", default=os.path.join(here, "..", "build", "quarvel"))
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--only", default="quarvel,vim,nano")
    ap.add_argument("--tasks", default="paste,burst")
    ap.add_argument("--no-install", action="store_true")
    a = ap.parse_args()
    names = a.only.split(",")
    if not a.no_install:
        install_missing(names)
    eds = [e for e in editors(os.path.abspath(a.quarvel)) if e.name in names and os.path.exists(e.argv[0])]
    print("%s; %d cpus" % (time.strftime("%Y-%m-%d %H:%M"), os.cpu_count()))
    for e in eds:
        if e.name != "quarvel":
            v = subprocess.run(e.argv[:1] + ["--version"], capture_output=True, text=True).stdout.split("\n")[0]
            print("  %s: %s" % (e.name, v))
    md = tempfile.mkdtemp(prefix="qvkeys")
    try:
        master = os.path.join(md, "big.txt")
        make_file(master, BIG_LINES)
        print("paste: %d lines, %d bytes; burst: %d Down arrows on %d lines; %d runs each; medians [min-max]" % (
            PASTE_LINES, len(paste_text()), DOWNS, BIG_LINES, a.runs))
        for task in a.tasks.split(","):
            print("\n== %s" % task, flush=True)
            results = {}
            for ed in eds:
                rs = []
                for _ in range(a.runs):
                    d = tempfile.mkdtemp(prefix="qvkeysrun")
                    res = {}
                    try:
                        if task == "paste":
                            task_paste(ed, d, res)
                        else:
                            task_burst(ed, d, res, master)
                        rs.append(res)
                    except Fail as e:
                        print("  %s %s FAILED: %s" % (ed.name, task, e), flush=True)
                        break
                    finally:
                        shutil.rmtree(d, ignore_errors=True)
                if len(rs) != a.runs:
                    continue
                results[ed.name] = rs
                print("  %-8s wall %s  cpu %s  bytes %s" % (
                    ed.name, fmt([r["wall"] for r in rs], 1000, "ms"), fmt([r["cpu"] for r in rs], 1000, "ms"),
                    fmt([r["bytes"] for r in rs], 1, "")), flush=True)
            q = results.get("quarvel")
            for name, rs in results.items():
                if name == "quarvel" or not q:
                    continue
                ratio = lambda k: stats([r[k] for r in q])[0] / max(stats([r[k] for r in rs])[0], 1e-9)
                print("  quarvel/%-6s wall %.2f  cpu %.2f  bytes %.2f" % (name, ratio("wall"), ratio("cpu"), ratio("bytes")),
                      flush=True)
    finally:
        shutil.rmtree(md, ignore_errors=True)


if __name__ == "__main__":
    main()
