// Counting the words, characters and lines of the region.
#include "edit/edit.h"

#include "core/chars.h"
#include "core/message.h"

namespace qv {

// Walks the region from its start one character at a time, counting a word wherever a word
// character follows something else, and reports the totals with an average.
int wordcount(int, int) {
  region r;
  int status = getregion(&r);
  if (status != STATUS_TRUE) return status;

  line* lp = r.start_line;
  int offset = r.start_offset;
  long words = 0;
  long chars = 0;
  int breaks = 0;
  bool in_word = false;
  // The index advances in bytes, as the region size does, while chars gains one per character or
  // line end.
  for (int32_t i = 0; i < r.size;) {
    bool w = false;
    if (offset >= llength(lp)) {
      ++breaks;
      lp = lforw(lp);
      offset = 0;
      ++i;
    } else {
      w = word_char_at(lp, offset);
      const int next = char_next(ltext(lp), llength(lp), offset);
      i += next - offset;
      offset = next;
    }
    ++chars;
    if (w && !in_word) ++words;
    in_word = w;
  }
  // Hundredths in an integer: 11 characters in 2 words give 550.
  int average = words > 0 ? static_cast<int>(100 * chars / words) : 0;
  mlwrite("Words %D Chars %D Lines %d Avg chars/word %f", words, chars, breaks + 1, average);
  return STATUS_TRUE;
}

}  // namespace qv
