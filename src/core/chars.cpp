// The character layer: decoding, boundaries and widths from the C library.
#include "core/chars.h"

#include <langinfo.h>

#include <clocale>
#include <cstdint>
#include <cstring>
#include <cwctype>

#include "core/core.h"

namespace qv {

int locale_is_utf8() {
  const char* set = nl_langinfo(CODESET);
  return set != nullptr && (std::strcmp(set, "UTF-8") == 0 || std::strcmp(set, "utf8") == 0) ? TRUE
                                                                                             : FALSE;
}

void charinit() {
  std::setlocale(LC_CTYPE, "");
  utf8mode = locale_is_utf8();
}

int utf8_decode(const char* s, int n, wchar_t* wc) {
  const unsigned char b = static_cast<unsigned char>(*s);
  if (b < 0x80) {
    *wc = b;
    return 1;
  }
  std::mbstate_t st{};
  wchar_t w = 0;
  const size_t r = std::mbrtowc(&w, s, static_cast<size_t>(n < 4 ? n : 4), &st);
  if (r == 0 || r > 4) return 0;  // invalid, or cut short by the end of the text
  // The library takes care of overlong forms; code points past Unicode and
  // surrogates are ruled out here as well.
  if (w > 0x10FFFF || (w >= 0xD800 && w <= 0xDFFF)) return 0;
  *wc = w;
  return static_cast<int>(r);
}

namespace {

// A zero-width mark that joins the character before it.
bool is_mark(wchar_t w) { return w != 0 && wcwidth(w) == 0; }

// The unit (one sequence or one byte) at s and whether it can carry marks.
struct unit {
  int len;
  wchar_t wc;
  bool valid;
};

unit unit_at(const char* s, int n) {
  wchar_t w = 0;
  int len = utf8_decode(s, n, &w);
  if (len == 0) return {1, static_cast<unsigned char>(*s), false};
  return {len, w, true};
}

// A printable character (not a control, not unprintable) takes the marks after it.
bool is_base(const unit& u) {
  return u.valid && u.wc >= 0x20 && u.wc != 0x7F && wcwidth(u.wc) >= 0;
}

// The unit that ends at off of text, found by looking back over continuation bytes.
unit unit_before(const char* text, int off) {
  for (int back = 1; back <= 4 && back <= off; ++back) {
    const unsigned char b = static_cast<unsigned char>(text[off - back]);
    if ((b & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    unit u = unit_at(text + off - back, back);
    if (u.valid && u.len == back) return u;
    break;
  }
  return {1, static_cast<unsigned char>(text[off - 1]), false};
}

}  // namespace

int char_len_slow(const char* s, int n) {
  unit u = unit_at(s, n);
  if (!is_base(u)) return u.len;
  int len = u.len;
  while (len < n) {
    const unsigned char b = static_cast<unsigned char>(s[len]);
    if (b < 0x80) break;
    unit m = unit_at(s + len, n - len);
    if (!m.valid || !is_mark(m.wc)) break;
    len += m.len;
  }
  return len;
}

int char_start_slow(const char* text, int off) {
  int start = off;
  for (;;) {
    unit u = unit_before(text, start);
    if (!u.valid || !is_mark(u.wc)) {
      // The unit before the marks (if any) carries them when it is a base.
      return is_base(u) ? start - u.len : (start == off ? off - u.len : start);
    }
    start -= u.len;
    if (start == 0) return 0;  // marks at the start of the text: a lone mark carries the rest
  }
}

char_shape shape_of(const char* s, int n) {
  const unsigned char b = static_cast<unsigned char>(*s);
  if (b == '\t') return {1, SHOW_TAB, 0};
  if (b < 0x20 || b == 0x7F) return {1, SHOW_CONTROL, 2};
  if (!utf8mode) {
    if (b >= 0x80 && b < 0xA0) return {1, SHOW_HEX, 4};
    return {1, SHOW_PLAIN, 1};
  }
  if (b < 0x80 && (n < 2 || static_cast<unsigned char>(s[1]) < 0x80)) return {1, SHOW_PLAIN, 1};
  const int len = char_len_slow(s, n);
  if (len == 1 && b < 0x80) return {1, SHOW_PLAIN, 1};
  unit u = unit_at(s, n);
  if (!is_base(u)) return {len, SHOW_HEX, 4 * len};
  int w = wcwidth(u.wc);
  if (w == 0) w = 1;  // a mark with nothing to stand on shows on a space
  return {len, SHOW_GLYPH, w};
}

int char_column_slow(int col, const char* s, int n) {
  char_shape sh = shape_of(s, n);
  return sh.show == SHOW_TAB ? (col | tabmask) + 1 : col + sh.width;
}

int char_code(const char* s, int n) {
  if (!utf8mode) return static_cast<unsigned char>(*s);
  unit u = unit_at(s, n);
  return static_cast<int>(u.wc);
}

int char_encode(int c, char* out) {
  if (!utf8mode) {
    if (c < 0 || c > 0xFF) return 0;
    out[0] = static_cast<char>(c);
    return 1;
  }
  if (c < 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  std::mbstate_t st{};
  const size_t r = std::wcrtomb(out, static_cast<wchar_t>(c), &st);
  return r == static_cast<size_t>(-1) ? 0 : static_cast<int>(r);
}

namespace {

// The columns of the eight bytes at s when they are ASCII without a tab (a
// control character two columns, others one) and the byte after them (when
// there is one) starts a character of its own, so that none of them begins a
// sequence with what follows; -1 otherwise.
int ascii_run_width(const char* s, int left) {
  uint64_t w;
  std::memcpy(&w, s, 8);
  constexpr uint64_t ones = 0x0101010101010101ULL, highs = 0x8080808080808080ULL;
  const uint64_t t = w ^ (0x09 * ones);
  if (((w & highs) | ((t - ones) & ~t & highs)) != 0) return -1;  // a byte 0x80.. or a tab
  if (left > 8 && static_cast<unsigned char>(s[8]) >= 0x80) return -1;
  // Exact byte by byte (no carry leaves a byte under 0x80): the high bit of
  // b + 0x60 is clear for b under 0x20, that of b + 1 set for 0x7F only.
  const uint64_t below = ~(w + 0x60 * ones) & highs;
  const uint64_t del = (w + ones) & highs;
  return 8 + __builtin_popcountll(below | del);
}

}  // namespace

int column_walk(const char* s, int used, int* off, int col, int end) {
  int i = *off;
  while (i < end) {
    const int w = end - i >= 8 ? ascii_run_width(s + i, used - i) : -1;
    if (w >= 0) {
      col += w;
      i += 8;
      continue;
    }
    col = char_column(col, s + i, used - i);
    i = char_next(s, used, i);
  }
  *off = i;
  return col;
}

int column_at(const char* s, int used, int end) {
  int off = 0;
  return column_walk(s, used, &off, 0, end);
}

int offset_past_column_from(const char* s, int used, int from, int col, int goal, int* start) {
  int i = from;
  while (i < used) {
    const int w = used - i >= 8 && col + 16 <= goal ? ascii_run_width(s + i, used - i) : -1;
    if (w >= 0) {
      col += w;
      i += 8;
      continue;
    }
    const int next = char_column(col, s + i, used - i);
    if (next > goal) break;
    col = next;
    i = char_next(s, used, i);
  }
  *start = col;
  return i;
}

int offset_past_column(const char* s, int used, int goal, int* start) {
  return offset_past_column_from(s, used, 0, 0, goal, start);
}

int text_width(const char* s, int n) {
  int col = 0;
  for (int i = 0; i < n; i = char_next(s, n, i)) col = char_column(col, s + i, n - i);
  return col;
}

int char_cut(const char* s, int max) {
  const int n = static_cast<int>(std::strlen(s));
  if (n <= max) return n;
  if (!utf8mode || max <= 0) return max < 0 ? 0 : max;
  int cut = 0;
  for (int next = 0; next <= max; next = char_next(s, n, cut)) cut = next;
  return cut;
}

int char_count(const char* s, int n) {
  if (!utf8mode) return n;
  int count = 0;
  for (int i = 0; i < n; i = char_next(s, n, i)) ++count;
  return count;
}

int char_offset(const char* s, int n, int k) {
  if (!utf8mode) return k < n ? k : n;
  int i = 0;
  while (k-- > 0 && i < n) i = char_next(s, n, i);
  return i;
}

int char_span(const line* lp, int off, int n, const line* hdr) {
  if (!utf8mode || n <= 0) return n;
  int bytes = 0;
  while (n > 0) {
    if (lp == hdr) return bytes + n;
    if (off >= lp->used) {
      ++bytes;
      lp = lp->next;
      off = 0;
    } else {
      const int next = char_next(lp->text, lp->used, off);
      bytes += next - off;
      off = next;
    }
    --n;
  }
  return bytes;
}

int char_key(const char* s, int n, int* len) {
  const unsigned char b = static_cast<unsigned char>(*s);
  if (!utf8mode || (b < 0x80 && (n < 2 || static_cast<unsigned char>(s[1]) < 0x80))) {
    *len = 1;
    return b;
  }
  const int whole = char_len_slow(s, n);
  *len = whole;
  wchar_t w = 0;
  const int base = utf8_decode(s, n, &w);
  if (base == 0) return KEY_BYTE + b;
  if (base == whole) return static_cast<int>(w);
  unsigned h = 0;
  for (int i = base; i < whole; ++i) h = h * 31 + static_cast<unsigned char>(s[i]);
  return static_cast<int>(w) | static_cast<int>((1 + h % 1023) << 21);
}

int key_fold(int key) {
  const int base = key & KEY_BASE_MASK;
  if (base >= KEY_BYTE) return key;
  return (key & ~KEY_BASE_MASK) | char_upper(base);
}

bool char_is_alnum(int c) { return std::iswalnum(static_cast<wint_t>(c)) != 0; }

int char_upper(int c) {
  if (c < 0x80) return c >= 'a' && c <= 'z' ? c - 0x20 : c;
  const int u = static_cast<int>(std::towupper(static_cast<wint_t>(c)));
  return u < 0x80 ? c : u;
}

int case_upper(int c) {
  if (c < 0x80) return c >= 'a' && c <= 'z' ? c - 0x20 : c;
  return static_cast<int>(std::towupper(static_cast<wint_t>(c)));
}

int case_lower(int c) {
  if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 0x20 : c;
  return static_cast<int>(std::towlower(static_cast<wint_t>(c)));
}

int char_lower(int c) {
  if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 0x20 : c;
  const int l = static_cast<int>(std::towlower(static_cast<wint_t>(c)));
  return l < 0x80 ? c : l;
}

}  // namespace qv
