// The small commands and refusals that many commands share: abort, the VIEW and
// restricted refusals, and the commands that only mark prefix keys.
#include "core/core.h"
#include "core/message.h"


namespace qv {

int ctrlg(int, int) {
  region_shown = nullptr;
  screen_beep();
  kbdmode = KBD_STOP;
  mlwrite("(Aborted)");
  return STATUS_ABORT;
}

int rdonly() {
  screen_beep();
  mlwrite("(Key illegal in VIEW mode)");
  return FALSE;
}

int resterr() {
  screen_beep();
  mlwrite("(That command is RESTRICTED)");
  return FALSE;
}

int nullproc(int, int) { return TRUE; }
int meta(int, int) { return TRUE; }
int cex(int, int) { return TRUE; }
int unarg(int, int) { return TRUE; }

}  // namespace qv
