// What a word character is, and moving over words.
#include "edit/edit.h"

#include "core/chars.h"

namespace qv {

// Decides which characters belong to words and moves dot by words on top of that test. Both
// motions step with forwchar and backchar and ask inword at each stop, and a negative count turns
// one into the other.
bool is_word_char(int c) {
  return (c >= 0x41 && c <= 0x5D) || (c >= 0x61 && c <= 0x7D) || (c >= 0x30 && c <= 0x39) ||
         (c >= 0xC0 && c <= 0xFF);
}

bool word_char_at(const line* lp, int off) {
  const int c = lgetc(lp, off);
  if (!utf8mode || c < 0x80) return is_word_char(c);
  wchar_t w = 0;
  // Bytes that do not decode count as outside a word.
  return utf8_decode(ltext(lp) + off, llength(lp) - off, &w) > 0 && char_is_alnum(static_cast<int>(w));
}

int inword() {
  // A line end is no word character, so it separates words.
  if (curwp->dot_offset >= llength(curwp->dot_line)) return FALSE;
  return word_char_at(curwp->dot_line, curwp->dot_offset) ? TRUE : FALSE;
}

int forwword(int f, int n) {
  if (n < 0) return backword(f, opposite(n));
  while (n-- > 0) {
    // Leaves the present word first, so dot stops on the first character of the next one.
    while (inword())
      if (forwchar(FALSE, 1) != STATUS_TRUE) return STATUS_FALSE;
    while (!inword())
      if (forwchar(FALSE, 1) != STATUS_TRUE) return STATUS_FALSE;
  }
  return STATUS_TRUE;
}

int backword(int f, int n) {
  if (n < 0) return forwword(f, opposite(n));
  // Without this step, a dot already on a word's first character would not reach the word before.
  if (backchar(FALSE, 1) != STATUS_TRUE) return STATUS_FALSE;
  while (n-- > 0) {
    while (!inword())
      if (backchar(FALSE, 1) != STATUS_TRUE) return STATUS_FALSE;
    while (inword())
      if (backchar(FALSE, 1) != STATUS_TRUE) return STATUS_FALSE;
  }
  // The loop stops one character before the word: in "x ab cd" from offset 5 it ends at 1, and
  // this step gives 2.
  return forwchar(FALSE, 1);
}

}  // namespace qv
