// Line records and the primitives that insert, split, join and delete text at
// dot, keeping every window's positions valid.
#include "core/core.h"
#include "core/message.h"
#include "core/undo.h"
#include "core/undo_history.h"

#include "core/chars.h"
#include "core/journal.h"
#include "core/journal_fast.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <new>

namespace qv {

namespace {

// Capacity for a line of length bytes; 0 when it cannot be represented.
int capacity_for(int length) {
  if (length > INT_MAX - LINE_QUANTUM) return 0;
  int size = (length + LINE_QUANTUM - 1) / LINE_QUANTUM * LINE_QUANTUM;
  return size < LINE_QUANTUM ? LINE_QUANTUM : size;
}

void release(line* lp) {
  // Every freed line changes the serial, also those the joins and growths
  // free without lfree: counts kept under the old serial may hold this line.
  ++line_serial;
  ++ring_serial;
  line_store_free(lp);
}

// Puts n in place of o in the list o is linked into.
void replace_in_list(line* o, line* n) {
  n->prev = o->prev;
  n->next = o->next;
  o->prev->next = n;
  o->next->prev = n;
}

bool view_mode() { return (curbp->modes & MODE_VIEW) != 0; }

// Whether n bytes at s hold a newline byte: in a line's text the history
// cannot tell it from a line end.
// Short texts (a word, a character) are tested a word at a time in line.
bool has_newline(const char* s, int n) {
  // Whether one of the bytes of w is a newline.
  const auto newline_in = [](uint64_t w) {
    const uint64_t x = w ^ 0x0A0A0A0A0A0A0A0AULL;
    return ((x - 0x0101010101010101ULL) & ~x & 0x8080808080808080ULL) != 0;
  };
  if (n >= 8 && n <= 16) {
    uint64_t a, b;
    std::memcpy(&a, s, 8);
    std::memcpy(&b, s + n - 8, 8);
    return newline_in(a) || newline_in(b);
  }
  if (n >= 4 && n < 8) {
    uint32_t a, b;
    std::memcpy(&a, s, 4);
    std::memcpy(&b, s + n - 4, 4);
    return newline_in(a | (static_cast<uint64_t>(b) << 32));
  }
  if (n < 4) {
    for (int i = 0; i < n; ++i) {
      if (s[i] == '\n') return true;
    }
    return false;
  }
  return std::memchr(s, '\n', static_cast<size_t>(n)) != nullptr;
}

// Fills n bytes at p: the bytes of s, or n copies of c when s is null.
void fill(char* p, int n, int c, const char* s) {
  if (s != nullptr) {
    std::memcpy(p, s, static_cast<size_t>(n));
  } else {
    std::memset(p, c, static_cast<size_t>(n));
  }
}

}  // namespace

namespace {

line* new_line(int length, int size) {
  line* lp = size < 0 ? nullptr : line_store_alloc(size);
  if (lp == nullptr) {
    mlwrite("(OUT OF MEMORY)");
    return nullptr;
  }
  lp->used = length;
  lp->next = lp->prev = lp;
  ++line_serial;
  return lp;
}

}  // namespace

line* lalloc(int length) {
  const int size = length < 0 ? 0 : capacity_for(length);
  return new_line(length, size == 0 ? -1 : size);
}

line* lalloc_exact(int length) { return new_line(length, length < 0 ? -1 : length); }

void llink(line* lp, line* at) {
  ++ring_serial;
  lp->next = at;
  lp->prev = at->prev;
  at->prev->next = lp;
  at->prev = lp;
}

void lunlink(line* lp) {
  ++ring_serial;
  lp->prev->next = lp->next;
  lp->next->prev = lp->prev;
  lp->next = lp->prev = lp;
}

void lfree(line* lp) {
  line* after = lp->next;
  for (window* wp = wheadp; wp != nullptr; wp = wp->next) {
    if (wp->top_line == lp) wp->top_line = after;
    if (wp->dot_line == lp) {
      wp->dot_line = after;
      wp->dot_offset = 0;
    }
    if (wp->mark_line == lp) {
      wp->mark_line = after;
      wp->mark_offset = 0;
    }
  }
  for (buffer* bp = bheadp; bp != nullptr; bp = bp->next) {
    if (bp->window_count != 0) continue;
    if (bp->dot_line == lp) {
      bp->dot_line = after;
      bp->dot_offset = 0;
    }
    if (bp->mark_line == lp) {
      bp->mark_line = after;
      bp->mark_offset = 0;
    }
  }
  lp->prev->next = lp->next;
  lp->next->prev = lp->prev;
  release(lp);
  ++line_serial;
}

int line_number_from(const line* header, const line* f, int fn, const line* lp) {
  const line* b = f;
  int bn = fn;
  for (;;) {
    if (f == lp) return fn;
    if (b == lp) return bn;
    bool moved = false;
    if (f != header) {
      f = f->next;
      ++fn;
      moved = true;
    }
    if (b->prev != header) {
      b = b->prev;
      --bn;
      moved = true;
    }
    if (!moved) return -1;
  }
}

int line_number(const line* header, const line* lp) {
  int n = 1;
  // Stopping at the header also bounds the walk for a line not in the ring.
  for (const line* p = header->next; p != lp && p != header; p = p->next) ++n;
  return n;
}

void lchange(int flag) {
  ++text_serial;
  if (curbp->window_count != 1) flag = REDRAW_HARD;
  if ((curbp->flags & BUF_CHANGED) == 0) {
    flag |= REDRAW_MODE;
    curbp->flags |= BUF_CHANGED;
  }
  for (window* wp = wheadp; wp != nullptr; wp = wp->next) {
    if (wp->buf == curbp) wp->flags |= static_cast<uint8_t>(flag);
  }
}

void lputline(line* lp, line* at) {
  const int num = undo_line(at);
  const int jn = journal_line(at);
  llink(lp, at);
  const bool raw = has_newline(lp->text, lp->used);
  if (jn >= 0) {
    if (raw) {
      journal_insert(jn, 0, "\n", 1, false, lp, jn);
      journal_insert(jn, 0, lp->text, lp->used, true, at, jn + 1);
    } else {
      journal_insert(jn, 0, lp->text, lp->used, false, lp, jn);
      journal_insert(jn, lp->used, "\n", 1, false, at, jn + 1);
    }
  }
  if (raw) return undo_forget();
  undo_record(num, 0, nullptr, 0, lp->used + 1L, num + 1, 0, at, num + 1);
}

void lputc(line* lp, int n, int c) {
  const char old = lp->text[n];
  if (old == static_cast<char>(c)) return;
  const int num = undo_line(lp);
  const int jn = journal_line(lp);
  lp->text[n] = static_cast<char>(c);
  if (jn >= 0) {
    journal_delete(jn, n, 1, jn, n + 1, lp, jn);
    journal_insert(jn, n, lp->text + n, 1, c == '\n', lp, jn);
  }
  if (old == '\n' || c == '\n') return undo_forget();
  undo_record(num, n, &old, 1, 1, num, n + 1, lp, num);
}

namespace {

// Inserts n bytes at dot: the bytes of s, or n copies of c when s is null.
int insert_at_dot(int n, int c, const char* s) {
  if (view_mode()) return rdonly();
  // A zero count must not create a line at the end of the buffer or mark it changed.
  if (n < 0) return FALSE;
  if (n == 0) return TRUE;
  lchange(REDRAW_EDIT);
  line* lp = curwp->dot_line;
  const int doto = curwp->dot_offset;
  if (lp == curbp->header) {
    if (doto != 0) {
      mlwrite("bug: linsert");
      return FALSE;
    }
    const int num = undo_line(lp);
    const int jn = journal_line(lp);
    line* np = lalloc(n);
    if (np == nullptr) return FALSE;
    const bool was_empty = lp->next == lp;
    llink(np, lp);
    fill(np->text, n, c, s);
    if (jn >= 0) {
      // A new last line and its line end.
      if (has_newline(np->text, n)) {
        journal_insert(jn, 0, "\n", 1, false, np, jn);
        journal_insert(jn, 0, np->text, n, true, np, jn);
      } else {
        journal_insert(jn, 0, np->text, n, false, np, jn);
        journal_insert(jn, n, "\n", 1, false, np, jn);
      }
    }
    curwp->dot_line = np;
    curwp->dot_offset = n;
    // A window onto an empty buffer keeps showing it from its first line;
    // otherwise text inserted before the next redraw (a yank, a startup file)
    // would sit above the window's top.
    if (was_empty) {
      for (window* wp = wheadp; wp != nullptr; wp = wp->next) {
        if (wp->top_line == lp) wp->top_line = np;
      }
    }
    // The new line and its line end.
    if (c == '\n' || (s != nullptr && has_newline(s, n))) {
      undo_forget();
    } else {
      undo_record(num, 0, nullptr, 0, n + 1L, num + 1, 0, np, num);
    }
    return TRUE;
  }
  if (n > INT_MAX - lp->used) {
    mlwrite("(OUT OF MEMORY)");
    return FALSE;
  }
  const int num = undo_line(lp);
  const int jn = journal_line_fast(lp);
  line* np = lp;
  if (lp->used + n > lp->size) {
    // A line that outgrows its room gets half as much again, so that a long
    // line built a character at a time (a paste) is copied a few times, not
    // once per LINE_QUANTUM characters.
    const int need = lp->used + n;
    np = lalloc(need > INT_MAX / 3 * 2 ? need : need + need / 2);
    if (np == nullptr) return FALSE;
    np->used = need;
    std::memcpy(np->text, lp->text, static_cast<size_t>(doto));
    std::memcpy(np->text + doto + n, lp->text + doto, static_cast<size_t>(lp->used - doto));
    replace_in_list(lp, np);
    release(lp);
  } else {
    std::memmove(lp->text + doto + n, lp->text + doto, static_cast<size_t>(lp->used - doto));
    lp->used += n;
  }
  fill(np->text + doto, n, c, s);
  if (jn >= 0) journal_insert_fast(jn, doto, np->text + doto, n, has_newline(np->text + doto, n), np, jn);
  for (window* wp = wheadp; wp != nullptr; wp = wp->next) {
    if (wp->top_line == lp) wp->top_line = np;
    if (wp->dot_line == lp) {
      wp->dot_line = np;
      if (wp == curwp || wp->dot_offset > doto) wp->dot_offset += n;
    }
    if (wp->mark_line == lp) {
      wp->mark_line = np;
      if (wp->mark_offset > doto) wp->mark_offset += n;
    }
  }
  if (s != nullptr ? has_newline(s, n) : c == '\n') {
    undo_forget();
  } else {
    undo_record(num, doto, nullptr, 0, n, num, doto + n, np, num);
  }
  return TRUE;
}

}  // namespace

int linsert(int n, int c) { return insert_at_dot(n, c, nullptr); }

int linsert_bytes(const char* s, int n) { return insert_at_dot(n, 0, s); }

int lnewline() {
  if (view_mode()) return rdonly();
  lchange(REDRAW_HARD | REDRAW_INSERTED);
  line* lp = curwp->dot_line;
  const int doto = curwp->dot_offset;
  const int num = undo_line(lp);
  const int jn = journal_line(lp);
  line* np = lalloc(doto);
  if (np == nullptr) return FALSE;
  std::memcpy(np->text, lp->text, static_cast<size_t>(doto));
  std::memmove(lp->text, lp->text + doto, static_cast<size_t>(lp->used - doto));
  lp->used -= doto;
  llink(np, lp);
  for (window* wp = wheadp; wp != nullptr; wp = wp->next) {
    if (wp->top_line == lp) wp->top_line = np;
    if (wp->dot_line == lp) {
      if (wp->dot_offset < doto) {
        wp->dot_line = np;
      } else {
        wp->dot_offset -= doto;
      }
    }
    if (wp->mark_line == lp) {
      if (wp->mark_offset < doto) {
        wp->mark_line = np;
      } else {
        wp->mark_offset -= doto;
      }
    }
  }
  if (jn >= 0) journal_insert(jn, doto, "\n", 1, false, lp, jn + 1);
  undo_record(num, doto, nullptr, 0, 1, num + 1, 0, lp, num + 1);
  return TRUE;
}

int ldelete(int n, int kflag) {
  if (view_mode()) return rdonly();
  if (n < 0) return FALSE;
  while (n != 0) {
    line* lp = curwp->dot_line;
    const int doto = curwp->dot_offset;
    if (lp == curbp->header) return FALSE;
    int chunk = lp->used - doto;
    if (chunk > n) chunk = n;
    if (chunk == 0) {
      // The line end of a non-empty last line stays, yet counts as deleted once;
      // the count goes no further, or every pass would kill another newline.
      const bool end_stays = lp->next == curbp->header && lp->used != 0;
      lchange(REDRAW_HARD | REDRAW_DELETED);
      if (ldelnewline() != TRUE) return FALSE;
      if (kflag && kinsert('\n') != TRUE) return FALSE;
      if (--n != 0 && end_stays) return FALSE;
      continue;
    }
    lchange(REDRAW_EDIT);
    if (kflag) {
      for (int i = 0; i < chunk; ++i) {
        if (kinsert(lgetc(lp, doto + i)) != TRUE) return FALSE;
      }
    }
    const int num = undo_line(lp);
    if (num >= 0 && has_newline(lp->text + doto, chunk)) {
      undo_forget();
    } else {
      undo_record(num, doto, lp->text + doto, chunk, 0, num, doto, lp, num);
    }
    const int jn = journal_line(lp);
    if (jn >= 0) journal_delete(jn, doto, chunk, jn, doto + chunk, lp, jn);
    std::memmove(lp->text + doto, lp->text + doto + chunk,
                 static_cast<size_t>(lp->used - doto - chunk));
    lp->used -= chunk;
    for (window* wp = wheadp; wp != nullptr; wp = wp->next) {
      if (wp->dot_line == lp && wp->dot_offset >= doto) {
        wp->dot_offset -= chunk;
        if (wp->dot_offset < doto) wp->dot_offset = doto;
      }
      if (wp->mark_line == lp && wp->mark_offset >= doto) {
        wp->mark_offset -= chunk;
        if (wp->mark_offset < doto) wp->mark_offset = doto;
      }
    }
    n -= chunk;
  }
  return TRUE;
}

int ldelnewline() {
  if (view_mode()) return rdonly();
  line* lp = curwp->dot_line;
  line* mp = lp->next;
  if (mp == curbp->header) {
    // The line end of the last line is implied by the file format and stays.
    if (lp->used == 0) {
      const int num = undo_line(lp);
      const int jn = journal_line(lp);
      lfree(lp);
      if (jn >= 0) journal_delete(jn, 0, 1, jn + 1, 0, curbp->header, jn);
      // The line end given back is the buffer's last, which no change can
      // take away: a record that ends here (the empty line's insertion) must
      // not take this in, or undoing it would have to delete the last line end
      // of the line before.
      if (num >= 0) undo_flush_pending();
      undo_record(num, 0, "\n", 1, 0, num, 0, curbp->header, num);
    }
    return TRUE;
  }
  const int num = undo_line(lp);
  const int jn = journal_line(lp);
  const int joint = lp->used;
  if (mp->used <= lp->size - lp->used) {
    std::memcpy(lp->text + lp->used, mp->text, static_cast<size_t>(mp->used));
    for (window* wp = wheadp; wp != nullptr; wp = wp->next) {
      if (wp->top_line == mp) wp->top_line = lp;
      if (wp->dot_line == mp) {
        wp->dot_line = lp;
        wp->dot_offset += lp->used;
      }
      if (wp->mark_line == mp) {
        wp->mark_line = lp;
        wp->mark_offset += lp->used;
      }
    }
    lp->used += mp->used;
    lp->next = mp->next;
    mp->next->prev = lp;
    release(mp);
    if (jn >= 0) journal_delete(jn, joint, 1, jn + 1, 0, lp, jn);
    undo_record(num, joint, "\n", 1, 0, num, joint, lp, num);
    return TRUE;
  }
  if (mp->used > INT_MAX - lp->used) {
    mlwrite("(OUT OF MEMORY)");
    return FALSE;
  }
  line* jp = lalloc(lp->used + mp->used);
  if (jp == nullptr) return FALSE;
  std::memcpy(jp->text, lp->text, static_cast<size_t>(lp->used));
  std::memcpy(jp->text + lp->used, mp->text, static_cast<size_t>(mp->used));
  jp->prev = lp->prev;
  jp->next = mp->next;
  lp->prev->next = jp;
  mp->next->prev = jp;
  for (window* wp = wheadp; wp != nullptr; wp = wp->next) {
    if (wp->top_line == lp || wp->top_line == mp) wp->top_line = jp;
    if (wp->dot_line == lp) {
      wp->dot_line = jp;
    } else if (wp->dot_line == mp) {
      wp->dot_line = jp;
      wp->dot_offset += lp->used;
    }
    if (wp->mark_line == lp) {
      wp->mark_line = jp;
    } else if (wp->mark_line == mp) {
      wp->mark_line = jp;
      wp->mark_offset += lp->used;
    }
  }
  release(lp);
  release(mp);
  if (jn >= 0) journal_delete(jn, joint, 1, jn + 1, 0, jp, jn);
  undo_record(num, joint, "\n", 1, 0, num, joint, jp, num);
  return TRUE;
}

int lreplace(int n, const char* s) {
  line* lp = curwp->dot_line;
  const int doto = curwp->dot_offset;
  const size_t slen = s == nullptr ? 0 : std::strlen(s);
  if (view_mode() || n <= 0 || lp == curbp->header || n > lp->used - doto || slen == 0 ||
      slen > static_cast<size_t>(lp->size - lp->used + n) || has_newline(lp->text + doto, n) ||
      has_newline(s, static_cast<int>(slen))) {
    return FALSE;
  }
  const int len = static_cast<int>(slen);
  lchange(REDRAW_EDIT);
  undo_replacement(lp, doto, lp->text + doto, n, len);
  const int jn = journal_line_fast(lp);
  std::memmove(lp->text + doto + len, lp->text + doto + n, static_cast<size_t>(lp->used - doto - n));
  std::memcpy(lp->text + doto, s, slen);
  lp->used += len - n;
  if (jn >= 0) journal_replace(jn, doto, n, s, len, lp, jn);
  // The positions where ldelete and then the insertion would leave them.
  for (window* wp = wheadp; wp != nullptr; wp = wp->next) {
    if (wp->dot_line == lp && wp->dot_offset >= doto) {
      wp->dot_offset = wp->dot_offset - n < doto ? doto : wp->dot_offset - n;
      if (wp == curwp || wp->dot_offset > doto) wp->dot_offset += len;
    }
    if (wp->mark_line == lp && wp->mark_offset >= doto) {
      wp->mark_offset = wp->mark_offset - n < doto ? doto : wp->mark_offset - n;
      if (wp->mark_offset > doto) wp->mark_offset += len;
    }
  }
  return TRUE;
}

int lowrite(int c) {
  line* lp = curwp->dot_line;
  const int doto = curwp->dot_offset;
  if (doto < llength(lp) && (lgetc(lp, doto) != '\t' || (doto & tabmask) == tabmask)) {
    ldelete(char_bytes(lp, doto), FALSE);
  }
  return linsert(1, c);
}

namespace {

int insert_one(int c) { return linsert(1, c); }

// put takes the first byte of each character, the others are inserted after it.
int put_string(const char* s, int (*put)(int), const char* failure) {
  if (s == nullptr) return TRUE;
  const int len = static_cast<int>(std::strlen(s));
  int next = 0;  // where the next character starts
  for (int i = 0; i < len; ++i) {
    int (*how)(int) = put;
    if (i < next)
      how = insert_one;
    else
      next = char_next(s, len, i);
    const int status = s[i] == '\n' ? lnewline() : how(static_cast<unsigned char>(s[i]));
    if (status != TRUE) {
      mlprompt(failure);
      return status;
    }
  }
  return TRUE;
}

}  // namespace

int linstr(const char* s) {
  if (s == nullptr) return TRUE;
  const char* end = s + std::strlen(s);
  while (s < end) {
    int status = TRUE;
    if (*s == '\n') {
      status = lnewline();
      ++s;
    } else {
      // A run without a line end goes in at once: one change instead of one
      // per character.
      const char* nl = static_cast<const char*>(std::memchr(s, '\n', static_cast<size_t>(end - s)));
      const char* run_end = nl == nullptr ? end : nl;
      if (run_end - s > INT_MAX) run_end = s + INT_MAX;
      const int run = static_cast<int>(run_end - s);
      status = linsert_bytes(s, run);
      if (status == TRUE) {
        s = run_end;
      } else if (run > 1 && !view_mode()) {
        // Out of memory for the whole run: the characters that still fit stay.
        status = TRUE;
        while (s < run_end && (status = linsert(1, static_cast<unsigned char>(*s))) == TRUE) ++s;
      }
    }
    if (status != TRUE) {
      mlprompt("%%Out of memory while inserting");
      return status;
    }
  }
  return TRUE;
}

int lover(const char* s) { return put_string(s, lowrite, "%%Out of memory while overwriting"); }

const char* getctext() {
  static char text[128];  // the copy returned, overwritten by the next call
  const line* lp = curwp->dot_line;
  int n = llength(lp);
  if (n > 127) {
    // Cut where a character ends.
    n = 0;
    for (int next = 0; next <= 127; next = char_next(lp->text, lp->used, n)) n = next;
  }
  std::memcpy(text, curwp->dot_line->text, static_cast<size_t>(n));
  text[n] = '\0';
  return text;
}

int insspace(int f, int n) {
  const int status = linsert(n, ' ');
  // Only step back over blanks that were really inserted.
  if (status == TRUE) backchar(f, n);
  return status;
}

}  // namespace qv
