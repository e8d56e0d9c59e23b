// The plain scanner and the character primitives every scanner shares.
#include "search/search.h"

#include <cstring>

namespace qv {

namespace {

// Folding table of eq: the lower-case letters of both halves (with { | } and
// their upper-half partners) onto upper case.
struct fold_tables {
  uint8_t fold[256];
  uint8_t same[256];
  constexpr fold_tables() : fold(), same() {
    for (int c = 0; c < 256; ++c) {
      bool lower = (c >= 0x61 && c <= 0x7D) || (c >= 0xE0 && c <= 0xFC);
      fold[c] = static_cast<uint8_t>(lower ? c - 0x20 : c);
      same[c] = static_cast<uint8_t>(c);
    }
  }
};
constexpr fold_tables tables;

const uint8_t* fold_for_current() { return fold_table(); }

// Moves over characters that cannot start a match without leaving the line,
// so that a long buffer costs one tight loop per line. Stops on the line's end
// (forward) or start (reverse), where the general step takes over.
void skip_in_line(line* lp, int& off, int direct, int first, const uint8_t* fold) {
  const unsigned char* t = reinterpret_cast<const unsigned char*>(lp->text);
  if (direct == SEARCH_FORWARD) {
    int used = lp->used;
    if (fold == tables.same) {
      const void* hit = off < used ? std::memchr(t + off, first, static_cast<size_t>(used - off)) : nullptr;
      off = hit ? static_cast<int>(static_cast<const unsigned char*>(hit) - t) : used;
      return;
    }
    while (off < used && fold[t[off]] != first) ++off;
  } else {
    while (off > 0 && fold[t[off - 1]] != first) --off;
  }
}

}  // namespace

const uint8_t* fold_table() {
  bool exact = curwp != nullptr && curwp->buf != nullptr && (curwp->buf->modes & MODE_EXACT) != 0;
  return exact ? tables.same : tables.fold;
}

int eq(int bc, int pc) {
  const uint8_t* fold = fold_for_current();
  return fold[bc & 0xFF] == fold[pc & 0xFF] ? TRUE : FALSE;
}

int step_char(line*& curline, int& curoff, int direct) {
  if (direct == SEARCH_FORWARD) {
    if (curoff == curline->used) {
      curline = curline->next;
      curoff = 0;
      return '\n';
    }
    return lgetc(curline, curoff++);
  }
  if (curoff == 0) {
    curline = curline->prev;
    curoff = curline->used;
    return '\n';
  }
  return lgetc(curline, --curoff);
}

int boundry(line* curline, int curoff, int direct) {
  line* header = curwp->buf->header;
  if (direct == SEARCH_FORWARD) return curoff == curline->used && curline->next == header ? TRUE : FALSE;
  return curoff == 0 && curline->prev == header ? TRUE : FALSE;
}

int crosses_end(line* curline, int curoff, int direct) {
  line* header = curwp->buf->header;
  if (direct == SEARCH_FORWARD) return curline == header ? TRUE : FALSE;
  return curoff == 0 && curline->prev == header ? TRUE : FALSE;
}

int scanner(const char* patrn, int direct, int beg_or_end) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(patrn);
  int plen = static_cast<int>(std::strlen(patrn));
  if (plen == 0) return FALSE;
  const uint8_t* fold = fold_for_current();
  int first = fold[p[0]];
  line* lp = curwp->dot_line;
  int off = curwp->dot_offset;
  for (;;) {
    skip_in_line(lp, off, direct, first, fold);
    if (boundry(lp, off, direct)) return FALSE;
    line* start_line = lp;
    int start_off = off;
    bool crossed = crosses_end(lp, off, direct);
    int c = step_char(lp, off, direct);
    if (crossed || fold[c] != first) continue;
    // The rest of the pattern is compared from a second cursor, so that a
    // failed attempt resumes one character after the first one.
    line* l2 = lp;
    int o2 = off;
    int i = 1;
    for (; i < plen; ++i) {
      if (crosses_end(l2, o2, direct)) break;
      if (fold[step_char(l2, o2, direct)] != fold[p[i]]) break;
    }
    if (i < plen) continue;
    matchline = start_line;
    matchoff = start_off;
    matchlen = plen;
    matchdir = direct;
    bool to_cursor = (direct == SEARCH_FORWARD) == (beg_or_end == DOT_AT_END);
    curwp->dot_line = to_cursor ? l2 : start_line;
    curwp->dot_offset = to_cursor ? o2 : start_off;
    curwp->flags |= REDRAW_MOVE;
    return TRUE;
  }
}

}  // namespace qv
