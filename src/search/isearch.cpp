// incremental-search and reverse-incremental-search: the pattern grows with
// every key, and a backspace replays the recorded keys less the last one.
#include "search/search.h"

#include "core/chars.h"

#include <cstring>
#include <string>

#include "display/display.h"
#include "input/input.h"

namespace qv {

int cmd_buff[CMD_BUFF_LEN];
int cmd_offset = 0;
int cmd_reexecute = -1;

void isearch_reset() {
  for (int& k : cmd_buff) k = 0;
  cmd_offset = 0;
  cmd_reexecute = -1;
}

namespace {

constexpr int IS_ABORT = 0x07;      // ^G
constexpr int IS_BACKSP = 0x08;     // ^H
constexpr int IS_TAB = 0x09;        // ^I
constexpr int IS_NEWLINE = 0x0A;    // ^J
constexpr int IS_RETURN = 0x0D;     // ^M
constexpr int IS_QUOTE = 0x11;      // ^Q
constexpr int IS_REVERSE = 0x12;    // ^R
constexpr int IS_FORWARD = 0x13;    // ^S
constexpr int IS_VMSQUOTE = 0x16;   // ^V
constexpr int IS_VMSFORW = 0x18;    // ^X
constexpr int IS_RUBOUT = 0x7F;     // DEL
constexpr int BELL = 0x07;

void ring() {
  term.put_char(BELL);
  term.flush();
}

// Moves dot over up to count characters in direction direct, never over the
// header line's own line end; the position reached.
void walk(line*& lp, int& off, int count, int direct) {
  for (int i = 0; i < count && !crosses_end(lp, off, direct); ++i) {
    if (direct == SEARCH_FORWARD && lforw(lp) == curwp->buf->header && off == llength(lp)) break;
    step_char(lp, off, direct);
  }
}

// The pattern no longer matches where the current match stands: look for it
// from where that match begins, so that a match overlapping the current one
// is not missed. Dot stays put when there is none.
int rescan(const char* patrn, int dir) {
  line* keep_line = curwp->dot_line;
  int keep_off = curwp->dot_offset;
  int extra = static_cast<int>(std::strlen(patrn)) - 1;
  line* lp = keep_line;
  int off = keep_off;
  // Forward, dot stands after the old match: back to its start. Backward,
  // dot stands on the old match's start: forward far enough that a match
  // starting just before it can be found by the backward scan.
  walk(lp, off, extra, dir > 0 ? SEARCH_REVERSE : SEARCH_FORWARD);
  curwp->dot_line = lp;
  curwp->dot_offset = off;
  int found = dir > 0 ? scanner(patrn, SEARCH_FORWARD, DOT_AT_END) : (rvstrcpy(tap, patrn), scanner(tap, SEARCH_REVERSE, DOT_AT_START));
  if (!found) {
    curwp->dot_line = keep_line;
    curwp->dot_offset = keep_off;
    ring();
  }
  return found;
}

int next_key(int& code) {
  // The screen shows the matches of the pattern so far while the key is awaited.
  hide_match();
  show_isearch(pat, static_cast<int>(std::strlen(pat)));
  code = get_char();
  return ectoc(code);
}

// The character after (lp, off), a line end reading as '\n', with (lp, off)
// moved past it; -1, nothing moved, at the end of the buffer.
int char_forward(line*& lp, int& off) {
  if (lp == curwp->buf->header || boundry(lp, off, SEARCH_FORWARD)) return -1;
  return step_key(lp, off, SEARCH_FORWARD);
}

}  // namespace

int get_char() {
  if (cmd_reexecute >= 0) {
    int c = cmd_buff[cmd_reexecute++];
    if (c != 0) return c;
  }
  cmd_reexecute = -1;
  update(FALSE);
  if (cmd_offset >= CMD_BUFF_LEN - 1) {
    mlwrite("? command too long");
    return metac;
  }
  int c = get1key();
  cmd_buff[cmd_offset++] = c;
  cmd_buff[cmd_offset] = 0;
  return c;
}

int promptpattern(const char* prompt) {
  char text[PATTERN_PROMPT_LEN];
  pattern_prompt(text, prompt, pat);
  if (!clexec) mlprompt(text);
  // Echoing starts where the shown prompt ends; "%%" shows as one character.
  std::string shown;
  for (const char* s = text; *s != '\0'; ++s) {
    if (s[0] == '%' && s[1] == '%') ++s;
    shown += *s;
  }
  return text_width(shown.data(), static_cast<int>(shown.size()));
}

int echotext(const char* s, int n, int col) {
  movecursor(term.last_row, col);
  mlputtext(s, n);
  term.flush();
  return col + text_width(s, n);
}

int echochar(int c, int col) {
  movecursor(term.last_row, col);
  char text[3] = {static_cast<char>(c), '\0', '\0'};
  if (c == '\t') {
    mlputs("<TAB>");
    col += 5;
  } else if (c == '\n') {
    mlputs("<NL>");
    col += 4;
  } else if (c == 0x7F) {
    mlputs("^?");
    col += 2;
  } else if (c < 0x20) {
    text[0] = '^';
    text[1] = static_cast<char>(c + 0x40);
    mlputs(text);
    col += 2;
  } else {
    mlputs(text);
    col += 1;
  }
  term.flush();
  return col;
}

int match_pat(const char* patrn) {
  line* lp = curwp->dot_line;
  int off = curwp->dot_offset;
  const int n = static_cast<int>(std::strlen(patrn));
  for (int i = 0; i < n;) {
    int len = 1;
    const int want = patrn[i] == '\n' ? '\n' : char_key(patrn + i, n - i, &len);
    const int c = char_forward(lp, off);
    if (c < 0 || !eq(c, want)) return FALSE;
    i += len;
  }
  return TRUE;
}

int checknext(int chr, const char* patrn, int dir) {
  if (dir <= 0) return match_pat(patrn);
  line* lp = curwp->dot_line;
  int off = curwp->dot_offset;
  const int c = char_forward(lp, off);
  if (c < 0 || !eq(c, chr)) return FALSE;
  curwp->dot_line = lp;
  curwp->dot_offset = off;
  curwp->flags |= REDRAW_MOVE;
  return TRUE;
}

int scanmore(const char* patrn, int dir) {
  int found;
  if (dir > 0) {
    found = scanner(patrn, SEARCH_FORWARD, DOT_AT_END);
  } else {
    rvstrcpy(tap, patrn);
    found = scanner(tap, SEARCH_REVERSE, DOT_AT_START);
  }
  if (!found) ring();
  return found;
}

namespace {

// Where the search started, for a replay after a backspace.
struct isearch_origin {
  char pat_save[PAT_LEN];       // the pattern before the search
  line* start_line;
  int start_off;
};

// One pass of the search: from the start, or a replay after a backspace.
struct isearch_pass {
  int direction;                // 1 forward, -1 backward
  int col;                      // where the next echoed character goes
  int cpos = 0;                 // characters of pat typed in this pass
  int status = TRUE;            // pat matches where dot stands
  int code = 0;                 // the last key as read
  int c = 0;                    // that key as a character
};

// What a key does to the search.
enum class isearch_step { next_key, replay, done, aborted };

void start_recording() {
  cmd_reexecute = -1;
  cmd_offset = 0;
  cmd_buff[0] = 0;
}

isearch_origin remember_start() {
  isearch_origin o{};
  qv::strncpy(o.pat_save, pat, PAT_LEN - 1);
  o.start_line = curwp->dot_line;
  o.start_off = curwp->dot_offset;
  return o;
}

void search_again(isearch_pass& p, int direction) {
  p.direction = direction;
  p.status = scanmore(pat, direction);
}

// ^S or ^R as the first key: the old pattern again, as the start of the new one.
void reuse_old_pattern(isearch_pass& p) {
  for (p.cpos = 0; pat[p.cpos] != '\0';) {
    const int len = static_cast<int>(std::strlen(pat));
    const int next = char_next(pat, len, p.cpos);
    if (next - p.cpos > 1 || static_cast<unsigned char>(pat[p.cpos]) >= 0x80)
      p.col = echotext(pat + p.cpos, next - p.cpos, p.col);
    else
      p.col = echochar(static_cast<unsigned char>(pat[p.cpos]), p.col);
    p.cpos = next;
  }
  if (p.c == IS_REVERSE) backchar(TRUE, 1);
  search_again(p, p.c == IS_REVERSE ? -1 : 1);
  p.c = next_key(p.code);
}

isearch_pass begin_pass(int init_direction) {
  isearch_pass p;
  p.direction = init_direction;
  p.col = promptpattern("ISearch: ");
  p.c = next_key(p.code);
  if (p.c == IS_FORWARD || p.c == IS_VMSFORW || p.c == IS_REVERSE) reuse_old_pattern(p);
  return p;
}

// The end key ends the search. ESC with "[" or "O" already waiting is a
// function key's sequence, not the end key: it runs as the next command.
void end_on_meta(int code) {
  if (code == (KC_CONTROL | '[') && kbdmode != KBD_PLAY && typahead() && kbdqp && (kbdq == '[' || kbdq == 'O'))
    reeat(0x1B);
}

// ESC [ < waiting: a mouse report, which the search reads whole and ignores
// (the ESC is taken back out of the keys typed into the search). True then.
bool mouse_ignored(int code) {
  if (code != (KC_CONTROL | '[') || kbdmode == KBD_PLAY || !typahead() || !kbdqp || kbdq != '[') return false;
  if (ttpeek_after() != '<') return false;
  sequence_key();
  if (cmd_offset > 0) cmd_buff[--cmd_offset] = 0;
  return true;
}

// Backspace: the keys typed so far less the last one are replayed from the start.
isearch_step back_up(const isearch_origin& o) {
  if (cmd_offset <= 1) return isearch_step::done;
  cmd_offset -= 2;
  // A character of several bytes goes as a whole.
  while (utf8mode && cmd_offset > 0 && (cmd_buff[cmd_offset] & ~0x3F) == 0x80) --cmd_offset;
  cmd_buff[cmd_offset] = 0;
  qv::strncpy(pat, o.pat_save, PAT_LEN - 1);
  curwp->dot_line = o.start_line;
  curwp->dot_offset = o.start_off;
  curwp->flags |= REDRAW_MOVE;
  cmd_reexecute = 0;
  return isearch_step::replay;
}

// Adds p.c to the pattern and looks for the longer pattern.
isearch_step add_char(isearch_pass& p) {
  if (p.cpos >= PAT_LEN - 1) {
    mlwrite("? Search string too long");
    return isearch_step::done;
  }
  const int want = utf8_seqlen(p.c);
  if (want > 1) {
    // A character of several bytes: its other bytes are keys of their own
    // (recorded, so that a replay after a backspace reads them again).
    const int start = p.cpos;
    pat[p.cpos++] = static_cast<char>(p.c);
    while (p.cpos - start < want && p.cpos < PAT_LEN - 1) {
      const int b = get_char() & 0xFF;
      if ((b & 0xC0) != 0x80) break;
      pat[p.cpos++] = static_cast<char>(b);
    }
    pat[p.cpos] = '\0';
    p.col = echotext(pat + start, p.cpos - start, p.col);
    if (!p.status) {
      ring();
      return isearch_step::next_key;
    }
    if (p.direction > 0) {
      // As checknext: the character must follow the match where dot stands.
      line* lp = curwp->dot_line;
      int off = curwp->dot_offset;
      int len = 1;
      const int key = char_key(pat + start, p.cpos - start, &len);
      const int c = char_forward(lp, off);
      p.status = c >= 0 && eq(c, key);
      if (p.status) {
        curwp->dot_line = lp;
        curwp->dot_offset = off;
        curwp->flags |= REDRAW_MOVE;
      }
    } else {
      p.status = match_pat(pat);
    }
    if (!p.status) p.status = rescan(pat, p.direction);
    return isearch_step::next_key;
  }
  pat[p.cpos++] = static_cast<char>(p.c);
  pat[p.cpos] = '\0';
  p.col = echochar(p.c, p.col);
  if (!p.status) {
    ring();
  } else {
    p.status = checknext(p.c, pat, p.direction);
    if (!p.status) p.status = rescan(pat, p.direction);
  }
  return isearch_step::next_key;
}

isearch_step isearch_key(isearch_pass& p, const isearch_origin& o) {
  if (mouse_ignored(p.code)) return isearch_step::next_key;
  if (p.code == metac) {
    end_on_meta(p.code);
    return isearch_step::done;
  }
  switch (p.c) {
    case IS_QUOTE: case IS_VMSQUOTE:
      p.c = next_key(p.code);
      if (p.c == IS_RETURN) p.c = IS_NEWLINE;  // ^Q Enter: a line end
      return add_char(p);
    case IS_FORWARD: case IS_VMSFORW: search_again(p, 1); return isearch_step::next_key;
    case IS_REVERSE: search_again(p, -1); return isearch_step::next_key;
    case IS_ABORT: return isearch_step::aborted;
    case IS_BACKSP: case IS_RUBOUT: return back_up(o);
    case IS_RETURN: case IS_NEWLINE: return isearch_step::done;  // Enter ends it as the end key does
    case IS_TAB: return add_char(p);
    default:
      if (p.c >= 0x20) return add_char(p);
      // Not ours: the command loop reads it next and runs it.
      reeat(p.c);
      return isearch_step::done;
  }
}

}  // namespace

int isearch(int f, int n) {
  (void)f;
  start_recording();
  const isearch_origin origin = remember_start();
  for (;;) {
    isearch_pass p = begin_pass(n);
    isearch_step step;
    while ((step = isearch_key(p, origin)) == isearch_step::next_key) p.c = next_key(p.code);
    if (step != isearch_step::replay) return step == isearch_step::done ? TRUE : FALSE;
  }
}

namespace {

// The match beside dot (after it or before it, on dot's line) stays shown
// once the search ends, like that of any other search.
void show_final_match() {
  const int n = static_cast<int>(std::strlen(pat));
  const line* lp = curwp->dot_line;
  const int off = curwp->dot_offset;
  if (n == 0 || lp == curwp->buf->header) return;
  auto matches_at = [&](int at) {
    if (at < 0 || at + n > llength(lp)) return false;
    for (int k = 0; k < n; ++k)
      if (!eq(lgetc(lp, at + k), static_cast<unsigned char>(pat[k]))) return false;
    return true;
  };
  if (matches_at(off - n))
    show_match(curwp, {lp, off - n}, {lp, off});
  else if (matches_at(off))
    show_match(curwp, {lp, off}, {lp, off + n});
}

// Runs the search; after ^G puts dot back where the command started. Either
// way pat becomes the current search pattern for the other search commands.
int run_isearch(int f, int n, bool reverse) {
  line* curline = curwp->dot_line;
  int curoff = curwp->dot_offset;
  if (reverse) backchar(TRUE, 1);
  int status = isearch(f, reverse ? -n : n);
  show_isearch("", 0);
  if (status == TRUE) show_final_match();
  if (status == TRUE) {
    mlerase();
  } else {
    curwp->dot_line = curline;
    curwp->dot_offset = curoff;
    curwp->flags |= REDRAW_MOVE;
    update(FALSE);
    mlwrite("(search failed)");
  }
  matchlen = static_cast<int>(std::strlen(pat));
  rvstrcpy(tap, pat);
  mcclear();
  return status;
}

}  // namespace

int fisearch(int f, int n) {
  return run_isearch(f, n, false);
}

int risearch(int f, int n) {
  return run_isearch(f, n, true);
}

}  // namespace qv
