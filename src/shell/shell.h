// Shell and filters: interactive shell, suspending the editor, running a
// command or program, piping output into a buffer, filtering a buffer.
#pragma once

#include <cstdint>

#include "core/core.h"

namespace qv {

// Handler of the continue signal: reopens the terminal and has the next update
// repaint everything. Installed by the terminal driver whenever it opens.
void rtfrmshell(int sig);

// ---- Commands (f: an argument was given, n: the count) ----
int execprg(int f, int n);          // execute-program
int filter(int f, int n);           // filter-buffer
int spawncli(int f, int n);         // i-shell
int pipecmd(int f, int n);          // pipe-command
int spawn(int f, int n);            // shell-command
int bktoshell(int f, int n);        // suspend-ovrex

}  // namespace qv
