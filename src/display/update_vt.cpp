// The two screen images and the virtual cursor that writes into vscreen.
#include "display/display.h"

#include "core/chars.h"
#include "display/syntax.h"

#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <new>

namespace qv {

video** vscreen = nullptr;
video** pscreen = nullptr;

face vtface = 0;
int vtrow = 0;
int vtcol = 0;
int currow = 0;
int curcol = 0;
int lbound = 0;
int taboff = 0;
int scrflags = 0;
int displaying = FALSE;
constexpr int SCROLLCOUNT_START = 1;  // $jump as the editor starts: one line
int scrollcount = SCROLLCOUNT_START;
int chg_width = 0;
int chg_height = 0;
int flickcode = 0;

namespace {

int alloc_rows = 0;  // rows both images hold
int alloc_cols = 0;  // characters every row holds

// Frees the first rows rows of img and img itself.
void free_image(video** img, int rows) {
  if (img == nullptr) return;
  for (int r = 0; r < rows; ++r) {
    delete[] img[r]->text;
    delete[] img[r]->glyph;
    delete[] img[r]->faces;
    delete img[r];
  }
  delete[] img;
}

// A fresh image of rows x cols, rows of spaces with flags 0; the first
// keep_rows rows take over the text and flags of old (keep_cols characters).
video** new_image(int rows, int cols, video** old, int keep_rows, int keep_cols) {
  video** img = new (std::nothrow) video*[rows]();
  if (img == nullptr) return nullptr;
  for (int r = 0; r < rows; ++r) {
    video* vp = new (std::nothrow) video{0, nullptr, nullptr, nullptr};
    char* text = vp != nullptr ? new (std::nothrow) char[cols] : nullptr;
    char(*glyph)[GLYPH_LEN] = text != nullptr ? new (std::nothrow) char[cols][GLYPH_LEN]() : nullptr;
    face* faces = glyph != nullptr ? new (std::nothrow) face[cols]() : nullptr;
    if (faces == nullptr) {
      delete[] glyph;
      delete[] text;
      delete vp;
      free_image(img, r);
      return nullptr;
    }
    vp->text = text;
    vp->glyph = glyph;
    vp->faces = faces;
    for (int c = 0; c < cols; ++c) text[c] = ' ';
    if (r < keep_rows) {
      vp->flags = old[r]->flags;
      copy_cells(vp, old[r], 0, keep_cols);
    }
    img[r] = vp;
  }
  return img;
}

}  // namespace

int vtgrow(int rows, int cols) {
  if (rows < MIN_SCREEN) rows = MIN_SCREEN;
  if (cols < MIN_SCREEN) cols = MIN_SCREEN;
  if (rows < alloc_rows) rows = alloc_rows;
  if (cols < alloc_cols) cols = alloc_cols;
  if (rows != alloc_rows || cols != alloc_cols || vscreen == nullptr) {
    video** v = new_image(rows, cols, vscreen, alloc_rows, alloc_cols);
    video** p = v != nullptr ? new_image(rows, cols, pscreen, alloc_rows, alloc_cols) : nullptr;
    if (p == nullptr) {
      free_image(v, rows);
      return FALSE;
    }
    free_image(vscreen, alloc_rows);
    free_image(pscreen, alloc_rows);
    vscreen = v;
    pscreen = p;
    alloc_rows = rows;
    alloc_cols = cols;
  }
  // The largest screen the editor can show is what the images hold.
  term.max_rows = alloc_rows;
  term.max_cols = alloc_cols;
  return TRUE;
}

void vtinit() {
  term.open();
  term.key_open();
  term.reverse(FALSE);
  int rows = term.max_rows > term.last_row + 1 ? term.max_rows : term.last_row + 1;
  int cols = term.max_cols > term.cols ? term.max_cols : term.cols;
  if (!vtgrow(rows, cols)) std::exit(1);
}

void vtfree() {
  free_image(vscreen, alloc_rows);
  free_image(pscreen, alloc_rows);
  vscreen = pscreen = nullptr;
  alloc_rows = alloc_cols = 0;
}

void display_reset() {
  vtfree();
  tcap_reset();
  tcapmodes_reset();
  highlight_reset();
  syntax_reset();
  line_numbers_reset();
  vtface = 0;
  message_reset();
  tty_reset();
  vtrow = vtcol = currow = curcol = 0;
  lbound = taboff = scrflags = 0;
  displaying = redisplay_deferred = screen_drawn = FALSE;
  scrollcount = SCROLLCOUNT_START;
  chg_width = chg_height = 0;
  flickcode = 0;
  kbdqp = FALSE;
  kbdq = 0;
  paste_enabled = FALSE;
  mlrepaint = nullptr;
}

void vttidy() {
  mlerase();
  movecursor(term.last_row, 0);
  term.flush();
  term.close();
  term.key_close();
  std::fputc('\r', stdout);
  std::fflush(stdout);
}

void vtmove(int row, int col) {
  vtrow = row;
  vtcol = col;
}

bool cells_equal(const video* a, const video* b, int from, int to) {
  if (std::memcmp(a->text + from, b->text + from, static_cast<size_t>(to - from)) != 0) return false;
  if (std::memcmp(a->faces + from, b->faces + from, sizeof(face) * static_cast<size_t>(to - from)) != 0)
    return false;
  for (int c = from; c < to; ++c)
    if (a->text[c] == CELL_GLYPH && !cell_equal(a, b, c)) return false;
  return true;
}

void copy_cells(video* dst, const video* src, int from, int to) {
  std::memcpy(dst->text + from, src->text + from, static_cast<size_t>(to - from));
  std::memcpy(dst->faces + from, src->faces + from, sizeof(face) * static_cast<size_t>(to - from));
  for (int c = from; c < to; ++c)
    if (src->text[c] == CELL_GLYPH) std::memcpy(dst->glyph[c], src->glyph[c], GLYPH_LEN);
}

void blank_cells(video* vp, int from, int to) {
  if (to <= from) return;
  std::memset(vp->text + from, ' ', static_cast<size_t>(to - from));
  std::memset(vp->faces + from, 0, sizeof(face) * static_cast<size_t>(to - from));
}

namespace {

bool on_screen_row() { return vtrow >= 0 && vtrow < alloc_rows; }

// Stores c in column col of the virtual row, taking care that no wide
// character keeps only one of its halves.
void vtset(int col, char c) {
  char* t = vscreen[vtrow]->text;
  if (c != CELL_RIGHT && t[col] == CELL_RIGHT && col > 0 && t[col - 1] == CELL_GLYPH) t[col - 1] = ' ';
  if (t[col] == CELL_GLYPH && col + 1 < term.cols && t[col + 1] == CELL_RIGHT) t[col + 1] = ' ';
  t[col] = c;
  vscreen[vtrow]->faces[col] = vtface;
}

// Stores one character that takes one column; left of column 0 it only counts.
void vtstore(int c) {
  if (vtcol >= 0 && vtcol < term.cols && on_screen_row()) vtset(vtcol, static_cast<char>(c));
  ++vtcol;
}

// The row is full: what follows is counted, and "$" stands in the last column.
void vtfull(int width) {
  vtcol += width;
  if (on_screen_row() && term.cols > 0) {
    const face saved = vtface;
    vtface = 0;  // the mark is the editor's, not the text's
    vtset(term.cols - 1, '$');
    vtface = saved;
  }
}

// "<hh>" for the byte c.
void vthex(int c) {
  static const char digits[] = "0123456789abcdef";
  const char shown[4] = {'<', digits[(c >> 4) & 0xF], digits[c & 0xF], '>'};
  for (char ch : shown) {
    if (vtcol >= term.cols) {
      vtfull(1);
      continue;
    }
    vtstore(ch);
  }
}

// A character of several bytes (s, len) that shows as one glyph of width columns.
void vtglyph(const char* s, int len, int width) {
  if (vtcol >= term.cols || vtcol + width > term.cols) {
    // A wide character that does not fit is not split: the row ends here.
    vtfull(width);
    return;
  }
  if (vtcol < 0 || !on_screen_row()) {
    // Left of column 0 it only counts; a half that reaches the screen is blank.
    for (int i = 0; i < width; ++i) vtstore(' ');
    return;
  }
  vtset(vtcol, CELL_GLYPH);
  char* g = vscreen[vtrow]->glyph[vtcol];
  std::memset(g, 0, GLYPH_LEN);
  int at = 0;
  wchar_t first = 0;
  if (utf8_decode(s, len, &first) > 0 && wcwidth(first) == 0) g[at++] = ' ';  // a lone mark
  // Marks beyond the room of a glyph are left out; whole sequences only.
  for (int i = 0; i < len;) {
    wchar_t w = 0;
    int n = utf8_decode(s + i, len - i, &w);
    if (n == 0) n = 1;
    if (at + n > GLYPH_LEN - 1) break;
    std::memcpy(g + at, s + i, static_cast<size_t>(n));
    at += n;
    i += n;
  }
  ++vtcol;
  for (int i = 1; i < width; ++i) {
    if (vtcol < term.cols) vtset(vtcol, CELL_RIGHT);
    ++vtcol;
  }
}

}  // namespace

void vtputc(int c) {
  c &= 0xFF;
  if (vtcol >= term.cols) {
    vtfull(1);
    return;
  }
  if (c == '\t') {
    // Spaces past the right edge go through the "$" rule like any character.
    do {
      vtputc(' ');
    } while ((vtcol + taboff) % (tabmask + 1) != 0);
    return;
  }
  if (c < 0x20 || c == 0x7F) {
    vtputc('^');
    vtputc(c ^ 0x40);
    return;
  }
  // Bytes 0x80..0x9F would be controls to the terminal; in UTF-8 mode no byte
  // of 0x80 or more can stand alone.
  if ((c >= 0x80 && c < 0xA0) || (c >= 0x80 && utf8mode)) {
    vthex(c);
    return;
  }
  vtstore(c);
}

namespace {

// The characters of s (n bytes) at the virtual cursor. With clip, the first
// character that would go past the right edge only puts the row's "$" and
// ends the work: drawing a row then costs the columns shown, whatever the
// line's length, and vtcol is past the edge without counting the rest.
void put_text(const char* s, int n, bool clip) {
  if (!utf8mode) {
    for (int i = 0; i < n; ++i) {
      if (clip && vtcol >= term.cols) {
        vtfull(1);
        return;
      }
      vtputc(static_cast<unsigned char>(s[i]));
    }
    return;
  }
  for (int i = 0; i < n;) {
    if (clip && vtcol >= term.cols) {
      vtfull(1);
      return;
    }
    const unsigned char b = static_cast<unsigned char>(s[i]);
    if (b < 0x80 && (i + 1 >= n || static_cast<unsigned char>(s[i + 1]) < 0x80)) {
      vtputc(b);
      ++i;
      continue;
    }
    const char_shape sh = shape_of(s + i, n - i);
    if (sh.show == SHOW_GLYPH) {
      vtglyph(s + i, sh.len, sh.width);
    } else {
      for (int k = 0; k < sh.len; ++k) vtputc(static_cast<unsigned char>(s[i + k]));
    }
    i += sh.len;
  }
}

}  // namespace

void vtputtext(const char* s, int n) { put_text(s, n, false); }

void vtputrow(const char* s, int n) { put_text(s, n, true); }

void vtputs(const char* s) { vtputtext(s, static_cast<int>(std::strlen(s))); }

void vtputfaced(const char* s, const face* faces, int n, bool clip) {
  if (faces == nullptr) {
    put_text(s, n, clip);
    return;
  }
  // Runs of one face go through put_text whole, so that a character of
  // several bytes is never split (every byte of it has the face of its first).
  for (int i = 0; i < n;) {
    if (clip && vtcol >= term.cols) {
      vtface = 0;
      vtfull(1);  // the row is full: its "$", and nothing more to walk
      break;
    }
    int j = i + 1;
    while (j < n && faces[j] == faces[i]) ++j;
    if (utf8mode)
      while (j < n && (static_cast<unsigned char>(s[j]) & 0xC0) == 0x80) ++j;
    vtface = faces[i];
    put_text(s + i, j - i, clip);
    i = j;
  }
  vtface = 0;
}

void vteeol() {
  if (vtcol < 0) vtcol = 0;
  const face saved = vtface;
  vtface = 0;
  while (vtcol < term.cols) vtstore(' ');
  vtface = saved;
}

}  // namespace qv
