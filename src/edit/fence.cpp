// Fences: goto-matching-fence, and the brief display of the opener after a
// closing fence is typed in CMODE.
#include "edit/edit.h"

#include "core/message.h"


namespace qv {

namespace {

struct dot_position {
  line* lp;
  int offset;
};

dot_position save_dot() { return {curwp->dot_line, curwp->dot_offset}; }

void restore_dot(const dot_position& p) {
  curwp->dot_line = p.lp;
  curwp->dot_offset = p.offset;
}

}  // namespace

int getfence(int, int) {
  dot_position start = save_dot();
  int ch = dot_char();
  int partner;
  bool forward;
  switch (ch) {
    case '(': partner = ')'; forward = true; break;
    case '[': partner = ']'; forward = true; break;
    case '{': partner = '}'; forward = true; break;
    case ')': partner = '('; forward = false; break;
    case ']': partner = '['; forward = false; break;
    case '}': partner = '{'; forward = false; break;
    default:
      screen_beep();
      return FALSE;
  }
  command_function step = forward ? forwchar : backchar;
  command_function back = forward ? backchar : forwchar;

  int depth = 1;
  step(FALSE, 1);
  while (depth > 0) {
    int c = dot_char();
    if (c == ch) ++depth;
    if (c == partner) --depth;
    // A failed step also ends the search: from the end of the last line a
    // forward step reaches the header, which is no boundary in itself.
    if (step(FALSE, 1) != TRUE || (forward ? dot_at_end() : dot_at_start())) break;
  }
  if (depth == 0) {
    back(FALSE, 1);
    curwp->flags |= REDRAW_MOVE;
    return TRUE;
  }
  restore_dot(start);
  screen_beep();
  return FALSE;
}

int fmatch(int closing) {
  update(FALSE);
  dot_position start = save_dot();
  int opener = closing == ')' ? '(' : closing == '}' ? '{' : '[';
  // The search never goes above what the window shows.
  line* above = lback(curwp->top_line);

  backchar(FALSE, 2);
  int depth = 1;
  if (curwp->dot_line != above) {
    while (depth > 0) {
      int c = dot_char();
      if (c == closing) ++depth;
      if (c == opener) --depth;
      if (backchar(FALSE, 1) != TRUE || dot_at_start() || curwp->dot_line == above) break;
    }
  }
  if (depth == 0) {
    forwchar(FALSE, 1);
    for (int i = 0; i < screen_pause_count(); ++i) update(FALSE);
  }
  restore_dot(start);
  return TRUE;
}

}  // namespace qv
