// The command loop: redisplay, read a key with its numeric argument, run it.
#include "app/app.h"

#include <climits>

#include "core/undo.h"
#include "display/display.h"
#include "edit/edit.h"
#include "input/input.h"

namespace qv {

namespace {

int prevkey = -1;           // key of the previous command; none before the first
bool prev_read_keys = false;  // the previous command read keys of its own (a prompt)

bool plain_digit(int c) { return c >= '0' && c <= '9'; }

// n * 10 + d, held at INT_MAX instead of overflowing.
int append_digit(int n, int d) { return n > (INT_MAX - d) / 10 ? INT_MAX : n * 10 + d; }

// Repeated command keys that arrived faster than they ran are dropped so that
// the editor catches up with auto-repeat; text keys, newline and tab never are.
// Nor is a command that reads a reply: dropping it would turn the reply typed
// after it into text.
int read_collapsed() {
  int c = getcmd();
  update(FALSE);
  for (;;) {
    const command_function fn = c == prevkey && !prev_read_keys ? getbind(c) : nullptr;
    if (fn == nullptr || fn == newline || fn == tab) break;
    c = getcmd();
    if (!typahead()) break;
  }
  return c;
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
  const int saved = lastflag;
  execute(HOOK_COMMAND, FALSE, 1);
  lastflag = saved;
  int c;
  if (typahead()) {
    c = read_collapsed();
  } else {
    update(FALSE);
    c = getcmd();
  }
  if (mpresf) {
    mlerase();
    update(FALSE);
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
  // A key played from a keyboard macro belongs to the step of execute-macro.
  if (kbdmode != KBD_PLAY) undo_boundary(!f && self_inserts(c));
  const unsigned long keys_before = tgetc_count;
  const int status = execute(c, f, n);
  prevkey = c;
  prev_read_keys = tgetc_count != keys_before;
  return status;
}

void editloop() {
  lastflag = 0;
  for (;;) editcmd();
}

}  // namespace qv
