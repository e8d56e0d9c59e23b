// Coming back after the editor was stopped by job control.
#include "shell/shell.h"

#include "display/display.h"

namespace qv {

void rtfrmshell(int) {
  term.open();
  if (curwp != nullptr) curwp->flags = REDRAW_HARD;
  sgarbf = TRUE;
}

}  // namespace qv
