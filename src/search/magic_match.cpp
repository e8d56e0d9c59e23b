// The MAGIC matcher: element tests, matching at one position with greedy,
// backtracking closures, and the scan over the buffer.
#include "search/search.h"

#include "core/chars.h"

#include <cstdint>
#include <cstdlib>
#include <vector>
#include <unordered_set>

#include "display/display.h"

namespace qv {

namespace {

// Closures backtrack, and closures in a row can try exponentially many ways
// to split one run ("a*a*a*...b" against a line of a's). Whether the rest of
// a pattern matches from a position never changes during one attempt, so once
// an attempt has tried many splits, the positions where a rest failed are
// remembered and not tried again: the work stays polynomial.
constexpr long MEMO_AFTER_TRIES = 512;

struct rest_key {
  const pattern_element* rest;
  const line* lp;
  int off;
  bool operator==(const rest_key&) const = default;
};

struct rest_key_hash {
  size_t operator()(const rest_key& k) const {
    size_t h = std::hash<const void*>()(k.rest);
    h = h * 1000003u ^ std::hash<const void*>()(k.lp);
    return h * 1000003u ^ static_cast<size_t>(k.off);
  }
};

int match_depth = 0;    // nesting of match_here; 0 between attempts
long rest_tries = 0;    // rests tried in this attempt
// Rests of the pattern that failed from a position in this attempt, noted by
// rest_matches once it has become expensive; emptied as each attempt starts.
std::unordered_set<rest_key, rest_key_hash> failed_rests;

bool exact_mode() {
  return (curwp->buf->modes & MODE_EXACT) != 0;
}

bool is_class_letter(int c) {
  return (c >= 0x41 && c <= 0x5D) || (c >= 0x61 && c <= 0x7D) || c >= 0xC0;
}

// UTF-8 text: a character is in a class by its base; without EXACT also when
// a member has its upper case, as a literal matches.
bool in_class_key(int key, const uint8_t* bitmap) {
  const int base = key & KEY_BASE_MASK;
  if (class_has_key(base, bitmap)) return true;
  if (exact_mode() || base >= KEY_BYTE) return false;
  if (base < 0x80) return is_class_letter(base) && class_has_key(base ^ 0x20, bitmap);
  // A member folds as a literal does: the same char_upper.
  return class_has_folded(char_upper(base), char_lower(base), bitmap);
}

bool in_class(int c, const uint8_t* bitmap) {
  if (utf8mode) return in_class_key(c, bitmap);
  if (class_has_char(c, bitmap)) return true;
  return !exact_mode() && is_class_letter(c) && class_has_char(c ^ 0x20, bitmap);
}

// How many characters from (lp, off) on satisfy a repeated element. A closure
// never matches a line break, so its run never leaves the line.
int closure_run(const pattern_element* mp, line* lp, int off, int direct) {
  int count = 0;
  if (direct == SEARCH_FORWARD) {
    while (off + count < llength(lp) && element_matches(lgetc(lp, off + count), mp)) ++count;
  } else {
    while (off - count > 0 && element_matches(lgetc(lp, off - count - 1), mp)) ++count;
  }
  return count;
}

// Moves over positions of the line where the first element cannot match, so
// that a scan of a long buffer is one tight loop per line. Stops where a
// match may begin or at the line's end (forward) or start (reverse), where
// the general step takes over.
void skip_hopeless(const pattern_element* mp, line* lp, int& off, int direct) {
  const unsigned char* t = reinterpret_cast<const unsigned char*>(ltext(lp));
  const int used = llength(lp);
  switch (mp->kind) {
    case PE_LITERAL: {
      // A character of several bytes (UTF-8) is found by the general step.
      if (utf8mode && mp->value.c >= 0x80) break;
      const uint8_t* fold = fold_table();
      const int want = fold[mp->value.c & 0xFF];
      if (direct == SEARCH_FORWARD) {
        while (off < used && fold[t[off]] != want) ++off;
      } else {
        while (off > 0 && fold[t[off - 1]] != want) --off;
      }
      break;
    }
    case PE_LINE_START:
      // Only offset 0 can match: forward the next one is on the next line.
      if (direct == SEARCH_FORWARD) {
        if (off > 0) off = used;
      } else {
        off = 0;
      }
      break;
    case PE_LINE_END:
      if (direct == SEARCH_FORWARD) {
        off = used;
      } else if (off < used) {
        off = 0;  // the previous line's end is the next candidate
      }
      break;
    default:
      break;
  }
}

}  // namespace

int element_matches(int c, const pattern_element* mt) {
  if (!utf8mode) c &= 0xFF;
  switch (mt->kind & PE_KIND_MASK) {
    case PE_LITERAL:
      return eq(c, mt->value.c);
    case PE_ANY:
      return c != '\n' ? TRUE : FALSE;
    case PE_CLASS:
      return in_class(c, mt->value.cclass) ? TRUE : FALSE;
    case PE_NOT_CLASS:
      return in_class(c, mt->value.cclass) ? FALSE : TRUE;
    default:
      mlwrite("mceq: what is %d?", mt->kind & PE_KIND_MASK);
      return FALSE;
  }
}

namespace {

int match_at(pattern_element* mcptr, int direct, line*& pcwline, int& pcwoff);

// Tries the rest of a pattern after a closure, remembering failures once the
// attempt has become expensive.
bool rest_matches(pattern_element* rest, int direct, line*& lp, int& off) {
  const bool memo = ++rest_tries > MEMO_AFTER_TRIES;
  const rest_key key{rest, lp, off};
  if (memo && failed_rests.count(key) != 0) return false;
  if (match_at(rest, direct, lp, off)) return true;
  if (memo) failed_rests.insert(key);
  return false;
}

}  // namespace

int match_here(pattern_element* mcptr, int direct, line*& pcwline, int& pcwoff) {
  if (match_depth == 0) {
    rest_tries = 0;
    if (!failed_rests.empty()) failed_rests.clear();
  }
  ++match_depth;
  const int status = match_at(mcptr, direct, pcwline, pcwoff);
  --match_depth;
  return status;
}

namespace {

int match_at(pattern_element* mcptr, int direct, line*& pcwline, int& pcwoff) {
  line* lp = pcwline;
  int off = pcwoff;
  int len = 0;
  pattern_element* mp = mcptr;
  if (mp->kind == PE_LINE_START) {
    if (off != 0) return FALSE;
    ++mp;
  }
  if (mp->kind == PE_LINE_END) {
    if (off != llength(lp)) return FALSE;
    ++mp;
  }
  for (; mp->kind != PE_END; ++mp) {
    if ((mp->kind & PE_REPEAT) && utf8mode) {
      // As below, over characters of any length: the run's positions are kept.
      std::vector<int> at{off};
      for (int o = off;;) {
        if (direct == SEARCH_FORWARD ? o >= llength(lp) : o <= 0) break;
        line* l = lp;
        if (!element_matches(step_key(l, o, direct), mp)) break;
        at.push_back(o);
      }
      for (size_t k = at.size(); k-- > 0;) {
        line* rest_line = lp;
        int rest_off = at[k];
        if (rest_matches(mp + 1, direct, rest_line, rest_off)) {
          matchlen += len + std::abs(at[k] - off);
          pcwline = rest_line;
          pcwoff = rest_off;
          return TRUE;
        }
      }
      return FALSE;
    }
    if (mp->kind & PE_REPEAT) {
      // Greedy: take the longest run, then give back one character at a time
      // until the rest of the pattern matches.
      int count = closure_run(mp, lp, off, direct);
      for (int k = count; k >= 0; --k) {
        line* rest_line = lp;
        int rest_off = direct == SEARCH_FORWARD ? off + k : off - k;
        if (rest_matches(mp + 1, direct, rest_line, rest_off)) {
          matchlen += len + k;
          pcwline = rest_line;
          pcwoff = rest_off;
          return TRUE;
        }
      }
      return FALSE;
    }
    switch (mp->kind & PE_KIND_MASK) {
      case PE_LINE_START:
        if (off != 0) return FALSE;
        break;
      case PE_LINE_END:
        if (off != llength(lp)) return FALSE;
        break;
      default:
      {
        if (crosses_end(lp, off, direct)) return FALSE;
        const line* before = lp;
        const int boff = off;
        if (!element_matches(step_key(lp, off, direct), mp)) return FALSE;
        len += lp != before ? 1 : std::abs(off - boff);
        break;
      }
    }
  }
  matchlen += len;
  pcwline = lp;
  pcwoff = off;
  return TRUE;
}

}  // namespace

int mcscanner(pattern_element* mcpatrn, int direct, int beg_or_end) {
  line* header = curwp->buf->header;
  line* lp = curwp->dot_line;
  int off = curwp->dot_offset;
  for (;;) {
    if (lp != header) skip_hopeless(mcpatrn, lp, off, direct);
    // Backwards the skip may stop between a letter and its marks.
    if (!char_boundary(ltext(lp), llength(lp), off)) off = char_prev(ltext(lp), off);
    if (boundry(lp, off, direct)) return FALSE;
    // A forward match never starts after the buffer's last line end.
    if (direct == SEARCH_REVERSE || lp != header) {
      matchlen = 0;
      line* end_line = lp;
      int end_off = off;
      if (match_here(mcpatrn, direct, end_line, end_off)) {
        return take_match(lp, off, end_line, end_off, direct, beg_or_end);
      }
    }
    step_key(lp, off, direct);
  }
}

}  // namespace qv
