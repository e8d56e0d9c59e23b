// Characters of the text. In the byte mode (any locale whose character set is
// not UTF-8) every byte is a character of its own. In UTF-8 mode a character
// is a valid UTF-8 sequence (shortest form, at most U+10FFFF, no surrogate)
// together with the zero-width marks that follow it when it is printable; any
// byte outside a valid sequence is a character of its own. Decoding and widths
// come from the C library of the locale (mbrtowc, wcwidth).
//
// Everything here works on byte offsets into a text and never changes bytes:
// invalid sequences stay as they are. ASCII takes a fast path that calls
// nothing, and the byte mode answers as it always did, one byte at a time.
#pragma once

#include <cwchar>

#include "core/core.h"

namespace qv {

// utf8mode (core/globals.h) tells the two modes apart.

// Reads the locale (setlocale of LC_CTYPE from the environment) and sets
// utf8mode when its character set is UTF-8.
void charinit();
int locale_is_utf8();  // TRUE when the C library's present character set is UTF-8

// How a character shows on the screen.
constexpr int SHOW_PLAIN = 0;   // one byte stored as it is (ASCII, or 0xA0..0xFF in the byte mode)
constexpr int SHOW_TAB = 1;     // a tab, up to the next tab stop
constexpr int SHOW_CONTROL = 2; // below 32 or DEL: "^X"
constexpr int SHOW_HEX = 3;     // every byte as "<hh>": invalid bytes, 0x80..0x9F, unprintable code points
constexpr int SHOW_GLYPH = 4;   // a multi-byte character with its marks, width columns

struct char_shape {
  int len;                      // bytes of the character
  int show;                     // SHOW_*
  int width;                    // columns (tabs excepted); a lone mark takes one, shown on a space
};

// Decodes the UTF-8 sequence at s (n >= 1 bytes there): its length 1..4 with the
// code point in *wc, or 0 when s does not begin a valid sequence.
int utf8_decode(const char* s, int n, wchar_t* wc);

// The character at s (n >= 1 bytes there up to the end of the text).
char_shape shape_of(const char* s, int n);

// Length of the character at s (n >= 1 bytes there), in the slow case.
int char_len_slow(const char* s, int n);
// Offset of the start of the character that ends at off (0 < off), in the slow case.
int char_start_slow(const char* text, int off);

// Offset just after the character at off of text (used bytes; off < used).
inline int char_next(const char* text, int used, int off) {
  if (!utf8mode) return off + 1;
  const unsigned char* t = reinterpret_cast<const unsigned char*>(text);
  if (t[off] < 0x80 && (off + 1 >= used || t[off + 1] < 0x80)) return off + 1;
  return off + char_len_slow(text + off, used - off);
}

// Offset of the character that ends at off (0 < off).
inline int char_prev(const char* text, int off) {
  if (!utf8mode || static_cast<unsigned char>(text[off - 1]) < 0x80) return off - 1;
  return char_start_slow(text, off);
}

// Whether off (0..used) is where a character of text begins or the text ends.
inline bool char_boundary(const char* text, int used, int off) {
  if (!utf8mode || off == 0 || off >= used || static_cast<unsigned char>(text[off]) < 0x80) return true;
  return char_next(text, used, char_prev(text, off)) == off;
}

// The display column after the character at s (n bytes there) shown from col:
// a tab to the next tab stop, a control character two columns, "<hh>" four
// columns a byte, others their width.
int char_column_slow(int col, const char* s, int n);
inline int char_column(int col, const char* s, int n) {
  const unsigned char b = static_cast<unsigned char>(*s);
  if (!utf8mode || (b < 0x80 && (n < 2 || static_cast<unsigned char>(s[1]) < 0x80))) {
    if (b == '\t') return (col | tabmask) + 1;
    if (b < 0x20 || b == 0x7F) return col + 2;
    return b >= 0x80 && b < 0xA0 ? col + 4 : col + 1;
  }
  return char_column_slow(col, s, n);
}

// The code point of the character at s (n >= 1 bytes there): the byte itself in
// the byte mode or for an invalid byte, the decoded base character otherwise.
int char_code(const char* s, int n);

// Encodes the code point c (UTF-8 mode: 0..0x10FFFF but no surrogate; byte mode:
// 0..255) into out (at least 4 bytes); its length, or 0 when it has no encoding.
int char_encode(int c, char* out);

// Display columns of the n bytes of text s shown from column 0.
int text_width(const char* s, int n);
// The column where the character at byte end of s (used bytes) begins: the
// columns of the characters before it shown from column 0. Runs of plain
// printable ASCII go eight bytes a step, so finding dot's column in a very
// long line stays cheap.
int column_at(const char* s, int used, int end);
// The first character of s (used bytes) that reaches past column goal: its
// offset, and in *start the column where it begins (at most goal); used, with
// the width of the whole text in *start, when the text ends first.
int offset_past_column(const char* s, int used, int goal, int* start);
// The same two walks from a character start other than the text's: from
// offset *off (from), which shows at column col. column_walk stops at the first
// character start at or past end, leaves it in *off and gives its column.
int column_walk(const char* s, int used, int* off, int col, int end);
int offset_past_column_from(const char* s, int used, int from, int col, int goal, int* start);
// Where the NUL-terminated text s may be cut to at most max bytes without
// splitting a character: its length when it is no longer.
int char_cut(const char* s, int max);
// Characters in the first n bytes of s.
int char_count(const char* s, int n);
// Byte offset of character number k (from 0) of s (n bytes); n when s is shorter.
int char_offset(const char* s, int n, int k);

// Bytes that n characters forward from (lp, off) take, a line end counting one
// byte; when the end of the buffer (its header line hdr) comes first, what
// lies there plus the characters missing, so that ldelete of the count deletes
// to the end and reports it. n itself in the byte mode.
int char_span(const line* lp, int off, int n, const line* hdr);
// Bytes of the character at (lp, off): 1 for the line end.
inline int char_bytes(const line* lp, int off) {
  return off >= llength(lp) ? 1 : char_next(ltext(lp), llength(lp), off) - off;
}

// A key for comparing characters (UTF-8 mode): the code point of a character
// without marks, KEY_BYTE + the byte for a byte outside a valid sequence, and
// for a character with marks its base code point with a number for the marks
// above KEY_BASE_MASK (two characters with different marks have different
// keys but for a rare clash). In the byte mode the byte itself.
constexpr int KEY_BYTE = 0x110000;
constexpr int KEY_BASE_MASK = 0x1FFFFF;
// The key of the character at s (n >= 1 bytes there) and its length in *len.
int char_key(const char* s, int n, int* len);
// The key with its base in upper case (char_upper), for comparing without case.
int key_fold(int key);

// Letters and digits of every script (iswalnum) in UTF-8 mode.
bool char_is_alnum(int c);
// Case conversions of a code point (towupper/towlower in UTF-8 mode); in UTF-8
// mode a non-ASCII character never maps onto ASCII, so ASCII text folds alone.
int char_upper(int c);
int char_lower(int c);
// What the case commands make of a code point: the C library's towupper /
// towlower, whatever the result (dotless i becomes I, long s becomes S).
int case_upper(int c);
int case_lower(int c);

}  // namespace qv
