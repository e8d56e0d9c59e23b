// What the text model needs from the layers built on it. The text model is
// blind to keys, files and macros, yet a few of its operations must reach them:
// a window change runs the window hook, a buffer shown for the first time reads
// its file, a deleted buffer must not stay the target of macro storing, and a
// wait or a write that fails hands over to the editor's signal handling. Each
// function is declared here and defined by the layer named beside it; the
// program links them all.
#pragma once

namespace qv {

struct buffer;

// Runs the command bound to key c with (f, n), or self-inserts c (src/app).
int execute(int c, int f, int n);
// Runs the window hook HOOK_WINDOW with (FALSE, 1); its status is ignored (src/app).
void cknewwindow();
// Reads file fname into curbp, replacing its text; lockfl asks for the lock
// check first. TRUE, FALSE or ABORT (src/files).
int readin(const char* fname, int lockfl);
// bp is about to be deleted: a macro or procedure being stored into it stops
// there (src/macro).
void forget_store_buffer(buffer* bp);
// The safe point for noted signals: a noted size change is applied; a noted
// hang-up or termination saves the changed buffers and exits with status 0, and
// then this does not return (src/app).
void run_noted_signals();
// The terminal takes no more output: drops all further output, answers every
// question with the abort key, and notes an exit that the next safe point runs
// like a hang-up's, ending with status (src/app).
void terminal_lost(int status);

}  // namespace qv
