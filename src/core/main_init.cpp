// The editor's first buffers and window.
#include "core/core.h"
#include "core/message.h"

#include <cstdlib>
#include <new>


namespace qv {

// Puts a single window on buffer bname, exiting with status 1 if either buffer or the window is
// null.
void edinit(const char* bname) {
  buffer* bp = bfind(bname, TRUE, 0);
  blistp = bfind("*List*", TRUE, BUF_INVISIBLE);
  window* wp = new (std::nothrow) window{};
  if (bp == nullptr || blistp == nullptr || wp == nullptr) std::exit(1);
  curbp = bp;
  wheadp = curwp = wp;
  wp->buf = bp;
  bp->window_count = 1;
  // With dot on the header, the first insertion creates a line.
  wp->top_line = wp->dot_line = bp->header;
  wp->top_skip = 0;
  wp->rows = screen_last_row() - 1;
  wp->flags = REDRAW_MODE | REDRAW_HARD;
}

}  // namespace qv
