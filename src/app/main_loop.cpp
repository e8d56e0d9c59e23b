// The command loop: redisplay, read a key with its numeric argument, run it.
#include "app/app.h"

#include <climits>

#include "core/undo.h"
#include "display/display.h"
#include "edit/edit.h"
#include "files/files.h"
#include "input/input.h"

namespace qv {

namespace {

bool plain_digit(int c) { return c >= '0' && c <= '9'; }

// n * 10 + d, held at INT_MAX instead of overflowing.
int append_digit(int n, int d) { return n > (INT_MAX - d) / 10 ? INT_MAX : n * 10 + d; }

// Brings the screen up to date unless more input is waiting, in which case the
// next command runs first: keys that arrive faster than the screen can follow
// (auto-repeat, a remote link) all run, and the screen catches up once they are
// drained.
bool clicked = false;  // the last command was a press of a mouse button

void redisplay_unless_pending() {
  // A click shows at once: its release is waiting behind it already, and
  // nothing of a burst of keys is gained by waiting for that.
  if (clicked) {
    clicked = false;
    update(FALSE);
    return;
  }
  if (typahead()) {
    redisplay_deferred = TRUE;  // update clears it
    return;
  }
  update(FALSE);
}

// Meta digits: M-5 starts an argument that further digits extend; M-- negates.
int meta_argument(int c, int* n) {
  int sign = 1;
  *n = 0;
  c &= ~KC_META;
  while (plain_digit(c) || c == '-') {
    if (c == '-') {
      if (sign == -1 || *n != 0) break;
      sign = -1;
    } else {
      *n = append_digit(*n, c - '0');
    }
    if (*n == 0 && sign == -1) {
      mlwrite("Arg:");
    } else {
      mlwrite("Arg: %d", *n * sign);
    }
    c = getcmd();
  }
  *n *= sign;
  return c;
}

// ^U: 4, times 4 for each further ^U, or digits with an optional leading "-".
int universal_argument(int* n) {
  int sign = 0;  // 0 until a digit or "-" decides
  *n = 4;
  mlwrite("Arg: 4");
  int c;
  for (;;) {
    c = getcmd();
    if (c == reptc) {
      const long long product = static_cast<long long>(*n) * 4;
      *n = product > INT_MAX || product < INT_MIN ? 1 : static_cast<int>(product);
    } else if (plain_digit(c)) {
      *n = sign == 0 ? c - '0' : append_digit(*n, c - '0');
      if (sign == 0) sign = 1;
    } else if (c == '-' && sign == 0) {
      *n = 0;
      sign = -1;
    } else {
      break;
    }
    mlwrite("Arg: %d", sign == -1 ? (*n == 0 ? -1 : -*n) : *n);
  }
  if (sign == -1) *n = *n == 0 ? -1 : -*n;
  return c;
}

bool is_meta_digit(int c) {
  if ((c & KC_META) == 0) return false;
  const int k = c & ~KC_META;
  return plain_digit(k) || k == '-';
}

}  // namespace

int editcmd() {
  run_noted_signals();
  clear_interrupt();  // an abort key that stopped the start-up or the last command is spent
  const int saved = lastflag;
  execute(HOOK_COMMAND, FALSE, 1);
  lastflag = saved;
  redisplay_unless_pending();
  int c = getcmd();
  if (c != KEY_MOUSE) mouse_drag_end();
  // The last key of a burst: the screen catches up before the command runs, so
  // that a prompt it asks waits below an up-to-date screen.
  if (redisplay_deferred) redisplay_unless_pending();
  if (mpresf) {
    mlerase();
    redisplay_unless_pending();
  }
  int f = FALSE;
  int n = 1;
  if (is_meta_digit(c)) {
    f = TRUE;
    c = meta_argument(c, &n);
  }
  if (c == reptc) {
    f = TRUE;
    c = universal_argument(&n);
  }
  // The command works on the file as another program may have left it (a
  // step of its own, before the command's).
  if (kbdmode != KBD_PLAY) check_file_on_disk();
  // A key played from a keyboard macro belongs to the step of execute-macro.
  if (kbdmode != KBD_PLAY) undo_boundary(!f && self_inserts(c));
  clear_interrupt();  // or one that stopped the command hook
  hide_match();  // a match found shows until the next command
  clicked = c == KEY_MOUSE && !mouse_event.release && !mouse_event.motion && mouse_event.button == MOUSE_LEFT;
  const int s = execute(c, f, n);
  hide_stale_region();
  return s;
}

void editloop() {
  lastflag = 0;
  for (;;) editcmd();
}

}  // namespace qv
