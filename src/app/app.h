// The editor as a program: start-up, the command loop with its numeric
// arguments and key dispatch (execute), the calls up the layers put in place
// (install_upcalls), the exit commands, signals, keyboard macros, and the
// commands that need the layers above the text model (prompts, files, macros).
// Everything below src/app is a library this folder puts together; the command
// and binding tables that name every command live here too (bindtable.cpp).
#pragma once

#include "core/core.h"

namespace qv {

// ---- Main loop ----------------------------------------------------------------
constexpr int GFLAG_READ_FIRST = 0x01;  // gflags: read the first file at start-up

// Key c is unbound and printable: execute inserts it.
bool self_inserts(int c);
// One pass of the command loop: command hook, redisplay (left out while more
// input is waiting: every key runs, and the screen catches up once the input
// is drained), one key with its numeric argument, execute. Returns execute's
// status.
int editcmd();
// Runs the command loop forever (it is left only through quit).
void editloop();
// Runs the command bound to key c with (f, n), or self-inserts c; the status of
// the command, FALSE for a key bound to nothing that does not insert.
int execute(int c, int f, int n);
// Runs the window hook HOOK_WINDOW with (FALSE, 1); its status is ignored.
void run_window_hook();
// Handler of the hang-up and termination signals: notes the signal for
// run_noted_signals.
void exit_on_signal(int signo);
// Handler of the window-size signal: notes it for run_noted_signals.
void note_size_change(int signo);
// Install those handlers, without restarting interrupted reads, so that a wait
// for a key comes back to look at what was noted.
void catch_size_signal();
// Forgets signals noted and not yet acted on, and an exit in progress (the
// handlers stay installed): part of editor_reset.
void signals_reset();
void catch_exit_signals();
// The safe point for noted signals: a noted size change is applied; a noted
// hang-up or termination saves the changed buffers and exits with status 0, and
// then this does not return. The terminal driver reaches it (and terminal_lost)
// through signal_up (core/upcalls.h).
void run_noted_signals();
// The terminal takes no more output: drops all further output, answers every
// question with the abort key, and notes an exit that the next safe point runs
// like a hang-up's, ending with status.
void terminal_lost(int status);

// ---- Mouse -------------------------------------------------------------------
struct mouse_report;
// Acts on the mouse event m (execute gives it KEY_MOUSE): a left press in a
// window's text makes that window current and moves dot to the character
// under the pointer (a second one soon on the same cell marks the word
// there); a press on a mode line makes its window current; a motion with the
// button held sets the mark where the press was and moves dot, scrolling the
// window a line when the pointer is above or below it; the wheel scrolls the
// window under the pointer three lines. Other buttons do nothing. TRUE.
int mouse_action(const mouse_report& m);
void mouse_reset();  // forgets a drag going on and the last press (editor_reset)
// Ends a drag: any other key comes between the press and the next motion
// (the text the drag began on may be gone).
void mouse_drag_end();

// ---- Start-up ---------------------------------------------------------------
// Fills every table of calls up the layers (core/upcalls.h, command_line_up of
// input/input.h) and points input's names and default_keytab at the command
// tables of bindtable.cpp. First thing at start; test fixtures run it too.
void install_upcalls();
// Start-up up to the command loop: the calls up the layers, terminal, first
// buffers and window, default keys, user variables, the arguments in order,
// the startup files, the first file's buffer and the -g/+ line or -s search.
// TRUE.
int editor_start(int argc, char** argv);
// The editor's entry point: editor_start, then the command loop; it leaves only
// through exit.
int editor_main(int argc, char** argv);

// Runs a startup file ("" for the default) if found; TRUE when none is found.
int startup(const char* sfname);

// Puts the whole editor back as it starts, layer by layer (each layer's
// *_reset): every setting and table at its start value (global modes, fill
// column, tabs, bindings, prefix keys, user and $ variables, search and
// replace patterns and their compiled forms, keyboard macro, kill buffer,
// `term` with the screen size, flags) and all heap state given back (text
// model, screen images, macro store, lock table, completions), as before edinit
// and vtinit. For tests, which start clean with it, so that any test can run
// after any other in one process; the terminal is neither touched nor closed.
void editor_reset();

// ---- Commands (f: an argument was given, n: the count) ----
int help(int f, int n);             // help
int ctlxlp(int f, int n);           // begin-macro
int killbuffer(int f, int n);       // delete-buffer
int ctlxrp(int f, int n);           // end-macro
int ctlxe(int f, int n);            // execute-macro
int quit(int f, int n);             // exit-ovrex
int gotoline(int f, int n);         // goto-line
int namebuffer(int f, int n);       // name-buffer
int nextbuffer(int f, int n);       // next-buffer
int quickexit(int f, int n);        // quick-exit
int usebuffer(int f, int n);        // select-buffer
int unmark(int f, int n);           // unmark-buffer

}  // namespace qv
