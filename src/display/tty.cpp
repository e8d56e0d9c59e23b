// The tty layer: raw mode on standard input, the editor's output buffer on
// standard output, single-byte reads and the typeahead test.
#include "display/display.h"

#include "core/journal.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace qv {

int kbdqp;
unsigned char kbdq;

namespace {

constexpr int TOBUF_LEN = 128;  // the output buffer

struct termios otermio;         // line settings found by ttopen, put back by ttclose
struct termios ntermio;         // raw settings made by ttopen and used while editing
int kbdflgs;                    // file status flags of standard input found by ttopen
int kbdpoll = FALSE;            // TRUE while standard input is in no-delay mode: set by
                                //   typahead, cleared by ttgetc, ttopen and ttclose
char tobuf[TOBUF_LEN];          // output waiting for ttflush, appended by ttputc
int tobuf_used = 0;             // characters in tobuf: ttputc adds, ttflush empties

// Whether otermio holds settings that were really read (standard input may
// not be a terminal at all).
bool have_otermio = false;

// Whether raw mode is on (ttopen ran and ttclose has not): open runs again
// from the continue signal, which may come without a close before it (the
// editor stopped from outside), and must not take the raw settings for the
// user's own.
bool raw_on = false;

// Input read from the terminal but not yet handed out: a read takes all that
// is waiting, so that a burst of keys or a long paste costs one system call per
// block instead of one per character.
unsigned char inbuf[4096];
int inbuf_next = 0;  // next character of inbuf to hand out
int inbuf_end = 0;   // characters read into inbuf

bool inbuf_has() { return inbuf_next < inbuf_end; }

// Waits until standard output can take more; standard input and output are
// usually one open terminal, so the no-delay mode of typahead reaches writes too.
void wait_writable() {
  struct pollfd p {1, POLLOUT, 0};
  poll(&p, 1, -1);
}

}  // namespace

void tty_reset() {
  inbuf_next = inbuf_end = 0;
  tobuf_used = 0;
  // A new session's open reads the user's settings afresh, whatever the last
  // one left (the terminal itself is not touched).
  raw_on = false;
  have_otermio = false;
}

void rtfrmshell(int) {
  term.open();
  term.key_open();  // the screen, keypad and paste modes as before the stop
  if (curwp != nullptr) curwp->flags = REDRAW_HARD;
  sgarbf = TRUE;
}

void ttopen() {
  if (!raw_on) {
    have_otermio = tcgetattr(0, &otermio) == 0;
    kbdflgs = fcntl(0, F_GETFL, 0);
  } else if (kbdpoll) {
    fcntl(0, F_SETFL, kbdflgs);
  }
  raw_on = true;
  ntermio = otermio;
  // Flow control goes too: with IXON the tty would swallow ^S and ^Q, which
  // are commands here, and freeze the output.
  ntermio.c_iflag = 0;
  ntermio.c_oflag = 0;
  ntermio.c_lflag = 0;
  std::memset(ntermio.c_cc, 0, sizeof ntermio.c_cc);
  ntermio.c_cc[VMIN] = 1;
  ntermio.c_cc[VTIME] = 0;
  if (have_otermio) tcsetattr(0, TCSADRAIN, &ntermio);

  kbdpoll = FALSE;

  std::signal(SIGTSTP, SIG_DFL);
  std::signal(SIGCONT, rtfrmshell);

  term.flush();
  ttrow = 999;
  ttcol = 999;
}

void tty_restore_now() {
  // Only calls that are safe in a signal handler.
  if (have_otermio && raw_on) tcsetattr(0, TCSANOW, &otermio);
  if (kbdflgs != -1) fcntl(0, F_SETFL, kbdflgs);
  static const char leave[] = "\r\n";
  if (raw_on) {
    ssize_t ignored = write(1, leave, sizeof leave - 1);
    static_cast<void>(ignored);
  }
}

void ttclose() {
  if (have_otermio) tcsetattr(0, TCSADRAIN, &otermio);
  if (kbdflgs != -1) fcntl(0, F_SETFL, kbdflgs);
  kbdpoll = FALSE;
  raw_on = false;
}

void ttputc(int c) {
  if (tobuf_used >= TOBUF_LEN) ttflush();
  tobuf[tobuf_used++] = static_cast<char>(c);
}

void ttflush() {
  int done = 0;
  while (done < tobuf_used) {
    ssize_t n = write(1, tobuf + done, static_cast<size_t>(tobuf_used - done));
    if (n > 0) {
      done += static_cast<int>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      // Dropping the rest would leave the screen different from what the
      // redisplay believes it shows; wait until the terminal takes it.
      wait_writable();
    } else {
      int err = n < 0 ? errno : EIO;
      tobuf_used = 0;
      ttclose();  // the user's terminal must not stay raw behind a dead editor
      // Ending here would lose every changed buffer. As after a hang-up, they
      // are saved at the next safe point, and the editor ends with err.
      up_terminal_lost(err);
      return;
    }
  }
  tobuf_used = 0;
}

int ttake(int c) {
  // Everything typed so far joins the characters read ahead, in order.
  if (inbuf_next > 0) {
    std::memmove(inbuf, inbuf + inbuf_next, static_cast<size_t>(inbuf_end - inbuf_next));
    inbuf_end -= inbuf_next;
    inbuf_next = 0;
  }
  for (;;) {
    struct pollfd p {0, POLLIN, 0};
    if (inbuf_end == static_cast<int>(sizeof inbuf) || poll(&p, 1, 0) != 1 || (p.revents & POLLIN) == 0) break;
    const ssize_t n = read(0, inbuf + inbuf_end, sizeof inbuf - static_cast<size_t>(inbuf_end));
    if (n <= 0) break;  // an end of input is seen by the next ttgetc
    inbuf_end += static_cast<int>(n);
  }
  if (kbdqp && kbdq == c) {
    kbdqp = FALSE;
    return TRUE;
  }
  for (int i = inbuf_next; i < inbuf_end; ++i) {
    if (inbuf[i] != c) continue;
    std::memmove(inbuf + i, inbuf + i + 1, static_cast<size_t>(inbuf_end - i - 1));
    --inbuf_end;
    return TRUE;
  }
  return FALSE;
}

int typahead() {
  if (kbdqp) return TRUE;
  if (!inbuf_has()) {
    if (!kbdpoll) {
      if (fcntl(0, F_SETFL, kbdflgs | O_NONBLOCK) < 0) return FALSE;
      kbdpoll = TRUE;
    }
    const ssize_t n = read(0, inbuf, sizeof inbuf);
    if (n <= 0) return FALSE;
    inbuf_next = 0;
    inbuf_end = static_cast<int>(n);
  }
  kbdq = inbuf[inbuf_next++];
  kbdqp = TRUE;
  return TRUE;
}

int ttpeek_after() {
  if (!kbdqp || !inbuf_has()) return -1;
  return inbuf[inbuf_next];
}

int ttwait(int ms) {
  if (kbdqp || inbuf_has()) return TRUE;
  struct pollfd p {0, POLLIN, 0};
  int r;
  while ((r = poll(&p, 1, ms)) < 0 && errno == EINTR) {
  }
  return r > 0 ? TRUE : FALSE;
}

int ttgetc() {
  if (kbdqp) {
    kbdqp = FALSE;
    return kbdq;
  }
  if (inbuf_has()) return inbuf[inbuf_next++];
  if (kbdpoll) {
    if (fcntl(0, F_SETFL, kbdflgs) < 0) return 0;
    kbdpoll = FALSE;
  }
  for (;;) {
    up_run_noted_signals();  // noted signals (size change, hang-up, termination) act here
    // The journals hold every change before the wait, and are synced during
    // it when a sync falls due.
    if (journal_waiting != 0 && journal_hooks.write_all != nullptr) journal_hooks.write_all();
    const int sync_in = journal_hooks.sync_wait != nullptr ? journal_hooks.sync_wait() : -1;
    if (sync_in >= 0) {
      struct pollfd p {0, POLLIN, 0};
      const int ready = sync_in == 0 ? 0 : poll(&p, 1, sync_in);
      if (ready == 0) journal_hooks.sync_all();
      if (ready <= 0) continue;  // synced, or a signal to look at
    }
    ssize_t n = read(0, inbuf, sizeof inbuf);
    if (n > 0) {
      inbuf_next = 1;
      inbuf_end = static_cast<int>(n);
      return inbuf[0];
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      struct pollfd p {0, POLLIN, 0};
      poll(&p, 1, -1);
      continue;
    }
    // End of input or a dead terminal: nothing will ever arrive, so this is
    // a hang-up (whose handler saves the changed buffers), not a reason to spin.
    std::raise(SIGHUP);
    up_run_noted_signals();
    std::exit(1);
  }
}

}  // namespace qv
