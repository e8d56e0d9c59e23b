// Changing the case of words in place.
#include "edit/edit.h"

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

// Applies first to the first character of each of n words and rest to the others.
static int case_words(int n, int (*first)(int), int (*rest)(int)) {
  if (curbp->modes & MODE_VIEW) return rdonly();
  if (n < 0) return STATUS_FALSE;
  while (n-- > 0) {
    while (!inword())
      if (forwchar(FALSE, 1) != STATUS_TRUE) return STATUS_FALSE;
    int (*conv)(int) = first;
    while (inword()) {
      convert_at_dot(conv);
      conv = rest;
      if (forwchar(FALSE, 1) != STATUS_TRUE) return STATUS_FALSE;
    }
  }
  return STATUS_TRUE;
}

int upperword(int, int n) { return case_words(n, upper_of, upper_of); }
int lowerword(int, int n) { return case_words(n, lower_of, lower_of); }
int capword(int, int n) { return case_words(n, upper_of, lower_of); }

}  // namespace qv
