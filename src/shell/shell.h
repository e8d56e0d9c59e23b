// Shell and filters: interactive shell, suspending the editor, running a
// command or program, piping output into a buffer, filtering a buffer.
#pragma once

#include <cstdint>
#include <string>

#include "core/core.h"

namespace qv {

// Every command line goes to the system shell; the terminal is handed back
// (close) around the child and taken again (open) afterwards, with a full
// redraw next. Pipes and filters pass text through private work files made
// with mkstemp in the temporary directory, never fixed names in the current
// directory, and remove them when done.

constexpr int NLINE = 256;      // reply area of the command prompts (255 characters)

// Makes a fresh empty work file "<TMPDIR or /tmp>/qv<tag>XXXXXX" and puts its
// path into path (FILE_NAME_LEN bytes); TRUE, or FALSE when none can be made.
int make_work_file(const char* tag, char* path);
// The text as one shell word (single-quoted), for paths in command lines.
std::string shell_quote(const char* text);
// Runs a command line through the shell for the commands that only show what
// it does: how it ended is not looked at (the screen is redrawn either way).
void run_shell(const char* cmd);
// After a child: "(End)" at the cursor, flush, then raw keys are read until a
// carriage return or a space.
void wait_for_end();

// Handler of the continue signal: reopens the terminal and has the next update
// repaint everything. Installed by the terminal driver whenever it opens.

// ---- Commands (f: an argument was given, n: the count) ----
int execprg(int f, int n);          // execute-program
int filter(int f, int n);           // filter-buffer
int spawncli(int f, int n);         // i-shell
int pipecmd(int f, int n);          // pipe-command
int spawn(int f, int n);            // shell-command
int bktoshell(int f, int n);        // suspend-ovrex

}  // namespace qv
