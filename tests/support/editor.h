// The editor's start-up state on the in-memory terminal, for tests of every layer.
//
//   qvtest::start_editor();            // memterm 24x80, vtinit, edinit("main"), default keys
//   qvtest::set_text("one\ntwo\n");   // curbp now holds two lines, dot at the start
//   ... run commands ...
//   EXPECT_EQ(qvtest::buffer_text(), "one\nTWO\n");
//   EXPECT_TRUE(qvtest::lists_intact());
//
// Each test runs in a fresh process, so start_editor needs no teardown.
// Lines by number and dot placement: line_no, put_dot, dot_line_no of
// support/textbuf.h work on any curbp, including this one.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/core.h"

namespace qvtest {

// Installs the memterm (rows x cols), opens the screen with vtinit, creates the
// buffer "main", "*List*" and the one window (edinit), fills keytab from the
// defaults and clears the command flags, global modes, kill buffer and keyboard macro.
void start_editor(int rows = 24, int cols = 80);
// Replaces the text of bp (default curbp) without asking and without marking it
// changed: each "\n" ends a line, a last line without "\n" still counts. Dot,
// mark and top of bp's windows go to the first line, offset 0, no mark.
void set_text(const std::string& text, qv::buffer* bp = nullptr);
// The text of bp (default curbp), every line followed by "\n".
std::string buffer_text(qv::buffer* bp = nullptr);
// The message line as shown, trailing blanks removed.
std::string message();
// Checks every buffer's ring (next/prev agree, it closes through the header,
// used within size), window_count against the windows, and that every window's
// dot, mark and top (and every undisplayed buffer's saved dot and mark) lie in
// its own buffer with offsets inside their lines.
::testing::AssertionResult lists_intact();

}  // namespace qvtest
