// Stopping long work with the abort key: the steps of a macro, a repeated
// command or a keyboard macro played many times look for a typed abort key
// every few milliseconds, without taking other typed keys out of the queue.
#include "core/core.h"

#include <ctime>

namespace qv {

namespace {

constexpr long POLL_INTERVAL_NS = 2 * 1000 * 1000;  // the keyboard is looked at this often at most

bool stopped = false;       // the abort key came: every step from now on stops
struct timespec last_poll;  // when the keyboard was last looked at

long long nanoseconds(const struct timespec& t) { return t.tv_sec * 1000000000LL + t.tv_nsec; }

}  // namespace

int interrupted() {
  if (stopped) return TRUE;
  if (abort_poll == nullptr) return FALSE;
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  if (nanoseconds(now) - nanoseconds(last_poll) < POLL_INTERVAL_NS) return FALSE;
  last_poll = now;
  if (abort_poll() == FALSE) return FALSE;
  stopped = true;
  return TRUE;
}

void clear_interrupt() {
  stopped = false;
  last_poll = {};
}

}  // namespace qv
