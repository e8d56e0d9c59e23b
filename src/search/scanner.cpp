// The plain scanner and the character primitives every scanner shares.
#include "search/search.h"

#include "core/chars.h"
#include "display/display.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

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

// UTF-8 text folds bytes only in ASCII: the letters and { | } onto upper case.
struct ascii_fold_table {
  uint8_t fold[256];
  constexpr ascii_fold_table() : fold() {
    for (int c = 0; c < 256; ++c) fold[c] = static_cast<uint8_t>(c >= 0x61 && c <= 0x7D ? c - 0x20 : c);
  }
};
constexpr ascii_fold_table ascii_fold;

// A key without case: ASCII as in the byte mode, the rest by the library.
int search_fold(int key) { return key < 0x80 ? ascii_fold.fold[key] : key_fold(key); }

const uint8_t* fold_for_current() { return fold_table(); }

// Moves over characters that cannot start a match without leaving the line,
// so that a long buffer costs one tight loop per line. Stops on the line's end
// (forward) or start (reverse), where the general step takes over.
void skip_in_line(line* lp, int& off, int direct, int first, const uint8_t* fold) {
  const unsigned char* t = reinterpret_cast<const unsigned char*>(ltext(lp));
  if (direct == SEARCH_FORWARD) {
    int used = llength(lp);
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
  if (utf8mode) {
    if (bc == pc) return TRUE;
    if (fold_table() == tables.same) return FALSE;
    return search_fold(bc) == search_fold(pc) ? TRUE : FALSE;
  }
  const uint8_t* fold = fold_for_current();
  return fold[bc & 0xFF] == fold[pc & 0xFF] ? TRUE : FALSE;
}

int step_char(line*& curline, int& curoff, int direct) {
  if (direct == SEARCH_FORWARD) {
    if (curoff == llength(curline)) {
      curline = lforw(curline);
      curoff = 0;
      return '\n';
    }
    return lgetc(curline, curoff++);
  }
  if (curoff == 0) {
    curline = lback(curline);
    curoff = llength(curline);
    return '\n';
  }
  return lgetc(curline, --curoff);
}

int step_key(line*& curline, int& curoff, int direct) {
  if (!utf8mode) return step_char(curline, curoff, direct);
  int len = 0;
  if (direct == SEARCH_FORWARD) {
    if (curoff == llength(curline)) return step_char(curline, curoff, direct);
    const int key = char_key(ltext(curline) + curoff, llength(curline) - curoff, &len);
    curoff += len;
    return key;
  }
  if (curoff == 0) return step_char(curline, curoff, direct);
  const int start = char_prev(ltext(curline), curoff);
  const int key = char_key(ltext(curline) + start, curoff - start, &len);
  curoff = start;
  return key;
}

int boundry(line* curline, int curoff, int direct) {
  line* header = curwp->buf->header;
  if (direct == SEARCH_FORWARD) return curoff == llength(curline) && lforw(curline) == header ? TRUE : FALSE;
  return curoff == 0 && lback(curline) == header ? TRUE : FALSE;
}

int crosses_end(line* curline, int curoff, int direct) {
  line* header = curwp->buf->header;
  if (direct == SEARCH_FORWARD) return curline == header ? TRUE : FALSE;
  return curoff == 0 && lback(curline) == header ? TRUE : FALSE;
}

namespace {

// A replace scans for the same pattern many times over: the keys of the last
// pattern are kept (pattern_keys), and so are the forms of its first character
// (forms_of); scanner_forget drops both.
std::string cached_text;
int cached_direct = -1;
std::vector<int> cached_keys;

// UTF-8 text: the pattern as the keys of its characters, in the order the scan
// reads them (a reverse scan gets the pattern reversed byte by byte, as tap).
const std::vector<int>& pattern_keys(const char* patrn, int direct) {
  if (direct == cached_direct && cached_text == patrn) return cached_keys;
  cached_text = patrn;
  cached_direct = direct;
  cached_keys.clear();
  std::string text(patrn);
  if (direct == SEARCH_REVERSE) std::reverse(text.begin(), text.end());
  const int n = static_cast<int>(text.size());
  for (int i = 0; i < n;) {
    int len = 1;
    cached_keys.push_back(text[i] == '\n' ? '\n' : char_key(text.data() + i, n - i, &len));
    i += len;
  }
  if (direct == SEARCH_REVERSE) std::reverse(cached_keys.begin(), cached_keys.end());
  return cached_keys;
}

// The UTF-8 forms that the first character of a pattern can take in the text:
// itself, and without EXACT every character of the same capital. None when it
// is ASCII (skipped otherwise), has marks, or has too many forms: then every
// character is looked at.
constexpr int MAX_FORMS = 8;
struct first_forms {
  int count = 0;
  char text[MAX_FORMS][4] = {};
  int len[MAX_FORMS] = {};
  uint8_t starts[256] = {};     // for each byte, the forms (bits) that begin with it
};

first_forms compute_forms(int key, bool exact) {
  first_forms f;
  if (key < 0x80 || key >= KEY_BYTE) return f;
  auto add = [&f](int c) {
    if (f.count == MAX_FORMS) return false;
    const int n = char_encode(c, f.text[f.count]);
    if (n > 0) f.len[f.count++] = n;
    return true;
  };
  if (exact) {
    add(key);
  } else {
    const int capital = char_upper(key);
    for (int c = 0x80; c < 0x20000; ++c) {
      if (c >= 0xD800 && c <= 0xDFFF) continue;
      if (char_upper(c) == capital && !add(c)) return first_forms{};
    }
  }
  for (int k = 0; k < f.count; ++k)
    f.starts[static_cast<unsigned char>(f.text[k][0])] |= static_cast<uint8_t>(1u << k);
  return f;
}

int cached_key = -1;
bool cached_exact = false;
first_forms cached_forms;

// The cached_forms of the last pattern looked for, kept for a replace's many scans.
const first_forms& forms_of(int key, bool exact) {
  if (key != cached_key || exact != cached_exact) {
    cached_forms = compute_forms(key, exact);
    cached_key = key;
    cached_exact = exact;
  }
  return cached_forms;
}

// Moves forward over the bytes of the line where none of the forms begins.
void skip_to_forms(line* lp, int& off, const first_forms& f) {
  const unsigned char* t = reinterpret_cast<const unsigned char*>(ltext(lp));
  const int used = llength(lp);
  for (; off < used; ++off) {
    const unsigned mask = f.starts[t[off]];
    if (mask == 0) continue;
    for (int k = 0; k < f.count; ++k) {
      if ((mask & (1u << k)) == 0 || off + f.len[k] > used) continue;
      if (std::memcmp(t + off + 1, f.text[k] + 1, static_cast<size_t>(f.len[k] - 1)) == 0 &&
          char_boundary(ltext(lp), used, off))
        return;
    }
  }
}

// The plain scan over characters: compares keys, folded unless EXACT; a
// candidate starts only where a character starts, and a match covers whole
// characters. matchlen is the match's length in bytes.
int scan_chars(const char* patrn, int direct, int beg_or_end) {
  const std::vector<int>& keys = pattern_keys(patrn, direct);
  if (keys.empty()) return FALSE;
  const bool exact = fold_table() == tables.same;
  auto fold = [exact](int k) { return exact ? k : search_fold(k); };
  const int first = fold(keys[0]);
  // An ASCII first character is found byte by byte: no other character
  // folds onto ASCII.
  const uint8_t* ascii = exact ? tables.same : ascii_fold.fold;
  const bool skip = first < 0x80;
  static const first_forms none;
  const first_forms& forms = direct == SEARCH_FORWARD && !skip ? forms_of(keys[0], exact) : none;
  line* lp = curwp->dot_line;
  int off = curwp->dot_offset;
  for (;;) {
    if (skip) skip_in_line(lp, off, direct, first, ascii);
    if (forms.count > 0) skip_to_forms(lp, off, forms);
    // Backwards the skip may stop between a letter and its marks.
    if (!char_boundary(ltext(lp), llength(lp), off)) off = char_prev(ltext(lp), off);
    if (boundry(lp, off, direct)) return FALSE;
    line* start_line = lp;
    int start_off = off;
    bool crossed = crosses_end(lp, off, direct);
    int c = step_key(lp, off, direct);
    if (crossed || fold(c) != first) continue;
    line* l2 = lp;
    int o2 = off;
    long bytes = lp != start_line ? 1 : std::abs(off - start_off);
    size_t i = 1;
    for (; i < keys.size(); ++i) {
      if (crosses_end(l2, o2, direct)) break;
      line* before = l2;
      const int boff = o2;
      if (fold(step_key(l2, o2, direct)) != fold(keys[i])) break;
      bytes += l2 != before ? 1 : std::abs(o2 - boff);
    }
    if (i < keys.size()) continue;
    matchlen = static_cast<int>(bytes);
    return take_match(start_line, start_off, l2, o2, direct, beg_or_end);
  }
}

}  // namespace

void scanner_forget() {
  cached_text.clear();
  cached_direct = -1;
  cached_keys.clear();
  cached_key = -1;
  cached_exact = false;
  cached_forms = first_forms{};
}

int scanner(const char* patrn, int direct, int beg_or_end) {
  // An ASCII pattern is matched byte by byte in UTF-8 text as well: its bytes
  // can only match ASCII characters, and the match must not end on a letter
  // whose marks follow.
  bool ascii = true;
  for (const char* s = patrn; *s != '\0' && ascii; ++s) ascii = static_cast<unsigned char>(*s) < 0x80;
  if (utf8mode && !ascii) return scan_chars(patrn, direct, beg_or_end);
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
    if (utf8mode) {
      const line* end_line = direct == SEARCH_FORWARD ? l2 : start_line;
      const int end_off = direct == SEARCH_FORWARD ? o2 : start_off;
      if (!char_boundary(ltext(end_line), llength(end_line), end_off)) continue;
    }
    matchlen = plen;
    return take_match(start_line, start_off, l2, o2, direct, beg_or_end);
  }
}

int take_match(line* start_line, int start_off, line* end_line, int end_off, int direct, int beg_or_end) {
  matchline = start_line;
  matchoff = start_off;
  matchdir = direct;
  const bool to_end = (direct == SEARCH_FORWARD) == (beg_or_end == DOT_AT_END);
  curwp->dot_line = to_end ? end_line : start_line;
  curwp->dot_offset = to_end ? end_off : start_off;
  curwp->flags |= REDRAW_MOVE;
  // A reverse scan starts after the match and ends at its start.
  const text_pos at{start_line, start_off}, to{end_line, end_off};
  if (direct == SEARCH_FORWARD)
    show_match(curwp, at, to);
  else
    show_match(curwp, to, at);
  return TRUE;
}

}  // namespace qv
