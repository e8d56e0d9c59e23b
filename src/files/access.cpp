// Pieces every file procedure shares: handing the keyboard back around file
// access, and the line count report.
#include "files/files.h"

#include "display/display.h"

namespace qv {

void release_keyboard() {
  if (term.key_close != nullptr) term.key_close();
}

void take_keyboard() {
  if (term.key_open != nullptr) term.key_open();
}

void report_lines(const char* verb, int s, int nline, bool plural) {
  mlwrite("(%s%s%s %d line%s)", s == IO_ERROR ? "I/O ERROR, " : "",
          s == IO_NO_MEMORY ? "OUT OF MEMORY, " : "", verb, nline, plural ? "s" : "");
}

}  // namespace qv
