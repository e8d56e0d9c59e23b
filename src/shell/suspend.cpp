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

}  // namespace qv
