// Pieces every file procedure shares: handing the keyboard back around file
// access, and the line count report.
#include "files/files.h"

#include <cstring>

#include "display/display.h"

namespace qv {

// Runs the terminal's optional keyboard hooks around file access, and turns I/O statuses and error
// numbers into message line reports.
void release_keyboard() {
  if (term.key_close != nullptr) term.key_close();
}

void take_keyboard() {
  if (term.key_open != nullptr) term.key_open();
}

void report_lines(const char* verb, int s, long nline, bool plural, bool not_writable) {
  // An abort is reported alone, without a line count.
  if (s == IO_ABORTED) {
    mlwrite("(Aborted)");
    return;
  }
  // Other failures only prefix the count, so the lines handled so far still show.
  const char* trouble = s == IO_ERROR       ? "I/O ERROR, "
                        : s == IO_NO_MEMORY ? "OUT OF MEMORY, "
                        : s == IO_TOO_LONG  ? "Line too long, "
                                            : "";
  mlwrite("(%s%s %D line%s%s)", trouble, verb, nline, plural ? "s" : "", not_writable ? ", not writable" : "");
}

void mlwrite_reason(const char* text, int err) {
  // Zero means no known cause, and an unknown number yields null; either way the text stands
  // alone.
  const char* reason = err != 0 ? strerrordesc_np(err) : nullptr;
  if (reason != nullptr) {
    mlwrite("%s: %s", text, reason);
  } else {
    // Passed as an argument, so a "%" in the text is not read as formatting.
    mlwrite("%s", text);
  }
}

void report_unreadable(int err) {
  const char* reason = strerrordesc_np(err);
  mlwrite("(Cannot read file: %s)", reason != nullptr ? reason : "unknown error");
}

}  // namespace qv
