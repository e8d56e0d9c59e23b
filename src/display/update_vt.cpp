// The two screen images and the virtual cursor that writes into vscreen.
#include "display/display.h"

#include <cstdio>
#include <cstdlib>
#include <new>

namespace qv {

video** vscreen = nullptr;
video** pscreen = nullptr;

int vtrow = 0;
int vtcol = 0;
int currow = 0;
int curcol = 0;
int lbound = 0;
int taboff = 0;
int scrflags = 0;
int displaying = FALSE;
int scrollcount = 1;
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
    video* vp = new (std::nothrow) video{0, nullptr};
    char* text = vp != nullptr ? new (std::nothrow) char[cols] : nullptr;
    if (text == nullptr) {
      delete vp;
      free_image(img, r);
      return nullptr;
    }
    vp->text = text;
    for (int c = 0; c < cols; ++c) text[c] = ' ';
    if (r < keep_rows) {
      vp->flags = old[r]->flags;
      for (int c = 0; c < keep_cols; ++c) text[c] = old[r]->text[c];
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

namespace {

// Stores one character that takes one column; left of column 0 it only counts.
void vtstore(int c) {
  if (vtcol >= 0 && vtcol < term.cols && vtrow >= 0 && vtrow < alloc_rows)
    vscreen[vtrow]->text[vtcol] = static_cast<char>(c);
  ++vtcol;
}

}  // namespace

void vtputc(int c) {
  c &= 0xFF;
  if (vtcol >= term.cols) {
    ++vtcol;
    if (vtrow >= 0 && vtrow < alloc_rows && term.cols > 0)
      vscreen[vtrow]->text[term.cols - 1] = '$';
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
  vtstore(c);
}

void vteeol() {
  if (vtcol < 0) vtcol = 0;
  while (vtcol < term.cols) vtstore(' ');
}

}  // namespace qv
