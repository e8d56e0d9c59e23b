// Line numbers for the windows: the number of each window's top line and its
// buffer's line count, kept between updates so that a page or a keystroke
// does not count the whole buffer again.
#include "display/display.h"

namespace qv {

int showpos = FALSE;

namespace {

// What is known of one window.
struct numbered_window {
  const window* wp = nullptr;
  const line* header = nullptr;
  unsigned long serial = 0;    // ring_serial when counted
  const line* top = nullptr;   // a line of the buffer (never the header)
  long long top_number = 0;    // its number, from 1
  long long total = 0;         // lines of the buffer
  int gutter = 0;              // the gutter width last drawn
  unsigned long used = 0;      // when last asked, for reuse of the slot
};

constexpr int SLOTS = 8;
numbered_window slots[SLOTS];
unsigned long clock = 0;

numbered_window& slot_for(const window* wp) {
  numbered_window* oldest = &slots[0];
  for (numbered_window& s : slots) {
    if (s.wp == wp) return s;
    if (s.used < oldest->used) oldest = &s;
  }
  *oldest = numbered_window{};
  oldest->wp = wp;
  return *oldest;
}

void count_all(numbered_window& s, const window* wp) {
  const line* hdr = wp->buf->header;
  s.header = hdr;
  s.serial = ring_serial;
  s.total = 0;
  s.top = nullptr;
  for (const line* lp = lforw(hdr); lp != hdr; lp = lforw(lp)) {
    ++s.total;
    if (lp == wp->top_line) {
      s.top = lp;
      s.top_number = s.total;
    }
  }
}

// Brings s up to date for wp's top line.
void refresh(numbered_window& s, const window* wp) {
  s.used = ++clock;
  const line* hdr = wp->buf->header;
  if (s.header != hdr || s.serial != ring_serial || s.top == nullptr) {
    count_all(s, wp);
    return;
  }
  if (s.top == wp->top_line) return;
  // Walk out from the known top both ways: a page costs a page.
  const line* fwd = s.top;
  const line* back = s.top;
  for (long long d = 1; fwd != hdr || back != hdr; ++d) {
    if (fwd != hdr) {
      fwd = lforw(fwd);
      if (fwd == wp->top_line) {
        s.top = fwd;
        s.top_number += d;
        return;
      }
    }
    if (back != hdr) {
      back = lback(back);
      if (back == wp->top_line) {
        s.top = back;
        s.top_number -= d;
        return;
      }
    }
  }
  count_all(s, wp);
}

int digits(long long n) {
  int d = 1;
  while (n >= 10) {
    n /= 10;
    ++d;
  }
  return d;
}

}  // namespace

long long top_line_number(const window* wp) {
  numbered_window& s = slot_for(wp);
  refresh(s, wp);
  return s.top != nullptr ? s.top_number : s.total + 1;
}

long long buffer_line_count(const window* wp) {
  numbered_window& s = slot_for(wp);
  refresh(s, wp);
  return s.total;
}

int gutter_width(const window* wp) {
  if ((wp->buf->modes & MODE_LNUM) == 0) return 0;
  const int g = digits(buffer_line_count(wp)) + 1;
  // A gutter wider than half the screen would leave no room for text.
  return g < term.cols / 2 ? g : 0;
}

bool gutter_changed(const window* wp) {
  // A window going into or out of SWRAP is laid out anew too.
  const int g = gutter_width(wp) | ((wp->buf->modes & MODE_SWRAP) != 0 ? 0x10000 : 0);
  numbered_window& s = slot_for(wp);
  const bool changed = s.gutter != g;
  s.gutter = g;
  return changed;
}

void draw_gutter(int row, long long number, int width) {
  if (width <= 0) return;
  vtmove(row, 0);
  char text[32];
  int n = 0;
  if (number > 0) {
    for (long long v = number; v > 0 && n < 31; v /= 10) text[n++] = static_cast<char>('0' + v % 10);
  }
  for (int c = 0; c < width - 1 - n; ++c) vtputc(' ');
  while (n > 0) vtputc(text[--n]);
  vtputc(' ');
}

long long dot_line_number(const window* wp) {
  long long n = top_line_number(wp);
  const line* hdr = wp->buf->header;
  const line* lp = wp->top_line;
  for (int r = 0; r <= wp->rows && lp != hdr; ++r, lp = lforw(lp), ++n)
    if (lp == wp->dot_line) return n;
  return line_number(hdr, wp->dot_line);
}

void line_numbers_reset() {
  showpos = FALSE;
  for (numbered_window& s : slots) s = numbered_window{};
  clock = 0;
}

}  // namespace qv
