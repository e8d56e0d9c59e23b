// Keyboard and bindings: key codes, the key reader with keyboard macro
// recording and playback, the prompts, the key binding table and the command
// name table, help and describe commands, and the search for the editor's files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/core.h"
#include "core/message.h"
#include "input/keycode.h"

namespace qv {

// Codes the key reader gives besides the keys: a sequence that means nothing
// (an unbound key, whatever its bytes), and a bracketed paste, whose text is
// then in pasted_text. KEY_PASTE lies outside the 12 bits of the key codes,
// so that nothing can be bound to it.
constexpr int UNKNOWN_KEY = KC_SPEC | '?';
constexpr int KEY_PASTE = 0x1000;
// A mouse event (an SGR mouse report, ESC [ < b ; x ; y M or m), then in
// mouse_event; outside the key codes too, and never recorded in a keyboard
// macro.
constexpr int KEY_MOUSE = 0x2000;

// The button field of a report: 0 left, 1 middle, 2 right, 3 none (a motion
// without a button), MOUSE_WHEEL plus 0 (up) or 1 (down) for the wheel;
// the modifier and motion bits are kept apart.
constexpr int MOUSE_LEFT = 0;
constexpr int MOUSE_WHEEL = 0x40;
constexpr int MOUSE_WHEEL_UP = MOUSE_WHEEL;
constexpr int MOUSE_WHEEL_DOWN = MOUSE_WHEEL + 1;
constexpr int MOUSE_SHIFT = 0x04;
constexpr int MOUSE_ALT = 0x08;
constexpr int MOUSE_CTRL = 0x10;
constexpr int MOUSE_MOTION = 0x20;

struct mouse_report {
  int button;                   // the button or wheel, as above
  int modifiers;                // MOUSE_SHIFT, MOUSE_ALT, MOUSE_CTRL held
  bool motion;                  // the pointer moved with the button held (a drag)
  bool release;                 // the button was let go ("m")
  int row;                      // screen row, 0 at the top
  int col;                      // screen column, 0 at the left
};

// Hook keys run through execute at fixed moments.
constexpr int HOOK_COMMAND = 0x0A43;
constexpr int HOOK_READ = 0x0A52;
constexpr int HOOK_WRAP = 0x0A57;
constexpr int HOOK_WINDOW = 0x0A58;

struct key_binding {
  int16_t key_code;             // key code, 0..0xFFF
  command_function command_fn;  // command run; null in the terminator
};

struct name_binding {
  const char* name;             // command name, words joined by "-"
  command_function command_fn;  // command; null in the terminator
  const char* help;             // what the command does, in a few words
};

constexpr int NBINDS = 256;           // slots of keytab, one always the terminator
constexpr int DEFAULT_BINDINGS = 156; // default bindings at start
constexpr int NAMES_COUNT = 173;      // entries of names before its terminator

// The tables themselves are constexpr rows of app (bindtable.cpp: they name
// every folder's commands), checked there at compile time; this layer reads
// them through default_keytab and names (input/globals.h), which app points at
// them at start (install_upcalls). Until then both hold as many rows of no
// command. keytab is the run-time copy that bind-to-key changes.

// The editor's abort_poll: TRUE when the abort key has been typed ahead (it is
// taken out of the input), after the bell, the end of a keyboard macro and
// "(Aborted)", as abort-command gives them.
int typed_abort();
// Lets interrupted() (core) find the abort key typed during long work.
void catch_abort_key();

// ---- Lookups and key names -----------------------------------------------------
// Bindings stand together from slot 0 up to the first entry without a function;
// no key code occurs twice.
void init_keytab();             // keytab = the default bindings, then the terminator
// Puts every setting of the layer back to its start value: keytab (the default
// bindings), the prefix keys, the key reader's last and pushed-back keys and
// paste, the prompt settings ($disinp, clexec, enter_ends), the help directories, and
// forgets the last completion.
void input_reset();
void keyboard_reset();          // the key reader's part of input_reset
void prompts_reset();           // the prompts' part of input_reset
void helpdir_reset();           // helpdir back to where the build put the help file
key_binding* find_binding(int c);  // the keytab entry of key code c, or null
command_function getbind(int c);  // command bound to key code c, or null
const char* getfname(command_function fn);  // first name of fn in `names`, or null
const char* getfhelp(command_function fn);  // the one-line help of that row, or null
command_function fncmatch(const char* fname);  // command named exactly fname, or null
// cmdstr and stock, the printed key notation and its reader: input/keycode.h.
// Name of the command bound to the named key, or "ERROR".
const char* transbind(const char* skey);
int strinc(const char* source, const char* sub);  // TRUE when sub occurs in source
// Removes the binding of c, moving the last binding into its slot; FALSE if none.
int unbindchar(int c);
// The key a key prompt asks for: from the running command line (read with
// stock), else one keystroke when mflag, else a whole key sequence.
int getckey(int mflag);

// ---- Key reader ------------------------------------------------------------
// Everything typed passes through tgetc, which records keyboard macros and plays
// them back; the rest turns raw characters into key codes.
int tgetc();                    // next raw character 0..255: played back, else from the terminal
int get1key();                  // one keystroke as a key code (control characters folded)
// Bytes of the UTF-8 sequence that the byte c begins (UTF-8 mode); 1 otherwise.
int utf8_seqlen(int c);
// The character whose first byte c was just read by tgetc: in UTF-8 mode the
// rest of its sequence is read too. Its bytes go to out; their count. A byte
// that cannot continue the sequence is kept for the next tgetc, so no byte typed
// is lost.
int tgetseq(int c, char out[4]);
// One complete key: meta, ^X and escape sequences resolved. Every CSI
// (ESC [ ...) and SS3 (ESC O ...) sequence is read whole, with its parameters;
// a modifier parameter holding Ctrl adds KC_CONTROL (ESC [ 1 ; 5 C is FN^C).
// A paste (ESC [ 2 0 0 ~ ... ESC [ 2 0 1 ~) gives KEY_PASTE, a mouse report
// KEY_MOUSE (taken out of the keyboard macro being recorded, prefixes typed
// before it too); a report cut short (a pause inside it, or a byte that cannot
// belong to it) is dropped whole, and that byte read as the next key.
int getcmd();
// Bytes of pasted_text before its first line end (CR or LF).
size_t pasted_line_length();
int ctoec(int c);               // key code of a raw character
int ectoc(int c);               // raw character of a key code (control and FN bits dropped)

// ---- Prompts on the message line ---------------------------------------------

// mlyesno (question + " (y/n)? " until y/Y, n/N or the abort key) is declared
// in core/message.h, for the text model asks it too; this is the question on
// the message line behind it (app installs it as message_up.yes_no).
int ask_yes_no(const char* question);
// Asks on the message line for a reply of at most nbuf - 1 characters ended by
// Enter (mlreply) or by the key code eolchar (mlreplyt); from the running
// command line instead while one executes. TRUE, FALSE when empty, ABORT.
int mlreply(const char* prompt, char* buf, int nbuf);
int mlreplyt(const char* prompt, char* buf, int nbuf, int eolchar);
// Reads a reply from the keyboard into buf (at most nbuf - 1 characters) until
// the key code eolchar, with quoting, erasing, echo and, in the file prompts,
// file name completion. TRUE, FALSE when empty, ABORT when aborted.
int getstring(const char* prompt, char* buf, int nbuf, int eolchar);
// Reads a command name with completion against `names`; its function, or null.
command_function getname();
void outstring(const char* s);  // sends s at the cursor when disinp; ttcol unchanged
// Pieces of the prompts. Echo of one answer character: "<NL>" for a newline,
// "^X" for other control characters and DEL, else itself; ttcol follows.
int echo_width(int c);          // columns the echo of c takes
void echo_char(int c);          // echoes c (the character itself only when disinp)
void unecho_char(int c);        // erases the echo of c with backspaces
// Echoes the n bytes of text s by characters (a character of several bytes
// whole, at its width).
void echo_text(const char* s, int n);
// Erases the echo of the last character of text s (n bytes); its first byte's
// offset, where the reply now ends.
int unecho_last(const char* s, int n);
// After an ESC read raw (in a prompt): whether "[" or "O" is already waiting
// (typed ahead, or next in the keyboard macro played), so that the ESC starts
// a function key's sequence; sequence_key then reads that sequence whole and
// gives its code without the prefix meanings (KEY_PASTE with pasted_text,
// KEY_MOUSE for a mouse report whole or cut short, for no prompt acts on one).
bool sequence_follows();
int sequence_key();
// While one lives, a resize that redraws the screen shows the question and the
// answer answer[0..length) again on the message line, echoed as a reply
// (name_echo FALSE) or as a command name. Prompts that read keys make one.
class prompt_shown {
 public:
  prompt_shown(const char* question, const char* answer, const int& length, bool name_echo);
  ~prompt_shown();
  prompt_shown(const prompt_shown&) = delete;
  prompt_shown& operator=(const prompt_shown&) = delete;

 private:
  static void repaint();
  char question_[2 * 128 + 1];
  const char* answer_;
  const int& length_;
  bool name_echo_;
  prompt_shown* outer_;
  void (*outer_repaint_)();
};
// Completes buf[0..cpos) against `names` (size bytes): the command when the name
// is unique (the rest echoed), else extends buf with what all candidates share
// (ringing the bell when none) and returns null. cpos follows buf.
command_function complete_name(char* buf, int& cpos, int size);
// File name completion in a prompt holding buf[0..cpos) (nbuf bytes): erases the
// echo, expands the answer (plus "*" unless it has "*" or "?") in-process, never
// through a shell, unless again (the previous key completed too) asks for the
// next word; echoes the word chosen and returns its length.
int complete_file(char* buf, int cpos, int nbuf, int again);
void complete_file_close();     // forgets the words of the last completion
void ostring(const char* s);    // sends s at the cursor when discmd; ttcol unchanged

// ---- Replies from a running command line -------------------------------------
// While a command runs from a command line (clexec) every prompt takes its reply
// from the rest of that line instead of the keyboard. The macro language owns
// the line and defines nextarg and macarg (macro/macro.h); the prompts reach
// them only through this table, which app fills at start (install_upcalls).
constexpr int STRING_LEN = 128;     // a token or value area: 127 characters + NUL
struct command_line_upcalls {
  // The single road of prompt replies (macro, nextarg). Empty: the keyboard
  // (getstring), as when no command line runs.
  int (*nextarg)(const char* prompt, char* buffer, int size, int terminator);
  // Next token of the running line evaluated into tok, STRING_LEN bytes (macro,
  // macarg). Empty: STATUS_FALSE, tok untouched.
  int (*macarg)(char* tok);
};
// The table, command_line_up, is a global of input/globals.h.
int up_nextarg(const char* prompt, char* buffer, int size, int terminator);  // its entry or getstring
int up_macarg(char* tok);                     // its entry or STATUS_FALSE

// ---- Help and the search for the editor's own files ---------------------------
constexpr int PATHNAME_COUNT = 8;
// The default startup file, the help file, the fixed search directories (each
// ending in "/") and a last empty entry that tries the bare name once more.
extern const char* const pathname[PATHNAME_COUNT];

// Finds a file in $HOME (when hflag), as given, along $PATH and in the fixed
// directories; returns the first path that opens (a static area overwritten by
// the next call) or null. Candidates too long for the area are skipped.
const char* flook(const char* fname, int hflag);
// flook that also tells whether the file was found in the home directory.
const char* flook_from(const char* fname, int hflag, int* from_home);
// Where the build put the help file, tried after flook's search: the install
// prefix's help directory and the source tree's share/ (both fixed when the
// editor is configured, ending in "/"; "" for none).
constexpr int HELPDIR_COUNT = 2;
extern const char* helpdir[HELPDIR_COUNT];
// The path of the help file "ovrex.hlp": flook without the home directory, then
// the helpdir directories; none when it is nowhere.
const char* flook_help();
// Why a startup file at path must not run (null when it may): writable by
// group or others, or owned by neither the user nor root.
const char* startup_distrust(const char* path);
// Builds "*Binding list*" in a new window: every command (type TRUE) or those
// whose names contain mstring, each with its keys.
int buildlist(int type, const char* mstring);

// ---- Commands (f: an argument was given, n: the count) ----
int apro(int f, int n);             // apropos
int bindtokey(int f, int n);        // bind-to-key
int desbind(int f, int n);          // describe-bindings
int deskey(int f, int n);           // describe-key
int unbindkey(int f, int n);        // unbind-key

}  // namespace qv

// The globals of this layer, each with what it holds and who changes it.
#include "input/globals.h"
