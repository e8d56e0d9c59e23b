// The buffer commands: select, next, delete, rename and unmark.
#include "app/app.h"

#include "core/chars.h"

#include <cstring>

#include "display/display.h"
#include "input/input.h"

namespace qv {

int usebuffer(int, int) {
  char bufn[BUF_NAME_LEN];
  const int status = mlreply("Use buffer: ", bufn, BUF_NAME_LEN);
  if (status != TRUE) return status;
  buffer* bp = bfind(bufn, TRUE, 0);
  if (bp == nullptr) return FALSE;
  return swbuffer(bp);
}

int nextbuffer(int f, int n) {
  if (f == FALSE) n = 1;
  // A missing argument has just become one step; a count of zero or less fails before any buffer
  // is visited.
  if (n <= 0) return FALSE;
  buffer* bp = curbp;
  while (n-- > 0) {
    if (interrupted()) return FALSE;
    // Each step remembers where it began, so coming round to that buffer means no other is
    // visible. With two visible buffers A and B, a count of 3 from A ends at B.
    buffer* const start = bp;
    do {
      bp = bp->next != nullptr ? bp->next : bheadp;
      if (bp == start) return FALSE;  // no other visible buffer
    } while ((bp->flags & BUF_INVISIBLE) != 0);
  }
  return swbuffer(bp);
}

int killbuffer(int, int) {
  char bufn[BUF_NAME_LEN];
  const int status = mlreply("Kill buffer: ", bufn, BUF_NAME_LEN);
  if (status != TRUE) return status;
  buffer* bp = bfind(bufn, FALSE, 0);
  // An unknown name or an invisible buffer deletes nothing, yet the command still returns TRUE.
  if (bp == nullptr || (bp->flags & BUF_INVISIBLE) != 0) return TRUE;
  return zotbuf(bp);
}

int namebuffer(int, int) {
  char bufn[BUF_NAME_LEN];
  for (;;) {
    if (mlreply("Change buffer name to: ", bufn, BUF_NAME_LEN) != TRUE) return FALSE;
    // The current buffer is passed over, so typing its own name again is accepted; a name held by
    // another buffer brings the prompt back.
    buffer* bp = bheadp;
    while (bp != nullptr && (bp == curbp || std::strcmp(bp->name, bufn) != 0)) bp = bp->next;
    if (bp == nullptr) break;  // no other buffer has the name
  }
  strncpy(curbp->name, bufn, char_cut(bufn, BUF_NAME_LEN - 1));
  curwp->flags |= REDRAW_MODE;
  mlerase();
  return TRUE;
}

int unmark(int, int) {
  curbp->flags &= static_cast<uint8_t>(~BUF_CHANGED);
  curwp->flags |= REDRAW_MODE;
  return TRUE;
}

}  // namespace qv
