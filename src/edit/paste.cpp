// A bracketed paste: the text goes in at dot exactly as it came.
#include "edit/edit.h"

namespace qv {

int insert_paste(const char* text, size_t len) {
  if (curbp->modes & MODE_VIEW) return rdonly();
  // At the end of the buffer a last line end only ends the last line pasted,
  // as it does in a file; it opens no empty line after it.
  const bool at_end = curwp->dot_line == curbp->header;
  for (size_t i = 0; i < len; ++i) {
    const char c = text[i];
    int status;
    if (c == '\r' || c == '\n') {
      // CR LF, a lone CR and a lone LF each end one line.
      if (c == '\r' && i + 1 < len && text[i + 1] == '\n') ++i;
      if (at_end && i + 1 == len && curwp->dot_line != curbp->header && lforw(curwp->dot_line) == curbp->header &&
          curwp->dot_offset == llength(curwp->dot_line)) {
        curwp->dot_line = curbp->header;
        curwp->dot_offset = 0;
        curwp->flags |= REDRAW_MOVE;
        return TRUE;
      }
      status = lnewline();
    } else {
      status = linsert(1, static_cast<unsigned char>(c));
    }
    if (status != TRUE) return status;
  }
  return TRUE;
}

}  // namespace qv
