// The common cases of journal recording, inline in the line primitives: the
// change is at the line of the last one and continues its text (typing on, a
// paste going on). Everything else goes to core/journal.cpp.
#pragma once

#include "core/core.h"
#include "core/journal.h"

namespace qv {

// journal_line, with the line of the last change answered here.
[[gnu::always_inline]] inline int journal_line_fast(line* lp) {
  buffer* bp = curbp;
  if (bp == nullptr) return -1;
  journal_log* jl = bp->journal;
  if (jl == nullptr) return bp->jbase ? journal_line(lp) : -1;
  if (jl->c_line == lp && jl->c_serial == ring_serial && !journal_replaying && journal_enabled &&
      (bp->modes & MODE_CRYPT) == 0) {
    return jl->c_num;
  }
  return journal_line(lp);
}

// journal_insert, with one byte that continues the pending text appended here.
[[gnu::always_inline]] inline void journal_insert_fast(int num, int off, const char* s, int n, bool raw, line* lp,
                                                       int at_num) {
  if (num < 0) return;
  journal_log* jl = curbp->journal;
  if (jl != nullptr && n == 1 && !raw && *s != '\n' && jl->p_kind == 'I' && num == jl->p_end_line &&
      off == jl->p_end_off && jl->p_text.len < jl->p_text.cap) {
    jl->p_text.data[jl->p_text.len++] = static_cast<uint8_t>(*s);
    ++jl->p_end_off;
    journal_waiting = 1;
    jl->c_line = lp;
    jl->c_num = at_num;
    jl->c_serial = ring_serial;
    return;
  }
  journal_insert(num, off, s, n, raw, lp, at_num);
}

}  // namespace qv
