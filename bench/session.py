#!/usr/bin/env python3
"""Session benchmark: Quarvel against vim, nano and emacs on a pseudo-terminal.

Every editor runs the same six tasks on a generated 100,000-line file (about
6.3 MB), each run in a fresh directory on its own pty (TERM=xterm, 80x24), its
output rendered by libvterm (through ctypes) so the script sees what a user
sees and can check that the work was really done:

  open     start on the file, wait for the first screen, quit
  page     200 next-page keys, each page waited for in full
  type     5,000 characters typed one by one into a new file
  search   a word that stands only on line 99,000
  replace  a word that occurs 50,000 times (the count is checked)
  save     change one character and save (the bytes on disk are checked)
  end      go to the end of the buffer (M->, vim G, nano M-/, emacs M->): the
           last line on the screen (not in the default set of tasks)

--lines N and --find-line K change the file (N lines, the search word on line
K); the large-file run of issue 18 is

  bench/session.py --only quarvel,vim --lines 1000000 --find-line 1000000 \
                   --tasks open,end,search,save --no-growth

For each task: wall time (open: start to first screen; the others: first key
of the task to the checked result), CPU time and peak RSS of the whole process
(CPU from wait4, peak RSS as VmHWM), bytes written to the terminal during the task, and for paging the
physical limit: the bytes of the text that becomes visible.  Five runs each;
medians with min and max, and the ratios Quarvel/anchor.

A second part measures growth in Quarvel alone: open and search on 25,000-,
50,000- and 100,000-line files (ratio per doubling; linear is 2.0), and the
cost per typed key at the end of a 100,000-line buffer against a 10-line one.

  bench/session.py [--quarvel PATH] [--runs N] [--only quarvel,vim,...]
                   [--tasks open,page,...] [--no-growth] [--no-install]
"""

import argparse
import ctypes
import fcntl
import os
import pty
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time

ROWS, COLS = 24, 80
LINES = 100000               # --lines
FIND_LINE = 99000            # --find-line: the only line that holds FIND_WORD
FIND_WORD = "zebra99000"
OLD_WORD, NEW_WORD = "alpha", "omega"
PAGES = 200
TYPED = 5000


# ---- the terminal: libvterm through ctypes ---------------------------------

class VTermPos(ctypes.Structure):
    _fields_ = [("row", ctypes.c_int), ("col", ctypes.c_int)]


class VTermRect(ctypes.Structure):
    _fields_ = [("start_row", ctypes.c_int), ("end_row", ctypes.c_int),
                ("start_col", ctypes.c_int), ("end_col", ctypes.c_int)]


_vt = ctypes.CDLL("libvterm.so.0")
_vt.vterm_new.restype = ctypes.c_void_p
_vt.vterm_new.argtypes = [ctypes.c_int, ctypes.c_int]
_vt.vterm_free.argtypes = [ctypes.c_void_p]
_vt.vterm_set_utf8.argtypes = [ctypes.c_void_p, ctypes.c_int]
_vt.vterm_obtain_screen.restype = ctypes.c_void_p
_vt.vterm_obtain_screen.argtypes = [ctypes.c_void_p]
_vt.vterm_obtain_state.restype = ctypes.c_void_p
_vt.vterm_obtain_state.argtypes = [ctypes.c_void_p]
_vt.vterm_screen_enable_altscreen.argtypes = [ctypes.c_void_p, ctypes.c_int]
_vt.vterm_screen_reset.argtypes = [ctypes.c_void_p, ctypes.c_int]
_vt.vterm_input_write.restype = ctypes.c_size_t
_vt.vterm_input_write.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_size_t]
_vt.vterm_output_read.restype = ctypes.c_size_t
_vt.vterm_output_read.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_size_t]
_vt.vterm_screen_get_text.restype = ctypes.c_size_t
_vt.vterm_screen_get_text.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_size_t, VTermRect]
_vt.vterm_state_get_cursorpos.argtypes = [ctypes.c_void_p, ctypes.POINTER(VTermPos)]


class Screen:
    def __init__(self, rows=ROWS, cols=COLS):
        self.rows, self.cols = rows, cols
        self.vt = _vt.vterm_new(rows, cols)
        _vt.vterm_set_utf8(self.vt, 1)
        self.screen = _vt.vterm_obtain_screen(self.vt)
        self.state = _vt.vterm_obtain_state(self.vt)
        _vt.vterm_screen_enable_altscreen(self.screen, 1)
        _vt.vterm_screen_reset(self.screen, 1)
        self.buf = ctypes.create_string_buffer(4 * cols + 16)

    def close(self):
        _vt.vterm_free(self.vt)

    def feed(self, data):
        _vt.vterm_input_write(self.vt, data, len(data))
        reply = ctypes.create_string_buffer(4096)
        n = _vt.vterm_output_read(self.vt, reply, 4096)
        return reply.raw[:n]

    def row(self, r):
        n = _vt.vterm_screen_get_text(self.screen, self.buf, len(self.buf), VTermRect(r, r + 1, 0, self.cols))
        return self.buf.raw[:n].decode("utf-8", "replace").rstrip()

    def text(self):
        return [self.row(r) for r in range(self.rows)]

    def cursor(self):
        p = VTermPos()
        _vt.vterm_state_get_cursorpos(self.state, ctypes.byref(p))
        return p.row, p.col


# ---- one editor process on a pty -------------------------------------------

class Session:
    def __init__(self, argv, cwd, env):
        self.screen = Screen()
        self.out = bytearray()
        self.rusage = None
        self.status = None
        self.hwm = 0
        self.t_exit = None
        self.t_start = time.monotonic()
        pid, fd = pty.fork()
        if pid == 0:
            try:
                fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLS, 0, 0))
                os.chdir(cwd)
                os.execve(argv[0], argv, env)
            finally:
                os._exit(127)
        self.pid, self.fd = pid, fd

    def pump(self, timeout):
        """Reads what the program wrote within timeout seconds, and whatever
        follows at once (so that the screen is looked at between bursts of
        output, not after every write); False on end of output."""
        while True:
            r, _, _ = select.select([self.fd], [], [], timeout)
            if not r:
                return True
            try:
                data = os.read(self.fd, 65536)
            except OSError:
                return False
            if not data:
                return False
            self.out += data
            reply = self.screen.feed(data)
            if reply:
                os.write(self.fd, reply)
            timeout = 0

    def wait_for(self, pred, timeout=60.0):
        end = time.monotonic() + timeout
        while not pred():
            left = end - time.monotonic()
            if left <= 0 or not self.pump(min(left, 0.5)):
                return pred()
        return True

    def settle(self, quiet=0.2, timeout=10.0):
        """Waits until nothing arrives for quiet seconds."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            r, _, _ = select.select([self.fd], [], [], quiet)
            if not r:
                return
            if not self.pump(0):
                return

    def send(self, data):
        if isinstance(data, str):
            data = data.encode()
        os.write(self.fd, data)

    def has(self, word, rows=None):
        rows = range(ROWS) if rows is None else rows
        return any(word in self.screen.row(r) for r in rows)

    def peak_rss(self):
        """Peak resident set of the program in KiB (VmHWM: since its exec; the
        rusage figure would include the forked Python image)."""
        try:
            with open("/proc/%d/status" % self.pid) as f:
                for line in f:
                    if line.startswith("VmHWM:"):
                        self.hwm = int(line.split()[1])
        except OSError:
            pass
        return self.hwm

    def finish(self, quit_keys=None, timeout=10.0):
        """Quits with quit_keys (or kills) and collects the exit status and rusage."""
        self.peak_rss()
        if quit_keys:
            self.send(quit_keys)
            end = time.monotonic() + timeout
            while time.monotonic() < end:
                pid, status, ru = os.wait4(self.pid, os.WNOHANG)
                if pid:
                    self.status, self.rusage = status, ru
                    self.t_exit = time.monotonic()
                    break
                if not self.pump(0.05):
                    # End of output: the program is gone or going; wait for it.
                    _, self.status, self.rusage = os.wait4(self.pid, 0)
                    self.t_exit = time.monotonic()
                    break
        if self.rusage is None:
            os.kill(self.pid, signal.SIGKILL)
            _, self.status, self.rusage = os.wait4(self.pid, 0)
        os.close(self.fd)
        self.screen.close()

    def dump(self):
        return "\n".join("%2d|%s" % (r, line) for r, line in enumerate(self.screen.text()))


# ---- the editors -----------------------------------------------------------

ESC, CR = "\x1b", "\r"


def ctl(c):
    return chr(ord(c.upper()) - 64)


class Editor:
    def __init__(self, name, argv, quit, page, search, replace, replaced, save, saved, change="x", insert="",
                 end=""):
        self.name, self.argv = name, argv
        self.end = end              # keys that go to the end of the buffer
        self.insert = insert        # keys that start inserting text
        self.change = change        # keys that insert "x" at the top of the file
        self.quit = quit            # keys that leave an unchanged buffer
        self.page = page            # next page
        self.search = search        # keys that search for FIND_WORD
        self.replace = replace      # keys that replace OLD_WORD by NEW_WORD everywhere
        self.replaced = replaced    # message that shows the count of 50000
        self.save = save            # keys that save
        self.saved = saved          # message shown once saved


def editors(quarvel):
    return [
        Editor("quarvel", [quarvel], ctl("x") + ctl("c"), ctl("v"),
               ctl("s") + FIND_WORD + ESC,
               ESC + "R" + OLD_WORD + ESC + NEW_WORD + ESC, "%d substitutions" % (LINES // 2),
               ctl("x") + ctl("s"), "(Wrote %d lines)" % LINES, end=ESC + ">"),
        Editor("vim", ["/usr/bin/vim", "-u", "NONE", "-N", "-n", "-i", "NONE"], ":q" + CR, ctl("f"),
               "/" + FIND_WORD + CR,
               ":%s/" + OLD_WORD + "/" + NEW_WORD + "/g" + CR, "%d substitutions" % (LINES // 2),
               ESC + ":w" + CR, "written", change="ix", insert="i", end="G"),
        Editor("nano", ["/usr/bin/nano", "--ignorercfiles"], ctl("x"), ctl("v"),
               ctl("w") + FIND_WORD + CR,
               ctl("\\") + OLD_WORD + CR + NEW_WORD + CR + "A", "Replaced %d occurrences" % (LINES // 2),
               ctl("o") + CR, "Wrote %d lines" % LINES, end=ESC + "/"),
        Editor("emacs", ["/usr/bin/emacs", "-nw", "-Q", "--eval", "(setq large-file-warning-threshold nil)"], ctl("x") + ctl("c"), ctl("v"),
               ctl("s") + FIND_WORD + CR,
               ESC + "%" + OLD_WORD + CR + NEW_WORD + CR + "!", "Replaced %d occurrences" % (LINES // 2),
               ctl("x") + ctl("s"), "Wrote ", end=ESC + ">"),
    ]


PACKAGES = {"vim": "vim", "nano": "nano", "emacs": "emacs-nox", "stress-ng": "stress-ng"}


def install_missing(names):
    missing = [PACKAGES[n] for n in names if n in PACKAGES and not os.path.exists("/usr/bin/" + n)]
    if not missing:
        return
    print("installing from Debian: " + " ".join(missing), flush=True)
    sudo = [] if os.geteuid() == 0 else ["sudo"]
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    subprocess.run(sudo + ["apt-get", "update", "-qq"], env=env)
    subprocess.run(sudo + ["apt-get", "install", "-y", "-qq"] + missing, env=env)


# ---- the generated file ----------------------------------------------------

WORDS = ("the quick brown fox jumps over lazy dog river stone garden window paper "
         "light music table green yellow silver market planet voice number simple "
         "winter summer city bridge forest letter mirror ocean").split()


def line_text(i):
    """Line i of the generated file: its number, then words that differ from line
    to line (so an editor cannot page by rewriting a few characters of each row),
    then OLD_WORD on even lines; FIND_WORD only on line 99,000."""
    words, x = [], i * 2654435761 % 2**32
    while sum(len(w) + 1 for w in words) < 36 + x % 12:
        x = (x * 1103515245 + 12345) % 2**31
        words.append(WORDS[(x >> 8) % len(WORDS)])
    tail = OLD_WORD if i % 2 == 0 else "other"
    if i == FIND_LINE:
        tail = FIND_WORD + " " + tail
    return "%06d %s, %s line" % (i, " ".join(words), tail)


def make_file(path, lines):
    with open(path, "w") as f:
        for i in range(1, lines + 1):
            f.write(line_text(i) + "\n")


def env_for(home):
    return {"TERM": "xterm", "HOME": home, "PATH": "/usr/bin:/bin", "LANG": "C.UTF-8",
            "LC_ALL": "C.UTF-8", "SHELL": "/bin/sh", "USER": os.environ.get("USER", "root")}


# ---- the tasks -------------------------------------------------------------

class Fail(Exception):
    pass


def numbered_rows(s):
    """The line numbers shown at the start of the text rows, by row."""
    rows = {}
    for r in range(ROWS):
        t = s.screen.row(r)
        if len(t) >= 7 and t[:6].isdigit() and t[6] == " ":
            rows[r] = int(t[:6])
    return rows


def first_screen(s):
    if not s.wait_for(lambda: s.has("000001 ") and s.has("000020 "), 60):
        raise Fail("no first screen\n" + s.dump())


def task_open(ed, s, src, res):
    first_screen(s)
    res["wall"] = time.monotonic() - s.t_start
    res["bytes"] = len(s.out)
    s.finish(ed.quit)
    if s.status is None or not os.WIFEXITED(s.status):
        raise Fail("did not quit")


def page_through(ed, s, res, text_of, whole_rows=False):
    """Pages PAGES times, waiting for each page in full; res gets the wall time, the terminal
    bytes and the physical limit (the UTF-8 bytes of the text that became visible). text_of(n) is
    the text of line n; with whole_rows every row must show it, not only its number."""
    first_screen(s)
    s.settle()
    shown = numbered_rows(s)
    text_rows = sorted(shown)
    height = len(text_rows)
    mark = len(s.out)
    t0 = time.monotonic()
    visible = set(shown.values())
    limit = 0
    prev_top = shown[text_rows[0]]

    def page_done():
        nums = numbered_rows(s)
        if len(nums) != height or sorted(nums) != text_rows:
            return False
        vals = [nums[r] for r in text_rows]
        if not (vals[0] > prev_top and vals == list(range(vals[0], vals[0] + height))):
            return False
        return not whole_rows or all(s.screen.row(r) == text_of(nums[r]) for r in text_rows)

    for _ in range(PAGES):
        s.send(ed.page)
        if not s.wait_for(page_done, 30):
            raise Fail("page did not show\n" + s.dump())
        now = set(numbered_rows(s).values())
        limit += sum(len(text_of(n).encode()) for n in now - visible)
        visible = now
        prev_top = min(now)
    res["wall"] = time.monotonic() - t0
    res["bytes"] = len(s.out) - mark
    res["limit"] = limit
    res["top"] = prev_top


def task_page(ed, s, src, res):
    page_through(ed, s, res, line_text)


def typed_text():
    text, n = [], 0
    while n < TYPED:
        line = "".join(chr(ord("a") + (n + k) % 26) for k in range(min(49, TYPED - n - 1)))
        text.append(line + "\n")
        n += len(line) + 1
    return "".join(text)[:TYPED]


def type_keys(s, text):
    """Types text one key at a time, waiting for each key's echo."""
    for ch in text:
        before = len(s.out)
        s.send(CR if ch == "\n" else ch)
        if ch == "\n":
            ok = s.wait_for(lambda: len(s.out) > before and s.screen.cursor()[1] == 0, 10)
        else:
            def echoed():
                if len(s.out) <= before:
                    return False
                r, c = s.screen.cursor()
                return c > 0 and s.screen.row(r).ljust(COLS)[c - 1] == ch
            ok = s.wait_for(echoed, 10)
        if not ok:
            raise Fail("key %r not echoed\n%s" % (ch, s.dump()))


def task_type(ed, s, src, res):
    if not s.wait_for(lambda: len(s.out) > 0, 30):
        raise Fail("no screen")
    s.settle(0.3)
    if ed.insert:
        s.send(ed.insert)
        s.settle(0.3)
    text = typed_text()
    mark = len(s.out)
    t0 = time.monotonic()
    type_keys(s, text)
    res["wall"] = time.monotonic() - t0
    res["bytes"] = len(s.out) - mark
    res["keys"] = len(text)
    last = text.rstrip("\n").split("\n")[-1]
    if not s.has(last):
        raise Fail("typed text not on screen\n" + s.dump())


def task_search(ed, s, src, res):
    first_screen(s)
    s.settle()
    mark = len(s.out)
    t0 = time.monotonic()
    s.send(ed.search)
    # Any text row: vim shows a found last line on row 22, Quarvel's mode line is there.
    if not s.wait_for(lambda: s.has(FIND_WORD, range(ROWS - 1)), 60):
        raise Fail("found line never showed\n" + s.dump())
    res["wall"] = time.monotonic() - t0
    res["bytes"] = len(s.out) - mark


def task_replace(ed, s, src, res):
    first_screen(s)
    s.settle()
    mark = len(s.out)
    t0 = time.monotonic()
    s.send(ed.replace)
    if not s.wait_for(lambda: s.has(ed.replaced, range(ROWS - 3, ROWS)), 120):
        raise Fail("no count of 50000\n" + s.dump())
    res["wall"] = time.monotonic() - t0
    res["bytes"] = len(s.out) - mark


def task_save(ed, s, src, res):
    first_screen(s)
    s.settle()
    s.send(ed.change)
    if not s.wait_for(lambda: s.has("x000001 "), 10):
        raise Fail("change not shown\n" + s.dump())
    s.settle()
    mark = len(s.out)
    t0 = time.monotonic()
    s.send(ed.save)
    if not s.wait_for(lambda: s.has(ed.saved, range(ROWS - 3, ROWS)), 60):
        raise Fail("no saved message\n" + s.dump())
    res["wall"] = time.monotonic() - t0
    res["bytes"] = len(s.out) - mark
    with open(src, "rb") as f:
        data = f.read()
    want = b"x" + b"".join((line_text(i) + "\n").encode() for i in range(1, LINES + 1))
    if data != want:
        raise Fail("saved file differs (%d bytes, want %d)" % (len(data), len(want)))


def task_end(ed, s, src, res):
    first_screen(s)
    s.settle()
    mark = len(s.out)
    t0 = time.monotonic()
    s.send(ed.end)
    last = "%06d " % LINES
    if not s.wait_for(lambda: s.has(last, range(ROWS - 1)), 60):
        raise Fail("last line never showed\n" + s.dump())
    res["wall"] = time.monotonic() - t0
    res["bytes"] = len(s.out) - mark


TASKS = {"open": task_open, "page": task_page, "type": task_type,
         "search": task_search, "replace": task_replace, "save": task_save, "end": task_end}
DEFAULT_TASKS = "open,page,type,search,replace,save"


def run_task(ed, task, master, lines_file=True):
    d = tempfile.mkdtemp(prefix="qvsession")
    try:
        if task == "type":
            target = os.path.join(d, "new.txt")
        else:
            target = os.path.join(d, "big.txt")
            shutil.copyfile(master, target)
        s = Session(ed.argv + [os.path.basename(target)], d, env_for(d))
        res = {}
        try:
            TASKS[task](ed, s, target, res)
        finally:
            if s.rusage is None:
                s.finish()
        ru = s.rusage
        res["cpu"] = ru.ru_utime + ru.ru_stime
        res["rss"] = s.hwm
        return res
    finally:
        shutil.rmtree(d, ignore_errors=True)


# ---- whole sessions: from the start to the exit, no pause between keys ------

def whole_session(ed, task, master):
    """One session of task (open, end, search or save) from the editor's start to
    its exit: each key as soon as the screen shows the one before it done."""
    d = tempfile.mkdtemp(prefix="qvwhole")
    try:
        target = os.path.join(d, "big.txt")
        shutil.copyfile(master, target)
        s = Session(ed.argv + [os.path.basename(target)], d, env_for(d))
        try:
            first_screen(s)
            if task == "end":
                s.send(ed.end)
                last = "%06d " % LINES
                if not s.wait_for(lambda: s.has(last, range(ROWS - 1)), 60):
                    raise Fail("last line never showed\n" + s.dump())
            elif task == "search":
                s.send(ed.search)
                if not s.wait_for(lambda: s.has(FIND_WORD, range(ROWS - 1)), 60):
                    raise Fail("found line never showed\n" + s.dump())
            elif task == "save":
                s.send(ed.change)
                if not s.wait_for(lambda: s.has("x000001 "), 10):
                    raise Fail("change not shown\n" + s.dump())
                s.send(ed.save)
                if not s.wait_for(lambda: s.has(ed.saved, range(ROWS - 3, ROWS)), 60):
                    raise Fail("no saved message\n" + s.dump())
            s.finish(ed.quit, timeout=30)
            if s.t_exit is None or not os.WIFEXITED(s.status):
                raise Fail("did not quit\n" + s.dump())
        finally:
            if s.rusage is None:
                s.finish()
        if task == "save":
            with open(target, "rb") as f:
                data = f.read()
            if not data.startswith(b"x000001 ") or len(data) != os.path.getsize(master) + 1:
                raise Fail("saved file differs")
        ru = s.rusage
        return {"wall": s.t_exit - s.t_start, "cpu": ru.ru_utime + ru.ru_stime, "rss": s.hwm, "bytes": len(s.out)}
    finally:
        shutil.rmtree(d, ignore_errors=True)


def p90(values):
    v = sorted(values)
    return v[max(0, -(-len(v) * 9 // 10) - 1)]


def whole_part(eds, tasks, runs, master):
    """Sessions from start to exit; the editors take turns run by run, so that
    a change in the machine's load falls on all of them alike."""
    print("\n== whole sessions, start to exit (median / p90 of %d runs)" % runs, flush=True)
    for task in tasks:
        res = {ed.name: [] for ed in eds}
        failed = set()
        for _ in range(runs):
            for ed in eds:
                if ed.name in failed:
                    continue
                try:
                    res[ed.name].append(whole_session(ed, task, master))
                except Fail as e:
                    print("  %s %s FAILED: %s" % (ed.name, task, e), flush=True)
                    failed.add(ed.name)
        for ed in eds:
            rs = res[ed.name]
            if ed.name in failed or not rs:
                continue
            print("  %-7s %-8s wall %8.1f / %8.1f ms [%0.1f-%0.1f]  cpu %7.1f ms  rss %7.1f MB" % (
                task, ed.name, stats([r["wall"] for r in rs])[0] * 1000, p90([r["wall"] for r in rs]) * 1000,
                min(r["wall"] for r in rs) * 1000, max(r["wall"] for r in rs) * 1000,
                stats([r["cpu"] for r in rs])[0] * 1000, stats([r["rss"] for r in rs])[0] / 1024), flush=True)
        q = res.get("quarvel")
        if not q or "quarvel" in failed:
            continue
        for ed in eds:
            a = res[ed.name]
            if ed.name == "quarvel" or ed.name in failed or not a:
                continue
            w = lambda rs: [r["wall"] for r in rs]
            print("  %-7s quarvel/%-6s wall median %.2f  p90 %.2f  rss %.2f" % (
                task, ed.name, stats(w(q))[0] / stats(w(a))[0], p90(w(q)) / p90(w(a)),
                stats([r["rss"] for r in q])[0] / stats([r["rss"] for r in a])[0]), flush=True)


# ---- statistics and output -------------------------------------------------

def stats(values):
    v = sorted(values)
    return v[len(v) // 2], v[0], v[-1]


def fmt_stat(values, scale, unit):
    med, lo, hi = stats(values)
    return "%9.1f%s [%0.1f-%0.1f]" % (med * scale, unit, lo * scale, hi * scale)


def main_part(eds, tasks, runs, master):
    results = {}   # (editor, task) -> list of res
    for task in tasks:
        print("\n== %s" % task, flush=True)
        for ed in eds:
            rs = []
            for _ in range(runs):
                try:
                    rs.append(run_task(ed, task, master))
                except Fail as e:
                    print("  %s %s FAILED: %s" % (ed.name, task, e), flush=True)
                    break
            if len(rs) != runs:
                continue
            results[(ed.name, task)] = rs
            line = "  %-8s wall %s  cpu %s  rss %s  bytes %s" % (
                ed.name,
                fmt_stat([r["wall"] for r in rs], 1000, "ms"),
                fmt_stat([r["cpu"] for r in rs], 1000, "ms"),
                fmt_stat([r["rss"] for r in rs], 1 / 1024, "MB"),
                fmt_stat([r["bytes"] for r in rs], 1, ""))
            if task == "page":
                line += "  limit %d (bytes/limit %.3f)" % (rs[0]["limit"], stats([r["bytes"] for r in rs])[0] / rs[0]["limit"])
            if task == "type":
                line += "  %.2f bytes/key" % (stats([r["bytes"] for r in rs])[0] / rs[0]["keys"])
            print(line, flush=True)
        q = results.get(("quarvel", task))
        if not q:
            continue
        for ed in eds:
            a = results.get((ed.name, task))
            if ed.name == "quarvel" or not a:
                continue
            ratio = lambda k: stats([r[k] for r in q])[0] / max(stats([r[k] for r in a])[0], 1e-9)
            print("  quarvel/%-6s wall %.2f  cpu %.2f  rss %.2f  bytes %.2f" % (
                ed.name, ratio("wall"), ratio("cpu"), ratio("rss"), ratio("bytes")), flush=True)
    return results


def growth_part(q, runs):
    print("\n== growth (quarvel)", flush=True)
    d = tempfile.mkdtemp(prefix="qvgrowth")
    try:
        sizes = [25000, 50000, 100000]
        opens, searches = [], []
        # Start-up alone: the open of a 10-line file, taken off the opens below.
        path = os.path.join(d, "small.txt")
        make_file(path, 10)
        t10 = []
        for _ in range(runs):
            s = Session([q.argv[0], os.path.basename(path)], d, env_for(d))
            try:
                if not s.wait_for(lambda: s.has("000001 ") and s.has("000010 "), 60):
                    raise Fail("no first screen\n" + s.dump())
                t10.append(time.monotonic() - s.t_start)
            finally:
                s.finish()
            for f in os.listdir(d):
                if f.endswith(".lock~"):
                    os.unlink(os.path.join(d, f))
        base = stats(t10)[0]
        print("      10 lines  open %7.1f ms (start-up)" % (base * 1000), flush=True)
        for n in sizes:
            path = os.path.join(d, "g%d.txt" % n)
            make_file(path, n)
            word = line_text(n - 1000)[:40]
            to, ts = [], []
            for _ in range(runs):
                s = Session([q.argv[0], os.path.basename(path)], d, env_for(d))
                try:
                    first_screen(s)
                    to.append(time.monotonic() - s.t_start)
                    s.settle()
                    t0 = time.monotonic()
                    s.send(ctl("s") + ("%06d" % (n - 1000)) + ESC)
                    if not s.wait_for(lambda: s.has(word, range(ROWS - 2)), 60):
                        raise Fail("search in %d lines failed\n%s" % (n, s.dump()))
                    ts.append(time.monotonic() - t0)
                finally:
                    s.finish()
                for f in os.listdir(d):
                    if f.endswith(".lock~"):
                        os.unlink(os.path.join(d, f))
            opens.append(stats(to)[0])
            searches.append(stats(ts)[0])
            print("  %6d lines  open %7.1f ms  search (line %d) %7.1f ms" % (n, opens[-1] * 1000, n - 1000,
                                                                          searches[-1] * 1000), flush=True)
        for i in range(1, len(sizes)):
            print("  %6d -> %6d lines: open x%.2f (x%.2f without start-up)  search x%.2f per doubling" % (
                sizes[i - 1], sizes[i], opens[i] / opens[i - 1],
                (opens[i] - base) / max(opens[i - 1] - base, 1e-9), searches[i] / searches[i - 1]))

        # Typing at the end of a long buffer against a short one.
        keys = "\n".join(["the quick brown fox jumps over the lazy dog, then back again"] * 4)
        for n in (10, 100000):
            path = os.path.join(d, "t%d.txt" % n)
            make_file(path, n)
            per_key, per_bytes = [], []
            for _ in range(runs):
                s = Session([q.argv[0], os.path.basename(path)], d, env_for(d))
                try:
                    if not s.wait_for(lambda: s.has("000001 "), 60):
                        raise Fail("no first screen")
                    s.send(ESC + ">")       # end of the buffer
                    last = line_text(n)[:40]
                    s.wait_for(lambda: s.has(last, range(ROWS - 2)), 10)
                    s.send("x")             # first change: mode line
                    s.settle()
                    mark = len(s.out)
                    t0 = time.monotonic()
                    type_keys(s, keys)
                    per_key.append((time.monotonic() - t0) / len(keys))
                    per_bytes.append((len(s.out) - mark) / len(keys))
                finally:
                    s.finish()
                for f in os.listdir(d):
                    if f.endswith(".lock~"):
                        os.unlink(os.path.join(d, f))
            print("  typing at the end of a %6d-line buffer: %6.3f ms/key  %.2f bytes/key" % (
                n, stats(per_key)[0] * 1000, stats(per_bytes)[0]), flush=True)
    finally:
        shutil.rmtree(d, ignore_errors=True)


def main():
    global LINES, FIND_LINE, FIND_WORD
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--quarvel", default=os.path.join(here, "..", "build", "quarvel"))
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--only", default="quarvel,vim,nano,emacs")
    ap.add_argument("--tasks", default=DEFAULT_TASKS)
    ap.add_argument("--lines", type=int, default=LINES)
    ap.add_argument("--find-line", type=int, default=FIND_LINE)
    ap.add_argument("--no-growth", action="store_true")
    ap.add_argument("--no-install", action="store_true")
    ap.add_argument("--also", action="append", default=[], metavar="NAME=PATH",
                    help="another build of Quarvel to run as editor NAME (e.g. before=old/quarvel)")
    ap.add_argument("--load", default="", metavar="ARGS",
                    help="keep the machine busy meanwhile with stress-ng ARGS (e.g. '--vm 2 --vm-bytes 1500M'; "
                         "stress-ng is installed from Debian when missing)")
    ap.add_argument("--whole", action="store_true",
                    help="time open, end, search and save from the start to the exit instead")
    a = ap.parse_args()
    LINES, FIND_LINE = a.lines, a.find_line
    FIND_WORD = "zebra%d" % FIND_LINE
    names = a.only.split(",")
    if not a.no_install:
        install_missing(names + (["stress-ng"] if a.load else []))
    load = None
    if a.load:
        load = subprocess.Popen(["stress-ng"] + a.load.split() + ["--timeout", "0"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        print("load: stress-ng %s (pid %d)" % (a.load, load.pid))
        time.sleep(2)
    try:
        run_all(a, eds_for(a, names))
    finally:
        if load is not None:
            load.terminate()
            load.wait()


def eds_for(a, names):
    eds = [e for e in editors(os.path.abspath(a.quarvel)) if e.name in names and os.path.exists(e.argv[0])]
    for also in a.also:
        name, path = also.split("=", 1)
        e = editors(os.path.abspath(path))[0]
        e.name = name
        eds.insert(1, e)
    return eds


def machine_state():
    """The load average and the kernel's count of faults that stalled to compact memory."""
    stalls = "?"
    try:
        for l in open("/proc/vmstat"):
            if l.startswith("compact_stall "):
                stalls = l.split()[1]
    except OSError:
        pass
    return "load average %s; compaction stalls so far %s" % (" ".join(open("/proc/loadavg").read().split()[:3]), stalls)


def run_all(a, eds):
    print("machine: %s, %d cpus; %s" % (open("/proc/cpuinfo").read().split("model name")[1].split("\n")[0].strip(": \t"),
                                         os.cpu_count(), time.strftime("%Y-%m-%d %H:%M")))
    print("before: " + machine_state(), flush=True)
    for e in eds:
        if e.name != "quarvel":
            v = subprocess.run(e.argv[:1] + ["--version"], capture_output=True, text=True).stdout.split("\n")[0]
            print("  %s: %s" % (e.name, v))
    d = tempfile.mkdtemp(prefix="qvmaster")
    try:
        master = os.path.join(d, "big.txt")
        make_file(master, LINES)
        print("file: %d lines, %d bytes; %d runs each; medians [min-max]" % (LINES, os.path.getsize(master), a.runs))
        if a.whole:
            whole_part(eds, [t for t in a.tasks.split(",") if t in ("open", "end", "search", "save")], a.runs, master)
        else:
            main_part(eds, [t for t in a.tasks.split(",") if t in TASKS], a.runs, master)
    finally:
        shutil.rmtree(d, ignore_errors=True)
    print("after: " + machine_state(), flush=True)
    q = [e for e in eds if e.name == "quarvel"]
    if q and not a.no_growth:
        growth_part(q[0], a.runs)


if __name__ == "__main__":
    main()
