// Screen and terminal: the virtual and physical screen images and their
// minimal-update redisplay, the mode lines and the message line, and the
// terminal record `term` through which all terminal input and output goes.
// Tests put an in-memory terminal behind `term`.
#pragma once

#include <cstdint>

#include "core/core.h"

struct termios;  // <termios.h>, kept out of this header

namespace qv {

// ---- Terminal driver ---------------------------------------------------------
// The driver behind `term`: a capability layer over the termcap interface
// (tcap*.cpp) and a tty layer for raw mode, buffered output and single-byte
// reads (tty*.cpp). Nothing else touches the terminal's strings or the tty.

constexpr int TCAPSLEN = 1024;  // area for the capability strings
constexpr int SRES_LEN = 16;    // longest screen resolution name

// Capability strings, named after their termcap codes; null when absent.
extern char* CL;                // clear screen
extern char* CM;                // cursor motion
extern char* CE;                // clear to end of line
extern char* UP;                // cursor up
extern char* SE;                // end standout
extern char* SO;                // begin standout
extern char* TI;                // start cursor-addressing mode
extern char* TE;                // end cursor-addressing mode
extern char* CS;                // set scrolling region
extern char* SF;                // scroll forward
extern char* SR;                // scroll reverse
extern char* DL;                // delete line
extern char* AL;                // insert line
extern char PC;                 // pad character (NUL when none)
extern char tcapbuf[TCAPSLEN];  // where the strings above are kept
extern int eolexist;            // the terminal can erase to end of line
extern int revexist;            // the terminal has usable standout
extern char sres[SRES_LEN + 1]; // name of the present screen resolution

// Capability layer; the first group is what `term` points at.
void tcapopen();                // read the description, sizes, scroll method, raw mode; exits 1 on failure
void tcapclose();               // cursor to the last row, te, flush, ttclose
void tcapkopen();               // send ti, flush, sres = "NORMAL"
void tcapkclose();              // nothing
void tcapmove(int row, int col);  // cm to (row, col)
void tcapeeol();                // ce
void tcapeeop();                // cl
void tcapbeep();                // the bell character
void tcaprev(int state);        // so on, se off; nothing sent when already in that state
int tcapcres(const char* res);  // accepts any name, changes nothing; STATUS_TRUE
void tcapscroll_reg(int from, int to, int count);     // scroll with a region and sf/sr
void tcapscroll_delins(int from, int to, int count);  // scroll with dl/al
void tcapscrollregion(int top, int bot);  // PC, then cs for rows top..bot
void putpad(const char* str);             // tputs with one affected line
void putnpad(const char* str, int n);     // tputs with n affected lines
void spal(const char* palette);           // palettes are not supported: nothing

// Tty layer.
constexpr int TOBUF_LEN = 128;  // the output buffer
extern ::termios otermio;       // line settings found at open, restored at close
extern ::termios ntermio;       // raw settings used while editing
extern int kbdflgs;             // file status flags of standard input found at open
extern int kbdpoll;             // TRUE while standard input is in no-delay mode
extern int kbdqp;               // TRUE when kbdq holds a character read ahead
extern unsigned char kbdq;      // the character read ahead by typahead
extern char tobuf[TOBUF_LEN];   // output waiting for ttflush
extern int tobuf_used;          // characters in tobuf
void ttopen();                  // save the tty settings, raw mode, buffered output
void ttclose();                 // restore the saved settings and input flags
void ttputc(int c);             // append c to the output buffer
void ttflush();                 // write the output buffer; exits with errno on failure
int ttgetc();                   // one input character 0..255, the queued one first
int typahead();                 // TRUE when an input character is waiting (never blocks)

// From the screen-size code: the window size the terminal reports (TIOCGWINSZ);
// 0 for a number it cannot tell.
void getscreensize(int* widthp, int* heightp);
extern int ttrow;               // row where the terminal's cursor is believed to be
extern int ttcol;               // column likewise
int update(int force);          // redisplay (see below)

struct terminal {
  int max_rows;                 // rows the screen images are allocated for
  int last_row;                 // index of the bottom (message) row
  int max_cols;                 // columns the screen images are allocated for
  int cols;                     // columns of the screen
  int margin;                   // columns an extended line keeps left of the cursor
  int shift_size;               // columns an extended line shifts by
  int32_t pause_count;          // fence display pause ($tpause)
  void (*open)();               // read the description, set sizes, raw mode
  void (*close)();              // leave the screen, restore the tty
  void (*key_open)();           // take the screen (ti)
  void (*key_close)();          // give the keyboard back
  int (*read_char)();           // one raw input character, 0..255
  void (*put_char)(int c);      // append one character to the output
  void (*flush)();              // write the output out
  void (*move)(int row, int col);  // move the cursor
  void (*erase_eol)();          // erase to end of line
  void (*erase_eop)();          // clear the whole screen
  void (*beep)();               // ring the bell
  void (*reverse)(int on);      // standout on or off
  int (*set_resolution)(const char* name);  // change resolution; TRUE
  void (*scroll)(int from, int to, int count);  // move rows; null when impossible
};

extern terminal term;           // the terminal in use

// Message line.
int mlwrite(const char* fmt, ...);   // formatted message on the bottom line
void mlforce(const char* text);      // message even when discmd is FALSE
void mlerase();                      // erase the message line

// ---- Commands (f: an argument was given, n: the count) ----
int upscreen(int f, int n);         // update-screen

}  // namespace qv
