// Evaluating a token by its kind.
#include "macro/macro.h"

#include <cstring>

#include "core/core.h"
#include "input/input.h"

namespace qv {

namespace {

// "@prompt": the evaluated rest of the token is the prompt; shown even in a
// silent macro.
const char* ask_user(const char* rest) {
  static char reply[STRING_LEN];  // the answer returned, kept until the next "@" token
  char prompt[STRING_LEN];
  qv::strncpy(prompt, getval(rest), STRING_LEN - 1);
  const int olddiscmd = discmd;
  discmd = TRUE;
  const int status = getstring(prompt, reply, STRING_LEN, ctoec('\n'));
  discmd = olddiscmd;
  if (status == STATUS_ABORT) return errorm;
  return reply;
}

// "#buffer": the rest of the saved dot's line of that buffer; the dot then
// moves to the next line.
const char* buffer_line(const char* rest) {
  static char text[STRING_LEN];  // the line returned, until the next "#" token
  char bname[STRING_LEN];
  qv::strncpy(bname, getval(rest), STRING_LEN - 1);
  buffer* bp = bfind(bname, FALSE, 0);
  if (bp == nullptr) return errorm;
  // A displayed buffer's position lives in the window, so the current one is
  // saved first (this is exact for the current buffer).
  if (bp->window_count > 0) {
    curbp->dot_line = curwp->dot_line;
    curbp->dot_offset = curwp->dot_offset;
  }
  line* lp = bp->dot_line;
  if (lp == bp->header) return errorm;
  int off = bp->dot_offset;
  if (off < 0 || off > llength(lp)) off = llength(lp);
  int len = llength(lp) - off;
  if (len > STRING_LEN - 1) len = STRING_LEN - 1;
  std::memcpy(text, ltext(lp) + off, static_cast<std::size_t>(len));
  text[len] = '\0';
  bp->dot_line = lforw(lp);
  bp->dot_offset = 0;
  if (bp->window_count > 0) {
    curwp->dot_line = curbp->dot_line;
    curwp->dot_offset = 0;
    curwp->flags |= REDRAW_MOVE;
  }
  return text;
}

}  // namespace

const char* getval(const char* tok) {
  switch (gettyp(tok)) {
    case TOKEN_NULL: return "";
    case TOKEN_ARGUMENT: return ask_user(tok + 1);
    case TOKEN_BUFFER: return buffer_line(tok + 1);
    case TOKEN_USER_VAR: return gtusr(tok + 1);
    case TOKEN_ENV_VAR: return gtenv(tok + 1);
    case TOKEN_FUNCTION: return gtfun(tok + 1);
    case TOKEN_DIRECTIVE:
    case TOKEN_LABEL: return errorm;
    case TOKEN_STRING: return tok + 1;
    default: return tok;  // numbers and command names stand for themselves
  }
}

const char* getkill() {
  static char text[STRING_LEN];  // the start of the kill buffer returned, until the next call
  int len = 0;
  if (kbufh != nullptr) {
    len = kbufh == kbufp ? kused : KILL_CHUNK_SIZE;
    if (len > STRING_LEN - 1) len = STRING_LEN - 1;
    std::memcpy(text, kbufh->text, static_cast<std::size_t>(len));
  }
  text[len] = '\0';
  return text;
}

}  // namespace qv
