// The undo history's record, for the line primitives that record into it.
//
// The two calls every change makes (undo_line before, undo_record after) have
// their common cases here, inline in the primitives: the change is at the line
// the history looked at last, and it continues the record being built (typing
// on, the insertion after a deletion at the same place). Everything else goes
// to the out-of-line rest in undo.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/core.h"
#include "core/undo.h"

namespace qv {

// A byte area that grows without throwing.
struct area {
  uint8_t* data = nullptr;
  size_t len = 0;
  size_t cap = 0;
};

// A finished step: its bytes, exactly as long as needed. A short one (a run
// of typing) is kept in the record itself, so that a step costs no allocation.
constexpr size_t STEP_INLINE = 16;
struct step {
  size_t len = 0;  // 0: no step
  union {
    uint8_t* data = nullptr;          // len > STEP_INLINE: allocated
    uint8_t bytes[STEP_INLINE];       // len <= STEP_INLINE
  };
  const uint8_t* begin() const { return len <= STEP_INLINE ? bytes : data; }
  size_t heap() const { return len > STEP_INLINE ? len : 0; }  // bytes allocated for it
};

// Steps oldest first; the oldest can go as cheaply as the newest.
struct step_ring {
  step* items = nullptr;
  size_t head = 0;
  size_t count = 0;
  size_t cap = 0;
  step& at(size_t i) { return items[(head + i) % cap]; }
};

struct undo_history {
  step_ring done;                // what undo takes back, the newest last
  step_ring undone;              // what redo makes again, the next one last
  area building;                 // the step being recorded
  bool open = false;             // building holds a step
  unsigned long open_id = 0;     // undo_serial the open step belongs to
  bool applying = false;         // building is the reverse of a step being applied
  // undo_serial while changes go to building without further checks (a step
  // is open under it or being applied, and nothing was lost); 0 otherwise.
  unsigned long ready = 0;
  unsigned long lost_id = 0;     // memory ran out under this serial: record no more in it
  long records = 0;              // records written to building
  int last_line = 0;             // line of the last record written to building
  // The record not yet written, which the next change may extend.
  bool pending = false;
  int p_line = 0;
  int p_off = 0;
  int p_end_line = 0;            // where the new characters end
  int p_end_off = 0;
  long p_count = 0;
  area p_old;
  // The number of one line of the buffer, valid while ring_serial is unchanged:
  // the next change is nearly always near the last one.
  line* c_line = nullptr;
  int c_num = 0;
  unsigned long c_serial = 0;
  size_t held = 0;               // bytes allocated for the history
  long dropped = 0;              // steps dropped from the oldest end
  long saved = 0;                // state (dropped + done.count) of the file's text; -1 none
};

// realloc for the history's areas (null p: a new one); null when memory is out.
void* undo_realloc(void* p, size_t n);
int undo_line_slow(line* lp);
void undo_flush_pending();  // writes curbp's pending record to its step
void undo_record_slow(int num, int off, const char* old, int oldlen, long count, int end_num,
                      int end_off, line* lp, int at_num);

// How many lines after from lp is, when it is from or one of the two after
// it (the next change is nearly always there); -1 otherwise.
[[gnu::always_inline]] inline int lines_ahead(const line* from, const line* lp, const line* header) {
  if (from == lp) return 0;
  if (from == header) return -1;
  from = from->next;
  if (from == lp) return 1;
  if (from == header) return -1;
  return from->next == lp ? 2 : -1;
}

// Called before a change at line lp: the number of lp, or -1 when nothing is
// to be recorded. Opens the step the change belongs to.
[[gnu::always_inline]] inline int undo_line(line* lp) {
  if (undo_enabled && curbp != nullptr) {
    undo_history* h = curbp->undo;
    if (h != nullptr && h->ready == undo_serial && h->c_serial == ring_serial && h->c_line != nullptr) {
      const int ahead = lines_ahead(h->c_line, lp, curbp->header);
      if (ahead >= 0) {
        h->c_line = lp;
        h->c_num += ahead;
        return h->c_num;
      }
    }
  }
  return undo_line_slow(lp);
}

// ---- Numbers in 7-bit groups ------------------------------------------------------

constexpr size_t NUMBER_ROOM = 10;  // bytes of the longest number

// Writes v at w, where room for it was made; what follows it.
inline uint8_t* put_at(uint8_t* w, uint64_t v) {
  while (v >= 0x80) {
    *w++ = static_cast<uint8_t>(v | 0x80);
    v >>= 7;
  }
  *w++ = static_cast<uint8_t>(v);
  return w;
}

inline uint64_t zigzag(int64_t v) { return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63); }

// Copies n bytes. Short texts (a word replaced, a character typed) are the
// common case: they are copied in line, reading and writing only the n bytes.
inline void copy_bytes(uint8_t* to, const void* from, size_t n) {
  const uint8_t* f = static_cast<const uint8_t*>(from);
  if (n >= 8 && n <= 16) {
    __builtin_memcpy(to, f, 8);
    __builtin_memcpy(to + n - 8, f + n - 8, 8);
  } else if (n >= 4 && n < 8) {
    __builtin_memcpy(to, f, 4);
    __builtin_memcpy(to + n - 4, f + n - 4, 4);
  } else if (n < 4) {
    for (size_t i = 0; i < n; ++i) to[i] = f[i];
  } else {
    __builtin_memcpy(to, f, n);
  }
}

// Writes a record to the step being built, where room for it was made
// (4 * NUMBER_ROOM + oldlen bytes).
[[gnu::always_inline]] inline void write_record(undo_history* h, int line, int off, const void* old, size_t oldlen, long count) {
  area& a = h->building;
  uint8_t* w = a.data + a.len;
  w = put_at(w, zigzag(static_cast<int64_t>(line) - h->last_line));
  w = put_at(w, static_cast<uint64_t>(off));
  w = put_at(w, oldlen);
  w = put_at(w, static_cast<uint64_t>(count));
  copy_bytes(w, old, oldlen);
  a.len = static_cast<size_t>(w - a.data) + oldlen;
  h->last_line = line;
  ++h->records;
}

constexpr size_t P_OLD_KEPT = 4096;  // a pending text area larger than this is not kept

// After a change made at line number num (from undo_line): records that at
// (num, off) the oldlen bytes of old (a line end as '\n') gave way to count
// characters, which end at (end_num, end_off); lp is now line number at_num.
// Does nothing for num < 0.
[[gnu::always_inline]] inline void undo_record(int num, int off, const char* old, int oldlen, long count,
                                               int end_num, int end_off, line* lp, int at_num) {
  if (num < 0) return;
  undo_history* h = curbp->undo;
  if (h == nullptr || !h->pending) {
    return undo_record_slow(num, off, old, oldlen, count, end_num, end_off, lp, at_num);
  }
  const size_t n = static_cast<size_t>(oldlen);
  area& po = h->p_old;
  if (num == h->p_end_line && off == h->p_end_off) {
    // It begins where the pending record's new text ends (typing on,
    // deleting forward): it joins that record.
    if (n != 0) {
      if (po.cap - po.len < n) return undo_record_slow(num, off, old, oldlen, count, end_num, end_off, lp, at_num);
      copy_bytes(po.data + po.len, old, n);
      po.len += n;
    }
  } else {
    // A record of its own: the pending one is written to the step and this
    // one becomes pending, when there is room for both without allocating.
    area& a = h->building;
    if ((h->p_count == 0 && count == 0) || n > po.cap || po.cap > P_OLD_KEPT ||
        a.cap - a.len < 4 * NUMBER_ROOM + po.len || h->held > UNDO_LIMIT) {
      return undo_record_slow(num, off, old, oldlen, count, end_num, end_off, lp, at_num);
    }
    write_record(h, h->p_line, h->p_off, po.data, po.len, h->p_count);
    h->p_line = num;
    h->p_off = off;
    h->p_count = 0;
    copy_bytes(po.data, old, n);
    po.len = n;
  }
  h->p_count += count;
  h->p_end_line = end_num;
  h->p_end_off = end_off;
  h->c_line = lp;
  h->c_num = at_num;
  h->c_serial = ring_serial;
}

// undo_line and undo_record for a change complete in itself, made at lp
// after this call: the oldlen bytes of old at off give way to count
// characters (a replacement). When no record is pending it is written to the
// step at once, without waiting for a change that might continue it.
[[gnu::always_inline]] inline void undo_replacement(line* lp, int off, const char* old, int oldlen, long count) {
  const size_t n = static_cast<size_t>(oldlen);
  if (undo_enabled && curbp != nullptr) {
    undo_history* h = curbp->undo;
    if (h != nullptr && h->ready == undo_serial && h->c_serial == ring_serial && h->c_line != nullptr &&
        !h->pending && h->held <= UNDO_LIMIT && h->building.cap - h->building.len >= 4 * NUMBER_ROOM + n) {
      const int ahead = lines_ahead(h->c_line, lp, curbp->header);
      if (ahead >= 0) {
        const int num = h->c_num + ahead;
        write_record(h, num, off, old, n, count);
        h->c_line = lp;
        h->c_num = num;
        return;
      }
    }
  }
  const int num = undo_line(lp);
  if (num < 0) return;
  // Through the pending record, which is then written, so that the next
  // replacement finds none.
  undo_record(num, off, old, oldlen, count, num, off + static_cast<int>(count), lp, num);
  undo_flush_pending();
}

}  // namespace qv
