// The key reader's and the prompts' global state: the binding table, the
// prefix keys, the last key and the prompt settings.
// Each global says what it holds and which functions change it ("$name": the
// variable of that name, set from a macro). Included by input/input.h; each
// global is defined in the .cpp file of the part that owns it.
#pragma once

#include "input/input.h"

namespace qv {

// ---- Bindings ----------------------------------------------------------------
extern const key_binding* default_keytab;  // keytab's start contents, DEFAULT_BINDINGS rows; set
                                //   by install_upcalls (app) to its constexpr table
extern const name_binding* names;  // the command name table, NAMES_COUNT rows + terminator; set
                                //   by install_upcalls (app) to its constexpr table
extern key_binding keytab[NBINDS];  // the key binding table; changed by init_keytab, bindtokey,
                                //   unbindkey

extern int metac;               // meta prefix key (^[); changed by bindtokey (prefix_global)
extern int ctlxc;               // ^X prefix key; changed by bindtokey (prefix_global)
extern int reptc;               // universal argument key (^U); changed by bindtokey (prefix_global)
extern int abortc;              // abort key (^G); changed by bindtokey (prefix_global)

// ---- Key reader -------------------------------------------------------------
extern int lastkey;             // last raw character read from the terminal; changed by tgetc,
                                //   $lastkey
extern mouse_report mouse_event;  // the last mouse report read; changed by getcmd and
                                //   sequence_key when they give KEY_MOUSE
extern std::string pasted_text;  // the text of the last paste read, as the terminal sent it;
                                //   changed by read_paste (getcmd)

// ---- Prompts on the message line --------------------------------------------
extern int quotec;              // makes the next character of a text prompt literal (^Q); fixed
extern int disinp;              // echo typed characters in text prompts; changed by $disinp, setkey
                                //   (for its prompt)
extern int enter_ends;          // Enter (^M, ^J) ends a reply whose end key is another, and a quoted
                                //   Enter types a line end; changed by the pattern prompts

// ---- Replies from a running command line ------------------------------------
extern int clexec;              // TRUE while a command runs from a command line; changed by docmd,
                                //   macarg
extern command_line_upcalls command_line_up;  // the command-line reader of the macro language;
                                //   set by install_upcalls (app) and test fixtures

}  // namespace qv
