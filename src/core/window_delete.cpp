// Removing windows: delete-window gives the rows to a neighbour,
// delete-other-windows gives the whole screen to the current window.
#include "core/core.h"
#include "core/message.h"


namespace qv {

int onlywind(int, int) {
  while (wheadp != curwp) {
    window* wp = wheadp;
    wheadp = wp->next;
    wrelease(wp);
  }
  while (curwp->next) {
    window* wp = curwp->next;
    curwp->next = wp->next;
    wrelease(wp);
  }
  // Keep the text where it stands on the screen while the window grows upwards.
  line* lp = curwp->top_line;
  line* header = curbp->header;
  for (int i = curwp->top_row; i > 0 && lp->prev != header; --i) lp = lp->prev;
  curwp->top_line = lp;
  curwp->top_skip = 0;
  curwp->top_row = 0;
  curwp->rows = screen_last_row() - 1;
  curwp->flags |= REDRAW_MODE | REDRAW_HARD;
  return STATUS_TRUE;
}

int delwind(int, int) {
  if (wheadp == curwp && curwp->next == nullptr) {
    mlwrite("Can not delete this window");
    return STATUS_FALSE;
  }
  window* prev = nullptr;
  for (window* wp = wheadp; wp != curwp; wp = wp->next) prev = wp;

  window* heir;
  if (curwp->top_row == 0) {
    heir = curwp->next;
    if (heir == nullptr) return STATUS_FALSE;
    heir->top_row = 0;
    heir->rows += curwp->rows + 1;
  } else {
    heir = prev;
    if (heir == nullptr) return STATUS_FALSE;
    heir->rows += curwp->rows + 1;
  }

  if (prev)
    prev->next = curwp->next;
  else
    wheadp = curwp->next;
  window* gone = curwp;
  curwp = heir;  // never leave curwp dangling, even for a moment
  wrelease(gone);

  heir->flags |= REDRAW_HARD;
  wselect(heir);
  return STATUS_TRUE;
}

}  // namespace qv
