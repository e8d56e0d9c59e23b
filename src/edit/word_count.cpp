// Counting the words, characters and lines of the region.
#include "edit/edit.h"

#include "core/message.h"

namespace qv {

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
  for (int32_t i = 0; i < r.size; ++i) {
    if (offset >= llength(lp)) ++breaks;
    const int c = lnextc(lp, offset);
    ++chars;
    bool w = is_word_char(c);
    if (w && !in_word) ++words;
    in_word = w;
  }
  int average = words > 0 ? static_cast<int>(100 * chars / words) : 0;
  mlwrite("Words %D Chars %D Lines %d Avg chars/word %f", words, chars, breaks + 1, average);
  return STATUS_TRUE;
}

}  // namespace qv
