// Handing one character back to whoever reads the terminal next: the key that
// ended an incremental search becomes the next command key.
#include "search/search.h"

#include "display/display.h"

namespace qv {

int eaten_char = -1;
int (*saved_get_char)() = nullptr;

void reeat(int c) {
  if (eaten_char != -1) return;  // only one character is held
  // A keyboard macro recorded the key twice: when the search read it and when
  // the command loop read it back. Played back, the macro hands out that
  // second copy itself; pushing the key back as well would run it twice.
  if (kbdmode == KBD_PLAY) return;
  eaten_char = c;
  saved_get_char = term.read_char;
  term.read_char = uneat;
}

int uneat() {
  int c = eaten_char;
  eaten_char = -1;
  term.read_char = saved_get_char;
  return c;
}

}  // namespace qv
