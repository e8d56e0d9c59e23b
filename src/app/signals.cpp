// Signals: the handlers only note what arrived; the work runs where the
// editor's structures are consistent, at the top of the command loop and while
// the editor waits for a key (run_noted_signals).
#include "app/app.h"

#include <poll.h>

#include <csignal>
#include <cstdlib>

#include "display/display.h"
#include "files/files.h"
#include "files/journal_files.h"
#include "input/input.h"

namespace qv {

namespace {

volatile std::sig_atomic_t exit_signal = 0;  // hang-up or termination noted by exit_on_signal
volatile std::sig_atomic_t size_signal = 0;  // window-size change noted by note_size_change
bool exiting = false;  // exit_now is saving: a second call leaves at once
int exit_status = 0;  // of an exit noted by terminal_lost; a signal's is 0

}  // namespace

void signals_reset() {
  exit_signal = 0;
  size_signal = 0;
  exiting = false;
  exit_status = 0;
}

namespace {

void catch_signal(int signo, void (*handler)(int)) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no restart: a read waiting for a key returns and looks at the note
  sigaction(signo, &sa, nullptr);
}

// After a hang-up the terminal is usually gone: output to it fails, which
// would end the process before a single buffer is saved.
bool terminal_gone() {
  struct pollfd p {1, POLLOUT, 0};
  return poll(&p, 1, 0) == 1 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

void no_output() {}
void no_char(int) {}
void no_move(int, int) {}
int abort_key() { return ectoc(abortc); }

// The saves go on without a terminal: output is dropped and every question
// is answered with the abort key.
void detach_terminal() {
  term.put_char = no_char;
  term.flush = no_output;
  term.move = no_move;
  term.erase_eol = no_output;
  term.erase_eop = no_output;
  term.beep = no_output;
  term.reverse = no_char;
  term.close = no_output;
  term.key_open = no_output;
  term.key_close = no_output;
  term.scroll = nullptr;
  term.read_char = abort_key;
}

// A hang-up or termination writes no file: nobody is there to answer the
// questions a save may need (the file changed on disk, half-finished edits),
// so the unsaved changes stay in their journals, synced, for the next start
// to offer back.
void exit_now() {
  if (exiting) std::_Exit(exit_status);
  exiting = true;
  exit_signal = 0;
  if (terminal_gone()) detach_terminal();
  journal_keep_all();
  lockrel();
  vttidy();
  std::exit(exit_status);
}

}  // namespace

void exit_on_signal(int) { exit_signal = 1; }

void note_size_change(int) { size_signal = 1; }

void terminal_lost(int status) {
  // A terminal that hung up fails the writes before or after its hang-up
  // signal arrives: the exit is the hang-up's, with its status, either way.
  struct pollfd p {1, POLLOUT, 0};
  const bool hung_up = poll(&p, 1, 0) == 1 && (p.revents & POLLHUP) != 0;
  detach_terminal();
  if (!exiting && exit_signal == 0 && !hung_up) exit_status = status;
  exit_signal = 1;
}

void catch_size_signal() { catch_signal(SIGWINCH, note_size_change); }

namespace {

// A crash: the journals are written already; the terminal is put back and the
// signal ends the process as it would have.
void crash_handler(int signo) {
  tty_restore_now();
  std::signal(signo, SIG_DFL);
  std::raise(signo);
}

}  // namespace

void catch_exit_signals() {
  for (int signo : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT}) {
    struct sigaction sa {};
    sa.sa_handler = crash_handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND | SA_NODEFER;
    sigaction(signo, &sa, nullptr);
  }
  // Every signal that would end the editor and can be caught ends it this way.
  for (int signo : {SIGHUP, SIGTERM, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF,
                    SIGXCPU, SIGPWR}) {
    catch_signal(signo, exit_on_signal);
  }
}

void run_noted_signals() {
  if (size_signal != 0 && exit_signal == 0) {
    size_signal = 0;
    sizesignal(SIGWINCH);
  }
  if (exit_signal != 0) exit_now();
}

}  // namespace qv
