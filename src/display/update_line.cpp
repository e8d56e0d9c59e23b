// updateline: one changed row, sending only what differs.
#include "display/display.h"

namespace qv {

namespace {

// Sends columns from..to - 1 of vp, each in its face (the face changes only
// where the next cell's differs), and leaves the terminal in the default face.
void send(video* vp, video* pp, int from, int to) {
  face shown = 0;
  for (int c = from; c < to; ++c) {
    const char t = vp->text[c];
    // A space looks the same in any foreground and weight: it keeps the face
    // in force rather than cost two changes.
    const bool plain_space = t == ' ' && face_bg(vp->faces[c]) == 0 && face_bg(shown) == 0 &&
                             ((vp->faces[c] | shown) & (FACE_UNDERLINE | FACE_REVERSE)) == 0;
    if (vp->faces[c] != shown && !plain_space && term.set_face != nullptr) {
      shown = vp->faces[c];
      term.set_face(shown);
    }
    if (t == CELL_GLYPH) {
      for (const char* g = vp->glyph[c]; g < vp->glyph[c] + GLYPH_LEN && *g != '\0'; ++g)
        term.put_char(static_cast<unsigned char>(*g));
    } else if (t != CELL_RIGHT) {
      term.put_char(static_cast<unsigned char>(t));
    }
    // The right half of a wide character was covered when its left half was sent.
    ++ttcol;
  }
  if (shown != 0) term.set_face(0);
  copy_cells(pp, vp, from, to);
}

}  // namespace

void updateline(int row, video* vp, video* pp) {
  const int cols = term.cols;
  const int rev = (vp->flags & ROW_REVERSE) ? TRUE : FALSE;
  const int wanted = (vp->flags & ROW_REVERSE_WANTED) ? TRUE : FALSE;

  if (rev != wanted) {
    // Normal and reverse video do not mix within a row: rewrite it whole.
    movecursor(row, 0);
    term.reverse(wanted);
    send(vp, pp, 0, cols);
    term.reverse(FALSE);
    vp->flags &= ~(ROW_CHANGED | ROW_REVERSE);
    if (wanted) vp->flags |= ROW_REVERSE;
    return;
  }

  const char* v = vp->text;
  int first = 0;
  while (first < cols && cell_equal(vp, pp, first)) ++first;
  if (first == cols) {
    vp->flags &= ~ROW_CHANGED;
    return;
  }

  int end = cols;
  bool nonblank = false;
  while (cell_equal(vp, pp, end - 1)) {
    --end;
    if (v[end] != ' ' || vp->faces[end] != 0) nonblank = true;
  }

  int stop = end;
  bool erase = false;
  if (!nonblank && eolexist && !wanted) {
    int blanks = end;
    while (blanks > first && v[blanks - 1] == ' ' && vp->faces[blanks - 1] == 0) --blanks;
    if (end - blanks > 3) {
      stop = blanks;
      erase = true;
    }
  }

  // A wide character is sent whole, with the column it covers.
  if (stop < cols && v[stop] == CELL_RIGHT) ++stop;
  movecursor(row, first);
  term.reverse(rev);
  send(vp, pp, first, stop);
  if (erase) {
    term.erase_eol();
    blank_cells(pp, stop, end);
  }
  term.reverse(FALSE);
  vp->flags &= ~ROW_CHANGED;
}

}  // namespace qv
