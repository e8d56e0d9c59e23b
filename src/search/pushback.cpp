// Handing one character back to whoever reads the terminal next: the key that
// ended an incremental search becomes the next command key.
#include "search/search.h"

#include "display/display.h"

namespace qv {

int eaten_char = -1;
int (*saved_get_char)() = nullptr;

void reeat(int c) {
  if (eaten_char != -1) return;  // only one character is held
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
