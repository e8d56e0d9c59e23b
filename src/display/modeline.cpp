// Mode lines: program, buffer, modes, file and position, one per window.
#include "display/display.h"

#include <cstdio>
#include <cstring>

#include "core/chars.h"


namespace qv {

namespace {

constexpr const char* PROGRAM_NAME = "Quarvel";
constexpr const char* PROGRAM_VERSION = "4.0.15";


// The buffer's end lies among the `rows` lines after top_line.
bool at_bottom(const window* wp) {
  const line* lp = wp->top_line;
  for (int i = 0; i < wp->rows; ++i) {
    lp = lforw(lp);
    if (lp == wp->buf->header) return true;
  }
  return false;
}

// Where the last window shown stood in its buffer. Counting a long buffer at
// every update made paging cost a walk over all its lines per page; the counts
// stay valid as long as no line has been allocated or freed (line_serial).
struct line_count_cache {
  const line* header = nullptr;
  unsigned long serial = 0;
  const line* top = nullptr;  // never the header
  long long before = 0;       // lines above top
  long long total = 0;        // lines of the buffer
};
line_count_cache counts;  // filled by the mode line of the last window drawn

void count_all(const window* wp) {
  const line* hdr = wp->buf->header;
  counts = {hdr, line_serial, wp->top_line, 0, 0};
  for (const line* lp = lforw(hdr); lp != hdr; lp = lforw(lp)) {
    if (lp == wp->top_line) counts.before = counts.total;
    ++counts.total;
  }
}

// Lines above wp's top line and in its buffer (top line never the header).
void line_numbers(const window* wp, long long* before, long long* total) {
  const line* hdr = wp->buf->header;
  if (counts.header != hdr || counts.serial != line_serial) {
    count_all(wp);
  } else if (counts.top != wp->top_line) {
    // Walk out from the remembered top both ways: a page costs a page.
    const line* fwd = counts.top;
    const line* back = counts.top;
    bool found = false;
    for (long long d = 1; !found && (fwd != hdr || back != hdr); ++d) {
      if (fwd != hdr) {
        fwd = lforw(fwd);
        if (fwd == wp->top_line) {
          counts.before += d;
          found = true;
        }
      }
      if (!found && back != hdr) {
        back = lback(back);
        if (back == wp->top_line) {
          counts.before -= d;
          found = true;
        }
      }
    }
    if (found) {
      counts.top = wp->top_line;
    } else {
      count_all(wp);
    }
  }
  *before = counts.before;
  *total = counts.total;
}

// SWRAP: the buffer's end lies among the window's rows.
bool rows_at_bottom(const window* wp) {
  line* lp = wp->top_line;
  int r = wp->top_skip;
  window_move_rows(wp, &lp, &r, wp->rows);
  return lp == wp->buf->header;
}

// SWRAP: the rows of the last window counted, kept while no text changed,
// so that a page walks only the lines it passed, not the whole buffer.
struct row_count_cache {
  const line* header = nullptr;
  unsigned long text = 0;     // text_serial when counted
  unsigned long lines = 0;    // line_serial when counted
  int width = 0;              // the text area's width
  int tabs = 0;               // tabmask
  const line* top = nullptr;  // a line of the buffer (never the header)
  long long above = 0;        // rows of the lines above top
  long long total = 0;        // rows of the buffer
};
row_count_cache rows_counted;  // filled by the mode line of the last wrapped window drawn

void count_all_rows(const window* wp) {
  const line* hdr = wp->buf->header;
  rows_counted = {hdr, text_serial, line_serial, wrap_width(wp), tabmask, wp->top_line, 0, 0};
  for (const line* lp = lforw(hdr); lp != hdr; lp = lforw(lp)) {
    if (lp == wp->top_line) rows_counted.above = rows_counted.total;
    rows_counted.total += wrap_line_rows(wp, lp);
  }
}

// SWRAP: the screen rows above wp's top row and the rows of its whole buffer.
void row_numbers(const window* wp, long long* before, long long* total) {
  row_count_cache& c = rows_counted;
  const line* hdr = wp->buf->header;
  if (c.header != hdr || c.text != text_serial || c.lines != line_serial || c.width != wrap_width(wp) ||
      c.tabs != tabmask || c.top == nullptr) {
    count_all_rows(wp);
  } else if (c.top != wp->top_line) {
    // Walk out from the remembered top both ways.
    const line* fwd = c.top;
    long long fwd_rows = 0;
    const line* back = c.top;
    long long back_rows = 0;
    bool found = false;
    while (!found && (fwd != hdr || back != hdr)) {
      if (fwd != hdr) {
        fwd_rows += wrap_line_rows(wp, fwd);
        fwd = lforw(fwd);
        if (fwd == wp->top_line) {
          c.above += fwd_rows;
          found = true;
        }
      }
      if (!found && back != hdr) {
        back = lback(back);
        if (back != hdr) {
          back_rows += wrap_line_rows(wp, back);
          if (back == wp->top_line) {
            c.above -= back_rows;
            found = true;
          }
        }
      }
    }
    if (found)
      c.top = wp->top_line;
    else
      count_all_rows(wp);
  }
  *before = c.above + wp->top_skip;
  *total = c.total;
}

// The five-character position indicator.
void position_text(const window* wp, char out[16]) {
  const buffer* bp = wp->buf;
  const line* hdr = bp->header;
  const bool wraps = window_wraps(wp);
  bool bottom = wraps ? rows_at_bottom(wp) : at_bottom(wp);
  if (wp->top_line == lforw(hdr) && (!wraps || wp->top_skip == 0)) {
    std::strcpy(out, lforw(hdr) == hdr ? " Emp " : bottom ? " All " : " Top ");
  } else if (bottom || wp->dot_line == hdr) {
    std::strcpy(out, " Bot ");
  } else {
    long long before = 0, total = 0;
    if (wraps)
      row_numbers(wp, &before, &total);
    else
      line_numbers(wp, &before, &total);
    long long pct = total > 0 ? 100 * before / total : 0;
    if (pct > 99) pct = 99;
    std::snprintf(out, 16, " %2d%% ", static_cast<int>(pct));
  }
}

// "L<line> C<column> " of wp's dot, as buffer-position numbers them (the line
// from 1, the display column from 0).
void position_of_dot(const window* wp, char out[48]) {
  const line* lp = wp->dot_line;
  int col = 0;
  const int end = wp->dot_offset < llength(lp) ? wp->dot_offset : llength(lp);
  for (int i = 0; i < end; i = char_next(ltext(lp), llength(lp), i))
    col = char_column(col, ltext(lp) + i, llength(lp) - i);
  std::snprintf(out, 48, "L%lld C%d ", dot_line_number(wp), col);
}

}  // namespace

void modeline(window* wp) {
  const int row = wp->top_row + wp->rows;
  if (row < 0 || row >= term.last_row) return;
  const buffer* bp = wp->buf;
  vscreen[row]->flags |= ROW_CHANGED | ROW_REVERSE_WANTED;
  vtmove(row, 0);

  const int fill = wp == curwp ? '-' : revexist ? ' ' : '-';
  vtputc(bp->disk.not_writable ? '%' : fill);  // the file read could not be written
  vtputc((bp->flags & BUF_CHANGED) ? '*' : fill);
  vtputc(' ');
  vtputs(PROGRAM_NAME);
  vtputc(' ');
  vtputs(PROGRAM_VERSION);
  vtputs(": ");
  vtputs(bp->name);
  vtputs(" (");
  bool word = false;
  if (bp->flags & BUF_TRUNCATED) {
    vtputs("Truncated");
    word = true;
  }
  for (int i = 0; i < NUM_MODES; ++i) {
    if ((bp->modes & (1 << i)) == 0) continue;
    if (word) vtputc(' ');
    vtputs(mode2name[i]);
    word = true;
  }
  vtputs(") ");
  // The syntax the buffer is coloured with, when colouring is on.
  if (const char* syntax = syntax_name(wp)) {
    vtputc('[');
    vtputs(syntax);
    vtputs("] ");
  }
  if (bp->file_name[0] != '\0' && std::strcmp(bp->file_name, bp->name) != 0) {
    vtputs(bp->file_name);
    vtputc(' ');
  }
  while (vtcol < term.cols) vtputc(fill);

  char pos[16];
  position_text(wp, pos);
  vtcol -= 7;
  if (showpos) {
    char at[48];
    position_of_dot(wp, at);
    const int len = static_cast<int>(std::strlen(at));
    if (vtcol - len > term.cols / 2) {
      vtcol -= len;
      vtputs(at);
    }
  }
  vtputs(pos);
}

}  // namespace qv
