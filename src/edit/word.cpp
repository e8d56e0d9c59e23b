// What a word character is, and moving over words.
#include "edit/edit.h"

namespace qv {

bool is_word_char(int c) {
  return (c >= 0x41 && c <= 0x5D) || (c >= 0x61 && c <= 0x7D) || (c >= 0x30 && c <= 0x39) ||
         (c >= 0xC0 && c <= 0xFF);
}

int inword() {
  if (curwp->dot_offset >= llength(curwp->dot_line)) return FALSE;
  return is_word_char(lgetc(curwp->dot_line, curwp->dot_offset)) ? TRUE : FALSE;
}

int forwword(int f, int n) {
  if (n < 0) return backword(f, opposite(n));
  while (n-- > 0) {
    while (inword())
      if (forwchar(FALSE, 1) != STATUS_TRUE) return STATUS_FALSE;
    while (!inword())
      if (forwchar(FALSE, 1) != STATUS_TRUE) return STATUS_FALSE;
  }
  return STATUS_TRUE;
}

int backword(int f, int n) {
  if (n < 0) return forwword(f, opposite(n));
  if (backchar(FALSE, 1) != STATUS_TRUE) return STATUS_FALSE;
  while (n-- > 0) {
    while (!inword())
      if (backchar(FALSE, 1) != STATUS_TRUE) return STATUS_FALSE;
    while (inword())
      if (backchar(FALSE, 1) != STATUS_TRUE) return STATUS_FALSE;
  }
  return forwchar(FALSE, 1);
}

}  // namespace qv
