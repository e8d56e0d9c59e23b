// Questions on the message line: yes/no and a line of text, with its echo.
#include "input/input.h"

#include "core/chars.h"

#include <cstring>

#include "display/display.h"

namespace qv {

int clexec = FALSE;

int quotec = 0x11;
int disinp = TRUE;
int enter_ends = FALSE;

void prompts_reset() {
  clexec = FALSE;
  disinp = TRUE;
  enter_ends = FALSE;
}

namespace {

constexpr int QUESTION_LEN = 128;  // question plus " (y/n)? "

// Prompts that ask for a file complete names on tab and space.
bool is_file_prompt(const char* prompt) {
  static const char* const file_prompts[] = {"Find file: ",  "View file: ", "Insert file: ",
                                             "Write file: ", "Read file: ", "File to execute: "};
  for (const char* p : file_prompts)
    if (std::strcmp(prompt, p) == 0) return true;
  return false;
}

void put_raw(int c) { term.put_char(c & 0xFF); }

}  // namespace

namespace {

// A byte shown as "<hh>": 0x80..0x9F, and in UTF-8 mode any byte of 0x80 or
// more standing alone.
bool hex_byte(int c) { return (c >= 0x80 && c < 0xA0) || (c >= 0x80 && utf8mode); }

}  // namespace

int echo_width(int c) {
  if (c == '\n') return 4;
  if (c < 0x20 || c == 0x7F) return 2;
  if (hex_byte(c)) return 4;
  return 1;
}

namespace {

// Like the rest of the message line, the echo stops short of the last column
// and only counts what lies beyond it.
bool shown(int col) { return mlshown(col); }

void echo_cell(int ch) {
  if (disinp && shown(ttcol)) put_raw(ch);
  ++ttcol;
}

}  // namespace

void echo_char(int c) {
  if (c == '\n') {
    for (const char* p = "<NL>"; *p != '\0'; ++p) echo_cell(*p);
  } else if (c < 0x20 || c == 0x7F) {
    echo_cell('^');
    echo_cell(c ^ 0x40);
  } else if (hex_byte(c)) {
    static const char digits[] = "0123456789abcdef";
    echo_cell('<');
    echo_cell(digits[c >> 4]);
    echo_cell(digits[c & 0xF]);
    echo_cell('>');
  } else {
    echo_cell(c);
  }
}

void echo_text(const char* s, int n) {
  for (int i = 0; i < n;) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    if (!utf8mode || (b < 0x80 && (i + 1 >= n || static_cast<unsigned char>(s[i + 1]) < 0x80))) {
      echo_char(b);
      ++i;
      continue;
    }
    const char_shape sh = shape_of(s + i, n - i);
    if (sh.show != SHOW_GLYPH) {
      for (int k = 0; k < sh.len; ++k) echo_char(static_cast<unsigned char>(s[i + k]));
    } else if (disinp) {
      mlputglyph(s + i, sh.len, sh.width);
    } else {
      ttcol += sh.width;
    }
    i += sh.len;
  }
}

namespace {

// Columns the echo of the character s (n bytes) takes.
int echo_columns(const char* s, int n) {
  if (n == 1) return echo_width(static_cast<unsigned char>(*s));
  const char_shape sh = shape_of(s, n);
  if (sh.show == SHOW_GLYPH) return sh.width;
  int width = 0;
  for (int k = 0; k < n; ++k) width += echo_width(static_cast<unsigned char>(s[k]));
  return width;
}

}  // namespace

int unecho_last(const char* s, int n) {
  const int start = char_prev(s, n);
  if (n - start == 1) {
    unecho_char(static_cast<unsigned char>(s[start]));
    return start;
  }
  const int width = echo_columns(s + start, n - start);
  for (int col = ttcol - 1; col >= ttcol - width; --col)
    if (shown(col)) outstring("\b \b");
  ttcol -= width;
  return start;
}

void unecho_char(int c) {
  const int width = echo_width(c);
  // Everything shown (the cursor stands right after the echo): the full erase.
  if (ttrow != term.last_row || ttcol <= term.cols - 1) {
    outstring("\b \b");
    if (c < 0x20 || c == 0x7F) outstring("\b \b");
    if (c == '\n') outstring("\b\b  \b\b");
    if (hex_byte(c)) outstring("\b\b\b   \b\b\b");
  } else {
    // Part of the echo lies past the edge: rub out only the columns shown.
    for (int col = ttcol - 1; col >= ttcol - width; --col)
      if (shown(col)) outstring("\b \b");
  }
  ttcol -= width;
}

namespace {
prompt_shown* shown_prompt = nullptr;  // the innermost prompt reading keys
}  // namespace

prompt_shown::prompt_shown(const char* question, const char* answer, const int& length,
                           bool name_echo)
    : answer_(answer), length_(length), name_echo_(name_echo), outer_(shown_prompt),
      outer_repaint_(mlrepaint) {
  strncpy(question_, question, static_cast<int>(sizeof question_) - 1);
  shown_prompt = this;
  mlrepaint = repaint;
}

prompt_shown::~prompt_shown() {
  shown_prompt = outer_;
  mlrepaint = outer_repaint_;
}

void prompt_shown::repaint() {
  const prompt_shown* p = shown_prompt;
  if (p == nullptr) return;
  mlprompt(p->question_);
  if (p->name_echo_)
    mlputtext(p->answer_, p->length_);
  else
    echo_text(p->answer_, p->length_);
  term.flush();
}

void outstring(const char* s) {
  if (!disinp) return;
  while (*s != '\0') put_raw(static_cast<unsigned char>(*s++));
}

void ostring(const char* s) {
  if (!discmd) return;
  while (*s != '\0') put_raw(static_cast<unsigned char>(*s++));
}

int ask_yes_no(const char* question) {
  // The question may carry text from outside (a name read from a lock file),
  // so it is shown as text, cut to fit the area.
  constexpr const char* suffix = " (y/n)? ";
  char text[QUESTION_LEN];
  strncpy(text, question, QUESTION_LEN - 1 - static_cast<int>(std::strlen(suffix)));
  std::strcat(text, suffix);
  const int abort = ectoc(abortc);
  // The question shows as text; a resize repaints it through the formatter.
  char format[2 * QUESTION_LEN];
  int len = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p == '%') format[len++] = '%';
    format[len++] = *p;
  }
  format[len] = '\0';
  const int none = 0;
  const prompt_shown showing(format, "", none, false);
  for (;;) {
    mlwrite("%s", text);
    int c = tgetc();
    // A function key, a paste or a mouse event is read whole: no byte of it answers.
    if (c == 0x1B && sequence_follows()) {
      sequence_key();
      continue;
    }
    if (c == abort) return STATUS_ABORT;
    if (c == 'y' || c == 'Y') return STATUS_TRUE;
    if (c == 'n' || c == 'N') return STATUS_FALSE;
  }
}

command_line_upcalls command_line_up = {};

int up_nextarg(const char* prompt, char* buffer, int size, int terminator) {
  if (command_line_up.nextarg != nullptr) return command_line_up.nextarg(prompt, buffer, size, terminator);
  return getstring(prompt, buffer, size, terminator);
}

int up_macarg(char* tok) {
  return command_line_up.macarg != nullptr ? command_line_up.macarg(tok) : STATUS_FALSE;
}

int mlreply(const char* prompt, char* buf, int nbuf) {
  return up_nextarg(prompt, buf, nbuf, ctoec('\n'));
}

int mlreplyt(const char* prompt, char* buf, int nbuf, int eolchar) {
  return up_nextarg(prompt, buf, nbuf, eolchar);
}

namespace {

// A reply being typed into buf.
struct reply {
  char* buf;
  int nbuf;
  int cpos;                     // characters typed
  bool files;                   // tab and space complete file names
  const char* prompt;           // what was asked
  bool quoted = false;          // the next key goes in as it is
  bool completing = false;      // the previous key was a completion key
  bool scrolled = false;        // the echo shows only the reply's end, after a '$'
};

// Columns the echo of the n bytes of s takes, character by character.
int echo_span(const char* s, int n) {
  int width = 0;
  for (int i = 0; i < n;) {
    const int next = utf8mode ? char_next(s, n, i) : i + 1;
    width += echo_columns(s + i, next - i);
    i = next;
  }
  return width;
}

// Keeps the end of a reply wider than the message line in view: the line then
// shows a '$' where the start is cut and as much of the reply's end as fits,
// with the cursor after it and never past the last column; once the reply
// fits again, the prompt and the whole reply come back.
void fit_echo(reply& r) {
  if (!disinp || ttrow != term.last_row) return;
  const int limit = term.cols - 1;  // the cursor's last column
  if (!r.scrolled && ttcol < limit) return;
  mlprompt(r.prompt);
  if (ttcol + echo_span(r.buf, r.cpos) < limit) {
    r.scrolled = false;
    echo_text(r.buf, r.cpos);
    term.flush();
    return;
  }
  r.scrolled = true;
  mlerase();
  echo_cell('$');
  int start = r.cpos;
  int width = 0;
  while (start > 0) {
    const int prev = utf8mode ? char_prev(r.buf, start) : start - 1;
    const int w = echo_columns(r.buf + prev, start - prev);
    if (1 + width + w >= limit) break;
    width += w;
    start = prev;
  }
  echo_text(r.buf + start, r.cpos - start);
  term.flush();
}

// A function key has nothing to do in a reply: it neither ends it (where
// ESC is the end key) nor types its sequence. A paste adds its first line,
// whole characters only, echoed as typed ones are; a mouse event does
// nothing at all.
void function_key_or_paste(reply& r) {
  const int k = sequence_key();
  if (k == KEY_PASTE) {
    const int len = static_cast<int>(pasted_line_length());
    int n = len < r.nbuf - 1 - r.cpos ? len : r.nbuf - 1 - r.cpos;
    // A character the room cuts goes not at all.
    while (utf8mode && n > 0 && n < len && (static_cast<unsigned char>(pasted_text[n]) & 0xC0) == 0x80) --n;
    std::memcpy(r.buf + r.cpos, pasted_text.data(), static_cast<size_t>(n));
    echo_text(r.buf + r.cpos, n);
    r.cpos += n;
    fit_echo(r);
  } else if (k != KEY_MOUSE) {
    term.beep();
  }
  term.flush();
}

int finish_reply(reply& r) {
  r.buf[r.cpos] = '\0';
  complete_file_close();
  mlwrite("");
  term.flush();
  return r.cpos != 0 ? STATUS_TRUE : STATUS_FALSE;
}

int abort_reply(reply& r) {
  r.buf[r.cpos] = '\0';
  complete_file_close();
  ctrlg(FALSE, 0);
  term.flush();
  return STATUS_ABORT;
}

// Rubs out the last character typed, or all of them.
void rub_out(reply& r, bool all) {
  while (r.cpos > 0) {
    if (r.scrolled) {
      r.cpos = utf8mode ? char_prev(r.buf, r.cpos) : r.cpos - 1;  // a whole character
    } else {
      r.cpos = unecho_last(r.buf, r.cpos);  // a whole character
    }
    if (!all) break;
  }
  fit_echo(r);
  term.flush();
}

// Types c into the reply while there is room; a character of several bytes
// (UTF-8) is read whole and goes in whole or not at all.
void type_char(reply& r, int c) {
  char seq[4];
  const int len = utf8_seqlen(c) > 1 ? tgetseq(c, seq) : 1;
  if (len > 1) {
    if (r.cpos + len <= r.nbuf - 1) {
      std::memcpy(r.buf + r.cpos, seq, static_cast<size_t>(len));
      echo_text(r.buf + r.cpos, len);
      r.cpos += len;
      fit_echo(r);
      term.flush();
    }
  } else if (r.cpos < r.nbuf - 1) {
    r.buf[r.cpos++] = static_cast<char>(c);
    echo_char(c);
    fit_echo(r);
    term.flush();
  }
  r.quoted = false;
}

void edit_reply(reply& r, int c, bool was_completing) {
  if (c == 0x7F || c == '\b') {
    rub_out(r, false);
  } else if (c == 0x15) {
    rub_out(r, true);
  } else if (r.files && (c == '\t' || c == ' ')) {
    r.cpos = complete_file(r.buf, r.cpos, r.nbuf, was_completing);
    r.completing = true;
    fit_echo(r);
  } else if (c == quotec || c == 0x16) {
    r.quoted = true;
  } else {
    type_char(r, c);
  }
}

// Handles the key c as read; true, with the reply's status, when it ends the reply.
bool reply_key(reply& r, int c, int eolchar, int& status) {
  const bool was_completing = r.completing;
  r.completing = false;
  if (r.quoted) {
    // A quoted Enter is a line end where Enter ends the reply.
    type_char(r, enter_ends && c == (KC_CONTROL | 'M') ? '\n' : ectoc(c));
    return false;
  }
  if (c == (KC_CONTROL | '[') && sequence_follows()) {
    function_key_or_paste(r);
    return false;
  }
  if (c == (KC_CONTROL | 'M')) c = KC_CONTROL | 'J';
  if (c == eolchar || (enter_ends && c == (KC_CONTROL | 'J'))) {
    status = finish_reply(r);
    return true;
  }
  c = ectoc(c);
  if (c == ectoc(abortc)) {
    status = abort_reply(r);
    return true;
  }
  edit_reply(r, c, was_completing);
  return false;
}

}  // namespace

int getstring(const char* prompt, char* buf, int nbuf, int eolchar) {
  if (buf == nullptr || nbuf < 1) return STATUS_FALSE;
  reply r{buf, nbuf, 0, is_file_prompt(prompt), prompt};
  mlprompt(prompt);
  const prompt_shown showing(prompt, buf, r.cpos, false);
  int status = STATUS_FALSE;
  while (!reply_key(r, get1key(), eolchar, status)) {
  }
  return status;
}

}  // namespace qv
