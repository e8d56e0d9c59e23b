// A bare buffer and window built straight from text, for tests of motion and
// column arithmetic that need no line primitives. The lines are never freed.
#pragma once

#include <string>
#include <vector>

#include "core/core.h"

namespace qvtest {

// Makes curbp a buffer holding lines and curwp one window of rows rows onto it,
// with dot at the start of the first line and no mark.
void text_buffer(const std::vector<std::string>& lines, int rows = 22);
// The line with number n (1 is the first; the count + 1 is the header).
qv::line* line_no(int n);
// Puts dot on line number n at offset off.
void put_dot(int n, int off);
// The line number of dot.
int dot_line_no();

}  // namespace qvtest
