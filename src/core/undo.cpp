// The undo history: recording the changes of the line primitives, steps, and
// the undo and redo commands.
//
// A step is a byte area: a head with the positions to give back (the mark of
// the window that made the change, the top line, dot and mark of the other
// windows onto the buffer), then its records in the order the changes were
// made. A record is four numbers written in 7-bit groups (line as a
// difference from the record before, offset, length of the old text, count of
// the new characters) and the old text. Taking a step back replaces, from its
// last record to its first, the new characters by the old text; the primitives
// doing that record the reverse as a step of their own, which is what redo
// applies. So undo and redo are the same walk in two directions.
#include "core/undo.h"
#include "core/undo_history.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/core.h"
#include "core/message.h"

namespace qv {

unsigned long undo_serial = 1;
int undo_enabled = TRUE;

namespace {

int group_depth = 0;     // undo_begin calls not yet ended
int typed_run = 0;       // self-inserted characters in the step being recorded
int keep_reading = 0;    // undo_keep_reading objects alive
unsigned long losses = 0;  // histories lost to memory so far (apply looks for a new one)

}  // namespace

namespace {

// ---- Storage ---------------------------------------------------------------------

constexpr size_t BUILDING_KEPT = 4096;  // a step area up to this size stays for the next step

// Makes room for more bytes after a.len (out of line: room is nearly always there).
[[gnu::noinline]] bool grow_area(undo_history* h, area& a, size_t more) {
  size_t want = a.cap < 64 ? 64 : a.cap;
  while (want - a.len < more) {
    if (want > SIZE_MAX / 2) return false;
    want *= 2;
  }
  // realloc: a large area grows by remapping its pages, not by copying them.
  uint8_t* p = static_cast<uint8_t*>(undo_realloc(a.data, want));
  if (p == nullptr) return false;
  h->held += want - a.cap;
  a.data = p;
  a.cap = want;
  return true;
}

inline bool grow(undo_history* h, area& a, size_t more) {
  return a.cap - a.len >= more || grow_area(h, a, more);
}

void release(undo_history* h, area& a) {
  std::free(a.data);
  h->held -= a.cap;
  a = area{};
}

bool append(undo_history* h, area& a, const void* p, size_t n) {
  if (n == 0) return true;
  if (!grow(h, a, n)) return false;
  copy_bytes(a.data + a.len, p, n);
  a.len += n;
  return true;
}

bool prepend(undo_history* h, area& a, const void* p, size_t n) {
  if (!grow(h, a, n)) return false;
  std::memmove(a.data + n, a.data, a.len);
  std::memcpy(a.data, p, n);
  a.len += n;
  return true;
}

bool push(undo_history* h, step_ring& r, step s) {
  if (r.count == r.cap) {
    const size_t cap = r.cap == 0 ? 16 : r.cap * 2;
    step* items = new (std::nothrow) step[cap];
    if (items == nullptr) return false;
    for (size_t i = 0; i < r.count; ++i) items[i] = r.at(i);
    delete[] r.items;
    h->held += (cap - r.cap) * sizeof(step);
    r.items = items;
    r.head = 0;
    r.cap = cap;
  }
  r.items[(r.head + r.count) % r.cap] = s;
  ++r.count;
  return true;
}

step pop_newest(step_ring& r) {
  step s = r.at(r.count - 1);
  --r.count;
  return s;
}

step pop_oldest(step_ring& r) {
  step s = r.at(0);
  r.head = (r.head + 1) % r.cap;
  --r.count;
  return s;
}

// The bytes of a step that left the history.
void free_bytes(const step& s) {
  if (s.heap() != 0) std::free(s.data);
}

void free_step(undo_history* h, step s) {
  free_bytes(s);
  h->held -= s.heap();
}

void clear_ring(undo_history* h, step_ring& r) {
  while (r.count != 0) free_step(h, pop_newest(r));
}

void free_ring(undo_history* h, step_ring& r) {
  clear_ring(h, r);
  delete[] r.items;
  h->held -= r.cap * sizeof(step);
  r = step_ring{};
}

// ---- Numbers in 7-bit groups ------------------------------------------------------

bool put_number(undo_history* h, area& a, uint64_t v) {
  if (!grow(h, a, NUMBER_ROOM)) return false;
  a.len = static_cast<size_t>(put_at(a.data + a.len, v) - a.data);
  return true;
}

// Reads what put_number wrote; sets ok to false past the end of the area.
struct reader {
  const uint8_t* p;
  const uint8_t* end;
  bool ok = true;

  uint64_t number() {
    uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      if (p == end) {
        ok = false;
        return 0;
      }
      const uint8_t b = *p++;
      v |= static_cast<uint64_t>(b & 0x7F) << shift;
      if ((b & 0x80) == 0) return v;
    }
    ok = false;
    return 0;
  }
  int64_t signed_number() {
    const uint64_t v = number();
    return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1);
  }
  int small() {
    const uint64_t v = number();
    if (v > INT_MAX) ok = false;
    return ok ? static_cast<int>(v) : 0;
  }
};

// ---- Line numbers -------------------------------------------------------------------

bool cache_valid(const undo_history* h) { return h->c_line != nullptr && h->c_serial == ring_serial; }

void remember(undo_history* h, line* lp, int num) {
  h->c_line = lp;
  h->c_num = num;
  h->c_serial = ring_serial;
}

// Where a walk over curbp's lines starts: the remembered line when it is
// valid, the first line (number 0) otherwise.
void walk_start(const undo_history* h, line** lp, int* num) {
  if (cache_valid(h)) {
    *lp = h->c_line;
    *num = h->c_num;
  } else {
    *lp = curbp->header->next;
    *num = 0;
  }
}

// The number of lp in curbp (the header's is the line count), looking both
// ways from the remembered line; -1 when lp is not in curbp.
int number_of(undo_history* h, line* lp) {
  line* header = curbp->header;
  line* f;
  int fn;
  walk_start(h, &f, &fn);
  const int n = line_number_from(header, f, fn, lp);
  if (n >= 0) remember(h, lp, n);
  return n;
}

// Line number num of curbp (the header for the line count); null when there is none.
line* line_at(undo_history* h, int num) {
  line* header = curbp->header;
  line* lp;
  int at;
  walk_start(h, &lp, &at);
  while (at < num) {
    if (lp == header) return nullptr;
    lp = lp->next;
    ++at;
  }
  while (at > num) {
    if (lp->prev == header) return nullptr;
    lp = lp->prev;
    --at;
  }
  remember(h, lp, at);
  return lp;
}

// ---- Steps ------------------------------------------------------------------------------

long state_of(const undo_history* h) {
  return h->dropped + static_cast<long>(h->done.count) + (h->open ? 1 : 0);
}

void drop_oldest(undo_history* h) {
  const size_t keep = h->open ? 0 : 1;  // an open step is nearer the present
  while (h->held > UNDO_LIMIT && h->done.count > keep) {
    free_step(h, pop_oldest(h->done));
    ++h->dropped;
  }
}

void drop_furthest_redo(undo_history* h) {
  while (h->held > UNDO_LIMIT && h->undone.count > 1) free_step(h, pop_oldest(h->undone));
}

// While the history holds more than it may, steps go from its far ends: the
// oldest first, or after an undo what would be redone last. The steps next to
// the present text (the one undo takes back and the one redo makes again, or
// the one being recorded) stay.
void enforce_limit(undo_history* h, bool undoing = false) {
  if (undoing) {
    drop_furthest_redo(h);
    drop_oldest(h);
  } else {
    drop_oldest(h);
    drop_furthest_redo(h);
  }
  if (h->saved >= 0 && (h->saved < h->dropped ||
                        h->saved > state_of(h) + static_cast<long>(h->undone.count))) {
    h->saved = -1;
  }
}

// Writes the pending record to the step.
bool flush(undo_history* h) {
  if (!h->pending) return true;
  area& a = h->building;
  if (!grow(h, a, 4 * NUMBER_ROOM + h->p_old.len)) return false;
  write_record(h, h->p_line, h->p_off, h->p_old.data, h->p_old.len, h->p_count);
  h->pending = false;
  h->p_old.len = 0;
  if (h->p_old.cap > P_OLD_KEPT) release(h, h->p_old);  // a long text need not stay
  if (h->held > UNDO_LIMIT) enforce_limit(h);
  return true;
}

// The window's position as numbers: line + 1 (0: no position) and offset.
bool put_position(undo_history* h, line* lp, int off) {
  const int num = lp == nullptr ? -1 : number_of(h, lp);
  return put_number(h, h->building, static_cast<uint64_t>(num + 1)) &&
         (num < 0 || put_number(h, h->building, static_cast<uint64_t>(off)));
}

// Starts a step in building: what the windows onto curbp hold now.
bool begin_building(undo_history* h) {
  h->building.len = 0;
  h->records = 0;
  h->last_line = 0;
  if (!put_position(h, curwp->mark_line, curwp->mark_offset)) return false;
  uint64_t views = 0;
  for (window* wp = wheadp; wp != nullptr; wp = wp->next) views += wp != curwp && wp->buf == curbp;
  if (!put_number(h, h->building, views)) return false;
  for (window* wp = wheadp; wp != nullptr; wp = wp->next) {
    if (wp == curwp || wp->buf != curbp) continue;
    const uintptr_t id = reinterpret_cast<uintptr_t>(wp);
    if (!append(h, h->building, &id, sizeof id) || !put_position(h, wp->top_line, 0) ||
        !put_position(h, wp->dot_line, wp->dot_offset) ||
        !put_position(h, wp->mark_line, wp->mark_offset)) {
      return false;
    }
  }
  return true;
}

// Ends the step being built: the finished step, or one with no data when it
// recorded nothing. False when memory is out.
bool finish_building(undo_history* h, step* out) {
  *out = step{};
  if (!flush(h)) return false;
  area& a = h->building;
  if (h->records != 0) {
    step s;
    s.len = a.len;
    if (a.len <= STEP_INLINE) {
      std::memcpy(s.bytes, a.data, a.len);
    } else if (a.cap <= BUILDING_KEPT) {
      s.data = static_cast<uint8_t*>(undo_realloc(nullptr, a.len));
      if (s.data == nullptr) return false;
      std::memcpy(s.data, a.data, a.len);
      h->held += a.len;
    } else {
      // A large area becomes the step, cut to its length (in place).
      s.data = static_cast<uint8_t*>(undo_realloc(a.data, a.len));
      if (s.data == nullptr) return false;
      h->held -= a.cap - a.len;
      a = area{};
    }
    *out = s;
  }
  // A small area stays for the next step.
  if (a.cap > BUILDING_KEPT) release(h, a);
  a.len = 0;
  return true;
}

void free_all(undo_history* h) {
  free_ring(h, h->done);
  free_ring(h, h->undone);
  release(h, h->building);
  release(h, h->p_old);
  h->open = false;
  h->ready = 0;
  h->pending = false;
  h->records = 0;
  h->c_line = nullptr;
  h->dropped = 0;
}

// Memory ran out while recording: the history cannot describe the text any
// more and goes; the change itself still happens.
void lose(undo_history* h) {
  free_all(h);
  h->saved = -1;
  h->lost_id = undo_serial;
  ++losses;
  mlwrite("(Undo history lost: out of memory)");
}

// Closes the open step onto done.
bool close_step(undo_history* h) {
  if (!h->open) return true;
  h->open = false;
  h->ready = 0;
  step s;
  if (!finish_building(h, &s)) return false;
  if (s.len == 0) return true;
  if (!push(h, h->done, s)) {
    free_step(h, s);
    return false;
  }
  enforce_limit(h);
  return true;
}

// A change under a new serial: the open step closes, what could be redone
// goes, and a new step opens.
bool open_step(undo_history* h) {
  if (!close_step(h)) return false;
  clear_ring(h, h->undone);
  if (h->saved > state_of(h)) h->saved = -1;
  if (!begin_building(h)) return false;
  h->open = true;
  h->open_id = undo_serial;
  h->ready = undo_serial;
  return true;
}

// The text from (num, off) on ends at this position.
void advance(int* num, int* off, const char* text, int len) {
  const char* nl = static_cast<const char*>(std::memchr(text, '\n', static_cast<size_t>(len)));
  if (nl == nullptr) {
    *off += len;
    return;
  }
  for (int i = 0; i < len; ++i) {
    if (text[i] == '\n') {
      ++*num;
      *off = 0;
    } else {
      ++*off;
    }
  }
}

// One change, joined to the pending record when it continues it.
bool note(undo_history* h, int num, int off, const char* old, int oldlen, long count, int end_num,
          int end_off) {
  if (h->pending) {
    if (num == h->p_end_line && off == h->p_end_off) {
      // It begins where the pending one's new text ends: typing on, deleting forward.
      if (!append(h, h->p_old, old, static_cast<size_t>(oldlen))) return false;
      h->p_count += count;
      h->p_end_line = end_num;
      h->p_end_off = end_off;
      return true;
    }
    if (h->p_count == 0 && count == 0) {
      // Deleting backward: the text deleted now ends where the pending deletion is.
      int n = num, o = off;
      advance(&n, &o, old, oldlen);
      if (n == h->p_line && o == h->p_off) {
        if (!prepend(h, h->p_old, old, static_cast<size_t>(oldlen))) return false;
        h->p_line = h->p_end_line = num;
        h->p_off = h->p_end_off = off;
        return true;
      }
    }
    if (!flush(h)) return false;
  }
  h->pending = true;
  h->p_line = num;
  h->p_off = off;
  h->p_count = count;
  h->p_end_line = end_num;
  h->p_end_off = end_off;
  h->p_old.len = 0;
  return append(h, h->p_old, old, static_cast<size_t>(oldlen));
}

undo_history* history_of(buffer* bp) {
  if (bp->undo == nullptr) {
    bp->undo = new (std::nothrow) undo_history{};
    if (bp->undo == nullptr) {
      mlwrite("(Undo history lost: out of memory)");
      return nullptr;
    }
    bp->undo->saved = (bp->flags & BUF_CHANGED) != 0 ? -1 : 0;
  }
  return bp->undo;
}

// ---- Applying a step ---------------------------------------------------------------------

struct record {
  int line;
  int off;
  const uint8_t* old;
  size_t oldlen;
  long count;
};

struct view {
  window* wp;
  int top, dot, dot_off, mark, mark_off;  // line numbers; -1: none
};

// A step read back.
struct decoded {
  int mark = -1;
  int mark_off = 0;
  view* views = nullptr;
  size_t nviews = 0;
  record* records = nullptr;
  size_t nrecords = 0;
  ~decoded() {
    delete[] views;
    delete[] records;
  }
};

void read_position(reader& r, int* num, int* off) {
  const int n = r.small();
  *num = n - 1;
  *off = n != 0 ? r.small() : 0;
}

// Reads the head and the records of s; false when memory is out or the step is damaged.
bool decode(const step& s, decoded* d) {
  reader r{s.begin(), s.begin() + s.len};
  read_position(r, &d->mark, &d->mark_off);
  d->nviews = r.number();
  if (!r.ok || d->nviews > s.len) return false;
  d->views = new (std::nothrow) view[d->nviews + 1];
  if (d->views == nullptr) return false;
  for (size_t i = 0; i < d->nviews; ++i) {
    view& v = d->views[i];
    uintptr_t id = 0;
    if (r.end - r.p < static_cast<ptrdiff_t>(sizeof id)) return false;
    std::memcpy(&id, r.p, sizeof id);
    r.p += sizeof id;
    v.wp = reinterpret_cast<window*>(id);
    int unused;
    read_position(r, &v.top, &unused);
    read_position(r, &v.dot, &v.dot_off);
    read_position(r, &v.mark, &v.mark_off);
  }
  const reader records_start = r;
  size_t n = 0;
  for (; r.ok && r.p < r.end; ++n) {
    r.number();
    r.number();
    const uint64_t oldlen = r.number();
    r.number();
    if (!r.ok || oldlen > static_cast<uint64_t>(r.end - r.p)) return false;
    r.p += oldlen;
  }
  if (!r.ok) return false;
  d->records = new (std::nothrow) record[n + 1];
  if (d->records == nullptr) return false;
  r = records_start;
  int64_t line = 0;
  for (size_t i = 0; i < n; ++i) {
    record& rec = d->records[i];
    line += r.signed_number();
    rec.off = r.small();
    rec.oldlen = r.number();
    const uint64_t count = r.number();
    if (!r.ok || line < 0 || line > INT_MAX || count > LONG_MAX) return false;
    rec.line = static_cast<int>(line);
    rec.count = static_cast<long>(count);
    rec.old = r.p;
    r.p += rec.oldlen;
  }
  d->nrecords = n;
  return true;
}

// Puts dot of curwp at (num, off); false when there is no such place.
bool put_dot_at(undo_history* h, int num, int off) {
  line* lp = line_at(h, num);
  if (lp == nullptr || off < 0 || off > llength(lp) || (lp == curbp->header && off != 0)) return false;
  curwp->dot_line = lp;
  curwp->dot_offset = off;
  return true;
}

// Inserts n bytes at dot, a '\n' breaking the line. At the end of the buffer
// the text is whole lines: its last line end opens the line the rest goes in.
int put_text(const uint8_t* s, size_t n) {
  if (n == 0) return TRUE;
  line* header = curbp->header;
  if (curwp->dot_line == header) {
    if (s[n - 1] != '\n') return FALSE;
    const int st = lnewline();
    if (st != TRUE) return st;
    curwp->dot_line = header->prev;
    curwp->dot_offset = 0;
    --n;
  }
  while (n > 0) {
    const void* nl = std::memchr(s, '\n', n);
    size_t run = nl == nullptr ? n : static_cast<size_t>(static_cast<const uint8_t*>(nl) - s);
    if (run > static_cast<size_t>(INT_MAX)) return FALSE;
    if (run > 0) {
      const int st = linsert_bytes(reinterpret_cast<const char*>(s), static_cast<int>(run));
      if (st != TRUE) return st;
    }
    if (nl != nullptr) {
      const int st = lnewline();
      if (st != TRUE) return st;
      ++run;
    }
    s += run;
    n -= run;
  }
  return TRUE;
}

// Deletes count characters at dot; false when fewer are there.
bool take_text(long count) {
  while (count > 0) {
    const int n = count > INT_MAX ? INT_MAX : static_cast<int>(count);
    if (ldelete(n, FALSE) != TRUE) return false;
    count -= n;
  }
  return true;
}

// Gives a window back a position it had; nothing when the line is gone.
void give_back(undo_history* h, int num, int off, line** lp, int* offset) {
  if (num < 0) return;
  line* l = line_at(h, num);
  if (l == nullptr) return;
  *lp = l;
  if (offset != nullptr) *offset = off < 0 ? 0 : (off > llength(l) ? llength(l) : off);
}

void restore_views(undo_history* h, const decoded& d) {
  if (d.mark >= 0) give_back(h, d.mark, d.mark_off, &curwp->mark_line, &curwp->mark_offset);
  for (size_t i = 0; i < d.nviews; ++i) {
    const view& v = d.views[i];
    for (window* wp = wheadp; wp != nullptr; wp = wp->next) {
      if (wp != v.wp || wp == curwp || wp->buf != curbp) continue;
      give_back(h, v.top, 0, &wp->top_line, nullptr);
      give_back(h, v.dot, v.dot_off, &wp->dot_line, &wp->dot_offset);
      if (v.mark < 0) {
        wp->mark_line = nullptr;
        wp->mark_offset = 0;
      } else {
        give_back(h, v.mark, v.mark_off, &wp->mark_line, &wp->mark_offset);
      }
      wp->flags |= REDRAW_HARD;
    }
  }
}

// BUF_CHANGED after an undo or redo: clear exactly in the state of the file.
void settle_changed(undo_history* h) {
  const uint8_t before = curbp->flags;
  if (state_of(h) == h->saved) {
    curbp->flags &= static_cast<uint8_t>(~BUF_CHANGED);
  } else {
    curbp->flags |= BUF_CHANGED;
  }
  if (curbp->flags == before) return;
  for (window* wp = wheadp; wp != nullptr; wp = wp->next) {
    if (wp->buf == curbp) wp->flags |= REDRAW_MODE;
  }
}

enum class applied { none, done, failed };

// Takes back the newest step of done (undoing) or makes the next of undone
// again, recording the reverse onto the other side.
applied apply(undo_history* h, bool undoing) {
  if (!close_step(h)) {
    lose(h);
    return applied::failed;
  }
  step_ring& from = undoing ? h->done : h->undone;
  if (from.count == 0) return applied::none;
  const step s = pop_newest(from);
  h->held -= s.heap();  // the step is ours now, outside the history
  decoded d;
  if (!decode(s, &d)) {
    free_bytes(s);
    lose(h);
    return applied::failed;
  }
  const unsigned long losses_before = losses;
  h->applying = true;
  h->ready = undo_serial;
  if (!begin_building(h)) lose(h);  // the step is still applied, only not recorded
  bool ok = true;
  for (size_t i = d.nrecords; ok && i-- > 0;) {
    const record& r = d.records[i];
    ok = put_dot_at(h, r.line, r.off) && take_text(r.count) && put_text(r.old, r.oldlen) == TRUE;
  }
  if (ok && undoing && d.nrecords != 0) ok = put_dot_at(h, d.records[0].line, d.records[0].off);
  free_bytes(s);
  h->applying = false;
  h->ready = 0;
  if (!ok) {
    // The text no longer fits the history (or memory ran out part way).
    if (losses == losses_before) lose(h);
    return applied::failed;
  }
  if (losses == losses_before) {
    step reverse;
    if (!finish_building(h, &reverse) ||
        (reverse.len != 0 && !push(h, undoing ? h->undone : h->done, reverse))) {
      if (reverse.len != 0) free_step(h, reverse);
      lose(h);
    }
  }
  restore_views(h, d);
  curwp->flags |= REDRAW_MOVE;
  if (losses == losses_before) {
    settle_changed(h);
    enforce_limit(h, undoing);
  }
  return applied::done;
}

int undo_or_redo(int n, bool undoing) {
  if (curbp->modes & MODE_VIEW) return rdonly();
  if (n < 0) {
    n = opposite(n);
    undoing = !undoing;
  }
  typed_run = 0;
  for (; n > 0; --n) {
    undo_history* h = curbp->undo;
    const applied a = h == nullptr ? applied::none : apply(h, undoing);
    if (a == applied::failed) return FALSE;
    if (a == applied::none) {
      screen_beep();
      if (undoing) {
        mlwrite("(Nothing to undo)");
      } else {
        mlwrite("(Nothing to redo)");
      }
      return FALSE;
    }
  }
  return TRUE;
}

}  // namespace

// ---- Step boundaries ----------------------------------------------------------------------

void undo_boundary(bool typed) {
  if (group_depth > 0) return;
  if (typed && typed_run > 0 && typed_run < UNDO_TYPED_RUN) {
    ++typed_run;
    return;
  }
  ++undo_serial;
  typed_run = typed ? 1 : 0;
}

void undo_begin() {
  if (group_depth++ == 0) {
    ++undo_serial;
    typed_run = 0;
  }
}

void undo_end() {
  if (group_depth > 0 && --group_depth == 0) {
    ++undo_serial;
    typed_run = 0;
  }
}

// ---- A buffer's history as a whole ------------------------------------------------------------

void undo_reset(buffer* bp) {
  if (bp->undo == nullptr) bp->undo = new (std::nothrow) undo_history{};
  undo_history* h = bp->undo;
  if (h == nullptr) return;  // made at the first change, or the next reset
  free_all(h);
  h->saved = (bp->flags & BUF_CHANGED) != 0 ? -1 : 0;
}

void undo_free(buffer* bp) {
  if (bp->undo == nullptr) return;
  free_all(bp->undo);
  delete bp->undo;
  bp->undo = nullptr;
}

void undo_saved(buffer* bp) {
  undo_history* h = bp->undo;
  if (h == nullptr) return;
  if (!close_step(h)) {
    lose(h);
    h->saved = 0;  // the text is the file's, and the (empty) history starts from it
    return;
  }
  h->saved = state_of(h);
}

undo_keep_reading::undo_keep_reading() { ++keep_reading; }
undo_keep_reading::~undo_keep_reading() { --keep_reading; }
bool undo_keeps_reading() { return keep_reading > 0; }

// ---- Recording ------------------------------------------------------------------------------------

int undo_line_slow(line* lp) {
  if (!undo_enabled || curbp == nullptr) return -1;
  undo_history* h = history_of(curbp);
  if (h == nullptr || h->lost_id == undo_serial) return -1;
  if (!h->applying && !(h->open && h->open_id == undo_serial) && !open_step(h)) {
    lose(h);
    return -1;
  }
  if (h->c_line == lp && h->c_serial == ring_serial) return h->c_num;  // the usual case
  const int num = number_of(h, lp);
  if (num < 0) lose(h);
  return num;
}

void undo_record_slow(int num, int off, const char* old, int oldlen, long count, int end_num,
                      int end_off, line* lp, int at_num) {
  if (num < 0) return;
  undo_history* h = curbp->undo;
  if (h == nullptr || h->lost_id == undo_serial) return;
  if (!note(h, num, off, old, oldlen, count, end_num, end_off)) {
    lose(h);
    return;
  }
  remember(h, lp, at_num);
}

void undo_flush_pending() {
  undo_history* h = curbp->undo;
  if (h != nullptr && h->pending && !flush(h)) lose(h);
}

void undo_forget() {
  undo_history* h = curbp == nullptr ? nullptr : curbp->undo;
  if (h == nullptr || h->lost_id == undo_serial) return;
  free_all(h);
  h->saved = -1;
  h->lost_id = undo_serial;
  ++losses;
  mlwrite("(Undo history lost: a newline inside a line)");
}

void undo_state_reset() {
  undo_enabled = TRUE;
  group_depth = 0;
  typed_run = 0;
  keep_reading = 0;
}

void undo_record_clear() {
  line* header = curbp->header;
  if (header->next == header) return;
  if (undo_line(header->next) != 0) return;
  undo_history* h = curbp->undo;
  for (line* lp = header->next; lp != header; lp = lp->next) {
    if (!note(h, 0, 0, lp->text, lp->used, 0, 0, 0) || !note(h, 0, 0, "\n", 1, 0, 0, 0)) {
      lose(h);
      return;
    }
  }
}

// ---- Queries ----------------------------------------------------------------------------------------

long undo_count(const buffer* bp) {
  const undo_history* h = bp->undo;
  return h == nullptr ? 0 : static_cast<long>(h->done.count) + (h->open ? 1 : 0);
}

long redo_count(const buffer* bp) {
  return bp->undo == nullptr ? 0 : static_cast<long>(bp->undo->undone.count);
}

size_t undo_held(const buffer* bp) { return bp->undo == nullptr ? 0 : bp->undo->held; }

// ---- Commands ------------------------------------------------------------------------------------------

int undo(int, int n) { return undo_or_redo(n, true); }
int redo(int, int n) { return undo_or_redo(n, false); }

}  // namespace qv
