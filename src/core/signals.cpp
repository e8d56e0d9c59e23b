// Hang-up and termination: the handler only notes the signal; the saves and
// the exit run where the editor's structures are consistent, at the top of the
// command loop and while the editor waits for a key.
#include "core/core.h"

#include <csignal>

namespace qv {

namespace {

volatile std::sig_atomic_t exit_signal = 0;
bool exiting = false;

}  // namespace

void exit_on_signal(int) { exit_signal = 1; }

void exit_pending() {
  if (exit_signal == 0) return;
  // A second signal, or a terminal that died while the saves asked something:
  // no answer can come, so leave at once.
  if (exiting) quit(TRUE, 0);
  exiting = true;
  exit_signal = 0;
  quickexit(FALSE, 0);
  quit(TRUE, 0);
}

void catch_exit_signals() {
  struct sigaction sa {};
  sa.sa_handler = exit_on_signal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no restart: a read waiting for a key returns and looks at the note
  sigaction(SIGHUP, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
}

}  // namespace qv
