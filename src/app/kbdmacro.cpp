// The keyboard macro commands. They only switch kbdmode: recording and playback
// happen in the key reader.
#include "app/app.h"

#include "display/display.h"

namespace qv {

int ctlxlp(int, int) {
  if (kbdmode != KBD_STOP) {
    mlwrite("%%Macro already active");
    return FALSE;
  }
  mlwrite("(Start macro)");
  kbdptr = kbdend = kbdm;
  kbdmode = KBD_RECORD;
  return TRUE;
}

int ctlxrp(int, int) {
  if (kbdmode == KBD_STOP) {
    mlwrite("%%Macro not active");
    return FALSE;
  }
  if (kbdmode == KBD_RECORD) {
    mlwrite("(End macro)");
    kbdmode = KBD_STOP;
  }
  return TRUE;
}

int ctlxe(int, int n) {
  if (kbdmode != KBD_STOP) {
    mlwrite("%%Macro already active");
    return FALSE;
  }
  if (n <= 0) return TRUE;
  kbdrep = n;
  kbdmode = KBD_PLAY;
  kbdptr = kbdm;
  return TRUE;
}

}  // namespace qv
