// The editor's state on the in-memory terminal, for tests of every layer, and
// the helpers that place dot and read back what the editor left.
//
// Two ways to set it up:
//   qvtest::start_editor();            // memterm 24x80, vtinit, edinit("main"), default keys
//   qvtest::set_text("one\ntwo\n");   // curbp now holds two lines, dot at the start
// or, for the text model alone, a bare buffer in one window:
//   qvtest::text_buffer({"one", "two"});
// then
//   ... run commands ...
//   EXPECT_EQ(qvtest::buffer_text(), "one\nTWO\n");
//   EXPECT_TRUE(qvtest::lists_intact());
//
// Each set-up frees what an earlier one in the same test left (editor_reset,
// or core_reset for the bare buffer), and what stays at the end is reachable
// from the editor's globals: the leak checker finds only real leaks.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/core.h"

namespace qvtest {

// ---- Setting up --------------------------------------------------------------
// Frees the previous editor (editor_reset), installs the memterm (rows x
// cols), opens the screen with vtinit, creates the buffer "main", "*List*" and
// the one window (edinit), fills keytab from the defaults and clears the
// command flags, global modes, kill buffer and keyboard macro.
void start_editor(int rows = 24, int cols = 80);
// Replaces the text of bp (default curbp) without asking and without marking it
// changed: each "\n" ends a line, a last line without "\n" still counts. Dot,
// mark and top of bp's windows go to the first line, offset 0, no mark.
void set_text(const std::string& text, qv::buffer* bp = nullptr);
// Frees the buffers and windows there are (core_reset), then makes curbp a
// bare buffer "main" holding lines (each allocated to its exact length, so the
// first insert grows it) and curwp one window of rows rows onto it, with dot at
// the start of the first line and no mark. Puts the in-memory terminal behind
// `term` unless one was installed already; opens no screen.
void text_buffer(const std::vector<std::string>& lines, int rows = 22);
// A buffer called name holding lines as text_buffer makes them, in no list and
// shown by no window, its saved dot on the first line; the caller links it.
qv::buffer* make_buffer(const std::vector<std::string>& lines, const char* name);

// A line record holding text, not linked anywhere, with room for at least
// NEW_LINE_ROOM bytes (set_line_text of the screen tests changes the text in
// place, as the editor's in-place changes do).
constexpr int NEW_LINE_ROOM = 128;
qv::line* new_line(const std::string& text);
// Frees an unlinked line made by new_line without touching any position.
void free_line(qv::line* lp);

// ---- Positions in curbp --------------------------------------------------------
// The line with number n (1 is the first; the count + 1 is the header).
qv::line* line_no(int n);
// Puts dot on line number n at offset off.
void put_dot(int n, int off);
// The number of line target in curbp (the count + 1 for the header); -1 when
// target is not one of its lines.
int line_number(const qv::line* target);
// The line number of dot.
int dot_line_no();
// Puts the mark on line number n at offset off.
void put_mark(int n, int off);

// ---- Running -------------------------------------------------------------------
// Types keys and runs editcmd, as the command loop does, until all are read.
void run_keys(const std::string& keys);
// The same for the keys of a key script (support/keys.h). Defined in press.cpp.
void run_script(const std::string& script);

// ---- What the editor left --------------------------------------------------------
// The text of bp (default curbp), every line followed by "\n".
std::string buffer_text(qv::buffer* bp = nullptr);
// The kill buffer's text.
std::string kill_text();
// The message line as shown, trailing blanks removed.
std::string message();
// Runs cmd(FALSE, 1) and returns what the message line showed when it first
// read a key; that key is the abort key. The command's status goes to *status.
std::string prompt_of(qv::command_function cmd, int* status = nullptr);
// Checks every buffer's ring (next/prev agree, it closes through the header,
// used within size), window_count against the windows, and that every window's
// dot, mark and top (and every undisplayed buffer's saved dot and mark) lie in
// its own buffer with offsets inside their lines.
::testing::AssertionResult lists_intact();

}  // namespace qvtest
