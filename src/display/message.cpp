// The message line: a small formatter that writes straight to the terminal,
// and the cursor position the rest of the display relies on.
#include "display/display.h"

#include "core/chars.h"

#include <cstdarg>
#include <cstring>

namespace qv {

int ttrow = 999;
int ttcol = 999;

namespace {

constexpr const char* DIGITS = "0123456789ABCDEF";

// The text of the last message formatted, until a key is read, so that a
// message written while the editor starts (a file read, a startup file's
// complaint) outlives the first full drawing of the screen.
char last_message[256];
size_t last_message_len = 0;  // characters in last_message

void mlout(int c) {
  if (last_message_len < sizeof last_message - 1) {
    last_message[last_message_len++] = static_cast<char>(c);
  }
  mlputc(c);
}

// Sends the n bytes of text s, remembered as part of the message.
void mlouttext(const char* s, size_t n) {
  for (size_t i = 0; i < n && last_message_len < sizeof last_message - 1; ++i)
    last_message[last_message_len++] = s[i];
  mlputtext(s, static_cast<int>(n));
}

// Sends the digits of v <= 0, most significant first. Digits are taken on the
// negative side so that the smallest value needs no positive counterpart.
void put_digits(long v, int radix, bool table) {
  long q = v / radix;
  if (q != 0) put_digits(q, radix, table);
  int d = static_cast<int>(-(v % radix));
  mlout(table ? DIGITS[d] : '0' + d);
}

void put_signed(long v, int radix, bool table) {
  if (radix < 2 || radix > 16) radix = 10;
  if (v < 0)
    mlout('-');
  else
    v = -v;
  put_digits(v, radix, table);
}

// Before the terminal is set up there is nowhere to write.
bool no_terminal() { return term.move == nullptr || term.put_char == nullptr; }

// The formatter behind mlwrite and mlprompt. With no argument list (ap null) a
// directive that needs an argument shows its letter instead of reading one.
int mlformat(const char* fmt, va_list* ap) {
  if (no_terminal()) return STATUS_TRUE;
  if (!discmd) {
    movecursor(term.last_row, 0);
    return STATUS_TRUE;
  }
  if (!eolexist) {
    mlerase();
    term.flush();
  }
  movecursor(term.last_row, 0);
  last_message_len = 0;
  va_list* args = ap;
  va_list indirect;
  bool have_indirect = false;
  for (const char* f = fmt; *f != '\0'; ++f) {
    if (*f != '%') {
      const char* run_end = std::strchr(f, '%');
      if (run_end == nullptr) run_end = f + std::strlen(f);
      mlouttext(f, static_cast<size_t>(run_end - f));
      f = run_end - 1;
      continue;
    }
    if (*++f == '\0') break;
    const bool takes_arg = std::strchr("doxDsf*", *f) != nullptr;
    if (takes_arg && args == nullptr) {
      if (*f != '*') mlout(*f);
      continue;
    }
    switch (*f) {
      case 'd': mlputi(va_arg(*args, int), 10); break;
      case 'o': mlputi(va_arg(*args, int), 8); break;
      case 'x': mlputi(va_arg(*args, int), 16); break;
      case 'D': mlputli(va_arg(*args, long), 10); break;
      case 's': mlputs(va_arg(*args, const char*)); break;
      case 'f': mlputf(va_arg(*args, int)); break;
      case '*': {
        va_list* next = va_arg(*args, va_list*);
        if (have_indirect) va_end(indirect);
        va_copy(indirect, *next);
        have_indirect = true;
        args = &indirect;
        break;
      }
      default: mlout(static_cast<unsigned char>(*f)); break;
    }
  }
  if (have_indirect) va_end(indirect);
  last_message[last_message_len] = '\0';
  if (eolexist) term.erase_eol();
  term.flush();
  mpresf = TRUE;
  return STATUS_TRUE;
}

}  // namespace

void movecursor(int row, int col) {
  if (row == ttrow && col == ttcol) return;
  if (term.move == nullptr) return;
  term.move(row, col);  // may start from where the cursor stood (ttrow, ttcol)
  ttrow = row;
  ttcol = col;
}

void mlerase() {
  if (no_terminal()) return;
  movecursor(term.last_row, 0);
  if (!discmd) return;
  if (eolexist) {
    term.erase_eol();
  } else {
    for (int i = 0; i < term.cols - 1; ++i) term.put_char(' ');
    // ttcol still says 0, so both moves are really sent and the cursor returns.
    movecursor(term.last_row, 1);
    movecursor(term.last_row, 0);
  }
  term.flush();
  mpresf = FALSE;
}

int display_format(const char* fmt, va_list* ap) { return mlformat(fmt, ap); }

void message_reset() {
  ttrow = ttcol = 999;
  last_message_len = 0;
  last_message[0] = '\0';
}

void mlseen() { last_message_len = 0; }

const char* mllast() {
  last_message[last_message_len] = '\0';
  return last_message;
}

void mlrestore() {
  if (no_terminal() || !discmd || last_message_len == 0) return;
  movecursor(term.last_row, 0);
  mlputtext(last_message, static_cast<int>(last_message_len));
  if (eolexist) term.erase_eol();
  term.flush();
  mpresf = TRUE;
}

int display_last_row() { return term.last_row; }
bool display_scrolls() { return term.scroll != nullptr; }
void display_beep() { term.beep(); }
int screen_pause_count() { return term.pause_count; }

void mlforce(const char* text) {
  int old = discmd;
  discmd = TRUE;
  mlprompt(text);
  discmd = old;
}

// The bottom row is never written in its last column: on a terminal with
// automatic margins that would scroll the whole screen up behind the
// redisplay's back. What lies further is counted in ttcol, not sent. Where
// the cursor is not known to be on that row, everything is sent.
bool mlshown(int col) { return ttrow != term.last_row || col < term.cols - 1; }

namespace {

void mlsend(int c) {
  if (mlshown(ttcol)) term.put_char(c & 0xFF);
  ++ttcol;
}

}  // namespace

void mlputc(int c) {
  c &= 0xFF;
  // A byte that could be a control to the terminal, or that cannot stand
  // alone in UTF-8, shows as "<hh>".
  if ((c >= 0x80 && c < 0xA0) || (c >= 0x80 && utf8mode)) {
    static const char digits[] = "0123456789abcdef";
    mlsend('<');
    mlsend(digits[c >> 4]);
    mlsend(digits[c & 0xF]);
    mlsend('>');
    return;
  }
  mlsend(c);
}

void mlputtext(const char* s, int n) {
  for (int i = 0; i < n;) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    if (!utf8mode || (b < 0x80 && (i + 1 >= n || static_cast<unsigned char>(s[i + 1]) < 0x80))) {
      mlputc(b);
      ++i;
      continue;
    }
    const char_shape sh = shape_of(s + i, n - i);
    if (sh.show != SHOW_GLYPH) {
      for (int k = 0; k < sh.len; ++k) mlputc(static_cast<unsigned char>(s[i + k]));
    } else {
      mlputglyph(s + i, sh.len, sh.width);
    }
    i += sh.len;
  }
}

void mlputglyph(const char* s, int len, int width) {
  // Sent only where all of it shows; a lone mark stands on a space.
  if (mlshown(ttcol + width - 1)) {
    wchar_t first = 0;
    if (utf8_decode(s, len, &first) > 0 && wcwidth(first) == 0) term.put_char(' ');
    for (int k = 0; k < len; ++k) term.put_char(static_cast<unsigned char>(s[k]));
  }
  ttcol += width;
}

void mlrubout() {
  --ttcol;
  if (mlshown(ttcol)) {
    term.put_char('\b');
    term.put_char(' ');
    term.put_char('\b');
  }
}

void mlputs(const char* s) {
  if (s == nullptr) return;
  mlouttext(s, std::strlen(s));
}

void mlputi(int i, int radix) { put_signed(i, radix, true); }

void mlputli(long l, int radix) { put_signed(l, radix > 10 ? 10 : radix, false); }

void mlputf(int hundredths) {
  long v = hundredths;
  if (v < 0) {
    mlout('-');
    v = -v;
  }
  mlputli(v / 100, 10);
  int frac = static_cast<int>(v % 100);
  mlout('.');
  mlout('0' + frac / 10);
  mlout('0' + frac % 10);
}

}  // namespace qv
