// suspend-ovrex and the way back after the editor was stopped by job control.
#include "shell/shell.h"

#include <csignal>

#include "display/display.h"

namespace qv {

int bktoshell(int, int) {
  vttidy();
  kill(0, SIGTSTP);  // the whole process group, as the shell's ^Z would
  return TRUE;
}

void rtfrmshell(int) {
  term.open();
  term.key_open();  // the screen, keypad and paste modes as before the stop
  if (curwp != nullptr) curwp->flags = REDRAW_HARD;
  sgarbf = TRUE;
}

}  // namespace qv
