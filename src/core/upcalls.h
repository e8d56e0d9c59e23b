// What the text model needs from the layers built on it. The text model is
// blind to the screen, keys, files and macros, yet a few of its operations must
// reach them: a message goes to the message line, a question is asked, a window
// change runs the window hook, a buffer shown for the first time reads its
// file, a deleted buffer must not stay the target of macro storing; and the
// terminal driver (display) hands a failed wait or write over to the editor's
// signal handling (app).
//
// Each need is one small table of function pointers below, filled by app at
// start (install_upcalls, app/app.h) and by test fixtures that link only the
// lower layers. The libraries link in layer order, so a call up the layers that
// does not go through one of these tables (or the tables of input/input.h)
// fails to link. The lower layers call the functions declared here and in
// core/message.h, never the table entries themselves: an entry left empty gives
// the safe default written beside it.
#pragma once

#include <cstdarg>

namespace qv {

struct buffer;
struct line;
struct window;

// ---- The message line and its questions (core/message.h's functions) ---------
struct message_upcalls {
  // Shows a message of format fmt with the arguments of *ap (display,
  // mlformat_args). Empty: nothing is shown, STATUS_TRUE.
  int (*format)(const char* fmt, va_list* ap);
  // Asks question on the message line: TRUE, FALSE or STATUS_ABORT (input,
  // ask_yes_no). Empty: STATUS_FALSE, the answer that changes nothing.
  int (*yes_no)(const char* question);
};

// ---- Facts and acts of the screen (core/message.h's screen_* functions) ------
struct screen_upcalls {
  int (*last_row)();            // index of the message row (display); empty: 23, as on 24 rows
  bool (*scrolls)();            // the terminal can move rows (display); empty: false
  void (*beep)();               // rings the bell (display); empty: nothing
  void (*kill_to_clipboard)();  // the kill buffer to the terminal's clipboard (display); empty: nothing
  // The rows of a line as a window shows it (display, the window_* functions of
  // core/message.h); empty: every line one row.
  int (*line_rows)(const window* wp, const line* lp);
  int (*offset_row)(const window* wp, const line* lp, int offset, int* col);
  int (*row_start)(const window* wp, const line* lp, int row);
  int (*row_offset)(const window* wp, const line* lp, int row, int col);
};

// ---- The command loop: keys and hooks ----------------------------------------
struct command_upcalls {
  // Runs the command bound to key code c with (f, n), or self-inserts c (app,
  // execute). Empty: STATUS_FALSE, nothing runs.
  int (*execute)(int c, int f, int n);
  // Runs the window hook (app, run_window_hook). Empty: nothing.
  void (*window_changed)();
};

// ---- What happens to a buffer that the layers above must know ----------------
struct buffer_upcalls {
  // Reads file fname into curbp, replacing its text; lockfl asks for the lock
  // check first. TRUE, FALSE or ABORT (files, readin). Empty: STATUS_FALSE,
  // nothing read.
  int (*read_file)(const char* fname, int lockfl);
  // bp is about to be deleted: a macro or procedure being stored into it stops
  // there (macro, forget_store_target). Empty: nothing.
  void (*deleting)(buffer* bp);
};

// ---- The editor's signal handling, for the terminal driver --------------------
struct signal_upcalls {
  // The safe point for noted signals: a noted size change is applied; a noted
  // hang-up or termination saves the changed buffers and exits with status 0,
  // and then this does not return (app, run_noted_signals). Empty: nothing.
  void (*run_noted)();
  // The terminal takes no more output: drops all further output, answers every
  // question with the abort key, and notes an exit that the next safe point
  // runs like a hang-up's, ending with status (app, terminal_lost). Empty:
  // nothing.
  void (*terminal_lost)(int status);
};

// The tables themselves (message_up, screen_up, command_up, buffer_up,
// signal_up) are globals of core/globals.h.

// ---- The calls the lower layers make (each: its entry, or the default) --------
int up_execute(int c, int f, int n);            // command_up.execute
void cknewwindow();                             // command_up.window_changed
int up_readin(const char* fname, int lockfl);   // buffer_up.read_file
void forget_store_buffer(buffer* bp);           // buffer_up.deleting
void up_run_noted_signals();                    // signal_up.run_noted
void up_terminal_lost(int status);              // signal_up.terminal_lost

}  // namespace qv
