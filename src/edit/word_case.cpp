// Changing the case of words in place.
#include "edit/edit.h"

#include "core/chars.h"

namespace qv {

static int upper_of(int c) {
  if ((c >= 0x61 && c <= 0x7D) || (c >= 0xE0 && c <= 0xFC)) return c - 0x20;
  return c;
}

static int lower_of(int c) {
  if ((c >= 0x41 && c <= 0x5D) || (c >= 0xC0 && c <= 0xDC)) return c + 0x20;
  return c;
}

static void convert_at_dot(int (*conv)(int)) {
  int c = lgetc(curwp->dot_line, curwp->dot_offset);
  int to = conv(c);
  if (to != c) {
    lchange(REDRAW_HARD);
    lputc(curwp->dot_line, curwp->dot_offset, to);
  }
}

// UTF-8 text: the ASCII letters as in the byte mode, the others by the library.
static int upper_char(int c) { return c < 0x80 ? upper_of(c) : case_upper(c); }
static int lower_char(int c) { return c < 0x80 ? lower_of(c) : case_lower(c); }

// Converts the character at dot and steps past it.
static int convert_and_step(int (*conv)(int)) {
  if (!utf8mode) {
    convert_at_dot(conv);
    return forwchar(FALSE, 1);
  }
  line* lp = curwp->dot_line;
  const int off = curwp->dot_offset;
  wchar_t w = 0;
  const int base = utf8_decode(ltext(lp) + off, llength(lp) - off, &w);
  int (*code_conv)(int) = conv == upper_of ? upper_char : lower_char;
  if (base > 0 && code_conv(static_cast<int>(w)) != static_cast<int>(w)) lchange(REDRAW_HARD);
  int delta = 0;
  return convert_char_at_dot(code_conv, &delta);
}

// Applies first to the first character of each of n words and rest to the others.
static int case_words(int n, int (*first)(int), int (*rest)(int)) {
  if (curbp->modes & MODE_VIEW) return rdonly();
  if (n < 0) return STATUS_FALSE;
  while (n-- > 0) {
    while (!inword())
      if (forwchar(FALSE, 1) != STATUS_TRUE) return STATUS_FALSE;
    int (*conv)(int) = first;
    while (inword()) {
      const int status = convert_and_step(conv);
      conv = rest;
      if (status != STATUS_TRUE) return STATUS_FALSE;
    }
  }
  return STATUS_TRUE;
}

int upperword(int, int n) { return case_words(n, upper_of, upper_of); }
int lowerword(int, int n) { return case_words(n, lower_of, lower_of); }
int capword(int, int n) { return case_words(n, upper_of, lower_of); }

}  // namespace qv
