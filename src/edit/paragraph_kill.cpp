// Killing whole paragraphs.
#include "edit/edit.h"

namespace qv {

int killpara(int, int n) {
  // The count only runs down towards zero; a negative one has no meaning.
  if (n < 0) return STATUS_FALSE;
  while (n-- > 0) {
    gotoeop(FALSE, 1);
    curwp->mark_line = curwp->dot_line;
    curwp->mark_offset = curwp->dot_offset;
    gotobop(FALSE, 1);
    curwp->dot_offset = 0;
    int status = killregion(FALSE, 1);
    if (status != STATUS_TRUE) return status;
    // The line end closing the paragraph and the empty line after it.
    ldelete(2, TRUE);
  }
  return STATUS_TRUE;
}

}  // namespace qv
