// A bare buffer and window built straight from text, allocated as the line
// primitives allocate, so that they can change it.
#pragma once

#include <string>
#include <vector>

#include "core/core.h"

namespace qvtest {

// Makes curbp a buffer holding lines and curwp one window of rows rows onto it,
// with dot at the start of the first line and no mark. Puts the in-memory
// terminal behind `term` unless one was installed already.
void text_buffer(const std::vector<std::string>& lines, int rows = 22);
// The line with number n (1 is the first; the count + 1 is the header).
qv::line* line_no(int n);
// Puts dot on line number n at offset off.
void put_dot(int n, int off);
// The line number of dot.
int dot_line_no();
// Puts the mark on line number n at offset off.
void put_mark(int n, int off);
// The buffer's text, its lines joined by '\n'.
std::string lines_text();
// The kill buffer's text.
std::string kill_text();
// Empty when the line ring is sound and every window's dot and mark lie in its
// buffer within their line; otherwise what is wrong.
std::string integrity();
// What the message line shows, trailing blanks dropped.
std::string message_line();
// Runs cmd(FALSE, 1) and returns what the message line showed when it first
// read a key; that key is the abort key. The command's status goes to *status.
std::string prompt_of(qv::command_function cmd, int* status = nullptr);

}  // namespace qvtest
