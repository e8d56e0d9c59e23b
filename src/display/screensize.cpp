// Screen size changes: asking the terminal, the window-size signal, resizing.
#include "display/display.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace qv {

void (*mlrepaint)() = nullptr;

void getscreensize(int* widthp, int* heightp) {
  *widthp = 0;
  *heightp = 0;
  struct winsize ws {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 && ioctl(STDIN_FILENO, TIOCGWINSZ, &ws) != 0)
    return;
  *widthp = ws.ws_col;
  *heightp = ws.ws_row;
}

void sizesignal(int) {
  int saved = errno;
  int w = 0, h = 0;
  getscreensize(&w, &h);
  if (w != 0 && h != 0 && (h - 1 != term.last_row || w != term.cols)) newscreensize(h, w);
  errno = saved;
}

int newscreensize(int rows, int cols) {
  if (displaying) {
    chg_height = rows;
    chg_width = cols;
    return TRUE;
  }
  chg_height = 0;
  chg_width = 0;
  // Before start-up has built the screen there is nothing to resize; the
  // terminal's size is read when it opens.
  if (vscreen == nullptr || wheadp == nullptr) return TRUE;
  vtgrow(rows, cols);
  if (rows - 1 < term.max_rows) newsize(TRUE, rows);
  if (cols <= term.max_cols) newwidth(TRUE, cols);
  update(TRUE);
  // The redraw emptied the message line and left the cursor in the text: a
  // question being answered there must show again, or its echo lands in the
  // text rows.
  if (mlrepaint != nullptr) mlrepaint();
  return TRUE;
}

}  // namespace qv
