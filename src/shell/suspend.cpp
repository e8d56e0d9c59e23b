// suspend-ovrex and the way back after the editor was stopped by job control.
#include "shell/shell.h"

#include <unistd.h>

#include <csignal>

#include "display/display.h"

namespace qv {

namespace {

// Whether a shell with job control would resume the editor after a stop: the
// stop signal is not ignored, and the parent runs in the same session in
// another process group (so that the group is not orphaned; a stopped
// orphaned group would never be continued).
bool job_control() {
  struct sigaction sa {};
  if (sigaction(SIGTSTP, nullptr, &sa) == 0 && sa.sa_handler == SIG_IGN) return false;
  const pid_t parent = getppid();
  const pid_t parent_group = getpgid(parent);
  return parent > 1 && parent_group >= 0 && parent_group != getpgrp() && getsid(parent) == getsid(0);
}

}  // namespace

int bktoshell(int, int) {
  if (!job_control()) {
    mlwrite("(Cannot suspend: no job control)");
    return FALSE;
  }
  vttidy();
  kill(0, SIGTSTP);  // the whole process group, as the shell's ^Z would
  return TRUE;
}

}  // namespace qv
