// Running one key: its bound command, or the self-insertion of a printable
// character with word wrap, overwrite, C-mode fences and auto-save.
#include "app/app.h"

#include "core/chars.h"

#include "display/display.h"
#include "edit/edit.h"
#include "files/files.h"
#include "input/input.h"

namespace qv {

namespace {

bool printable(int c) { return (c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xFE); }

bool in_mode(int mode) { return (curbp->modes & mode) != 0; }

// A blank typed past the fill column in WRAP mode first wraps the word before it.
void wrap_before_blank(int c, int n) {
  if (c == ' ' && in_mode(MODE_WRAP) && fillcol > 0 && n >= 0 && getccol(FALSE) > fillcol &&
      !in_mode(MODE_VIEW)) {
    execute(HOOK_WRAP, FALSE, 1);
  }
}

// In OVER mode one character gives way; a tab only at the last column of its
// tab stop (a fixed width of 8 here), so that text behind it keeps its place.
void overwrite_at_dot() {
  const line* lp = curwp->dot_line;
  const int doto = curwp->dot_offset;
  if (in_mode(MODE_OVER) && doto < llength(lp) && (lgetc(lp, doto) != '\t' || doto % 8 == 7)) {
    ldelete(char_bytes(lp, doto), FALSE);
  }
}

int insert_typed(int c, int n) {
  if (in_mode(MODE_CMODE) && c == '}') return insbrace(n, c);
  if (in_mode(MODE_CMODE) && c == '#') return inspound();
  return linsert(n, c);
}

// n copies of the character of several bytes s (len bytes).
int insert_sequence(const char* s, int len, int n) {
  while (n-- > 0)
    for (int i = 0; i < len; ++i) {
      const int status = linsert(1, static_cast<unsigned char>(s[i]));
      if (status != TRUE) return status;
    }
  return TRUE;
}

void count_for_autosave() {
  if (!in_mode(MODE_ASAVE) || --gacount != 0) return;
  upscreen(FALSE, 0);
  savebuf(clexec ? FALSE : TRUE);  // never asks for a file name
  gacount = gasave;
}

}  // namespace

bool self_inserts(int c) { return getbind(c) == nullptr && printable(c); }

void run_window_hook() { execute(HOOK_WINDOW, FALSE, 1); }

int execute(int c, int f, int n) {
  if (c == KEY_MOUSE) {  // a position, not a key: no count, no hook
    thisflag = 0;
    const int status = mouse_action(mouse_event);
    lastflag = thisflag;
    return status;
  }
  if (c == KEY_PASTE) {  // one insertion, whatever the count
    const int status = insert_paste(pasted_text.data(), pasted_text.size());
    lastflag = 0;
    return status;
  }
  if (const command_function fn = getbind(c)) {
    thisflag = 0;
    const int status = fn(f, n);
    lastflag = thisflag;
    return status;
  }
  wrap_before_blank(c, n);
  if (!printable(c)) {
    term.beep();
    mlwrite("(Key not bound)");
    lastflag = 0;
    return FALSE;
  }
  // A character typed in UTF-8 comes whole, whatever the count.
  char seq[4];
  const int len = utf8_seqlen(c) > 1 ? tgetseq(c, seq) : 1;
  if (n <= 0) {
    lastflag = 0;
    return n < 0 ? FALSE : TRUE;
  }
  thisflag = 0;
  overwrite_at_dot();
  const int status = len > 1 ? insert_sequence(seq, len, n) : insert_typed(c, n);
  if (in_mode(MODE_CMODE) && (c == '}' || c == ')' || c == ']')) fmatch(c);
  count_for_autosave();
  lastflag = thisflag;
  return status;
}

}  // namespace qv
