// Screen and terminal: the virtual and physical screen images and their
// minimal-update redisplay, the mode lines and the message line, and the
// terminal record `term` through which all terminal input and output goes.
// Tests put an in-memory terminal behind `term`.
//
// Invariants of the redisplay:
// - `pscreen` always holds what was last sent to the terminal for rows
//   0 .. last_row - 1; anything that spoils the screen behind the editor's back
//   sets `sgarbf` so that the next update clears and rewrites every row;
// - both images hold at least the terminal's rows and columns (and never fewer
//   than 127 of each); nothing is ever stored outside them;
// - the message line (row last_row) is written straight to the terminal and is
//   not part of the comparison; `ttrow`/`ttcol` say where the cursor stands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/core.h"
#include "core/message.h"

namespace qv {

// ---- Terminal driver ---------------------------------------------------------
// The driver behind `term`: a capability layer over the termcap interface
// (tcap*.cpp) and a tty layer for raw mode, buffered output and single-byte
// reads (tty*.cpp). Nothing else touches the terminal's strings or the tty.

constexpr int SRES_LEN = 16;    // longest screen resolution name

// The capability strings, the tty settings and the output buffer are the
// driver's own (tcap.cpp, tty.cpp); the rest of the editor sees these
// functions, `term`, and in display/globals.h what the terminal can do and the
// character typahead read ahead.

// Capability layer; the first group is what `term` points at.
void tcapopen();                // read the description, sizes, scroll method, raw mode; exits 1 on failure
void tcapclose();               // cursor to the last row, te, flush, ttclose
void tcapkopen();               // send ti, flush, sres = "NORMAL"
void tcapkclose();              // nothing
void tcapmove(int row, int col);  // to (row, col): cm, or "\r\n" to the next row's start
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

// Keypad mode, bracketed paste and the clipboard, from the description of the
// terminal called name (tcapmodes, run by tcapopen). The modes go on when the
// screen is taken (key_open) and off when it is left (close).
constexpr size_t CLIPBOARD_MAX = 100000;  // longest text sent to the clipboard
void tcapmodes(const char* name);
void tcapmodes_on();            // ks, bracketed paste on, then mouse reporting (tcapmouse)
void tcapmodes_off();           // mouse reporting off, bracketed paste off, then ke
// Turns the terminal's SGR mouse reporting on (when it has a mouse and
// mouse_enabled holds) or off; sends nothing when it already is so.
void tcapmouse(int on);
void highlight_reset();            // no match, region or search shown (display_reset)
void line_numbers_reset();         // no counts kept, $showpos FALSE (display_reset)
void tcapmodes_reset();          // the mouse settings back to their start values (display_reset)
int mouse_reporting();          // TRUE while the terminal reports the mouse
// Puts text on the terminal's clipboard with the description's Ms (OSC 52,
// base64); false, sending nothing, without Ms or past CLIPBOARD_MAX bytes.
bool tcapclipboard(const char* text, size_t len);
// The whole kill buffer to the clipboard (tcapclipboard), where the terminal
// has one and the text is no longer than CLIPBOARD_MAX; app installs it as
// screen_up.kill_to_clipboard (core/upcalls.h).
void send_kill_to_clipboard();
// A key whose modified sequence has no modifier field of its own (rxvt's
// ESC O d for Ctrl-Left): its sequence, that of the same key unmodified, and
// whether Ctrl is held. The description of the terminal in use gives them.
struct key_alias {
  std::string sequence;
  std::string base;
  bool ctrl;
};
const key_alias* find_key_alias(const char* seq);  // the alias for seq, or null

// Tty layer.
void ttopen();                  // save the tty settings, raw mode, buffered output
void ttclose();                 // restore the saved settings and input flags
void tty_restore_now();         // the same from a signal handler (a crash): async-signal-safe calls only
void ttputc(int c);             // append c to the output buffer
void ttflush();                 // write the output buffer; exits with errno on failure
int ttgetc();                   // one input character 0..255, the queued one first
int ttake(int c);                // take_key of the tty: c out of the typed-ahead input
int typahead();                 // TRUE when an input character is waiting (never blocks)
int ttwait(int ms);             // TRUE when an input character is waiting or comes within ms
// The input character after the one typahead read ahead (kbdq), when it was
// read from the terminal with it; -1 when none is held. Reads nothing.
int ttpeek_after();

// ---- Faces -----------------------------------------------------------------
// A face is how a cell is drawn: foreground and background colour, bold,
// underline, reverse, packed in 64 bits so that cells compare cheaply. A
// colour is COLOUR_DEFAULT (the terminal's own), a palette index n stored as
// n + 1 (0..255), or COLOUR_RGB | 0xRRGGBB. Face 0 is the terminal's default.
using face = uint64_t;
constexpr uint32_t COLOUR_DEFAULT = 0;
constexpr uint32_t COLOUR_RGB = 0x1000000;
constexpr uint32_t COLOUR_MASK = 0x1FFFFFF;  // 25 bits per colour
constexpr face FACE_BOLD = face{1} << 50;
constexpr face FACE_UNDERLINE = face{1} << 51;
constexpr face FACE_REVERSE = face{1} << 52;
constexpr face FACE_ATTRS = FACE_BOLD | FACE_UNDERLINE | FACE_REVERSE;
constexpr uint32_t palette_colour(int n) { return static_cast<uint32_t>(n) + 1; }
constexpr uint32_t face_fg(face f) { return static_cast<uint32_t>(f & COLOUR_MASK); }
constexpr uint32_t face_bg(face f) { return static_cast<uint32_t>((f >> 25) & COLOUR_MASK); }
constexpr face make_face(uint32_t fg, uint32_t bg, face attrs = 0) {
  return face{fg & COLOUR_MASK} | (face{bg & COLOUR_MASK} << 25) | (attrs & FACE_ATTRS);
}

// Sends what turns the terminal's present face into f (setaf/setab, sgr0,
// bold, smul, rev or standout, op), nothing when it already is f; drops what
// the terminal cannot show (colours without Co, 24-bit without RGB/Tc or
// COLORTERM, every colour under NO_COLOR).
void tcapface(face f);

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
  // Takes the input character c out of what has been typed ahead, if it is
  // there, leaving every other typed character queued; TRUE if it was. Never
  // waits. Null when the terminal cannot look ahead.
  int (*take_key)(int c);
  // Draws what follows in face f; null for a terminal that shows no faces.
  void (*set_face)(face f);
};

// ---- Screen images ---------------------------------------------------------

constexpr int32_t ROW_CHANGED = 0x01;         // compare with the terminal and write
constexpr int32_t ROW_EXTENDED = 0x02;        // shows the cursor line shifted left
constexpr int32_t ROW_REVERSE = 0x04;         // shown in reverse video at present
constexpr int32_t ROW_REVERSE_WANTED = 0x08;  // to be shown in reverse video

constexpr int MIN_SCREEN = 127;  // the images never hold fewer rows or columns

// What a column of an image shows. A column holds its character as one byte,
// except that a column showing a character of several bytes (UTF-8 mode) holds
// CELL_GLYPH with the character's bytes in `glyph`, and the column after a
// wide character holds CELL_RIGHT. Neither byte is ever a character of its own
// in a column (bytes 0x80 and 0x81 show as "<hh>" in every mode).
constexpr char CELL_GLYPH = '\x80';
constexpr char CELL_RIGHT = '\x81';
constexpr int GLYPH_LEN = 16;   // bytes of a glyph, NUL-padded: a base and its marks

// One screen row of either image.
struct video {
  int32_t flags;                // ROW_* flags (only consulted in vscreen)
  char* text;                   // max_cols characters, first cols in use; no NUL
  char (*glyph)[GLYPH_LEN];     // max_cols glyphs, consulted where text holds CELL_GLYPH
  face* faces;                  // max_cols faces, one per column (0: the default)
};

// Whether column c shows the same in rows a and b.
inline bool cell_equal(const video* a, const video* b, int c);
// Whether columns from..to - 1 of a and b show the same.
bool cells_equal(const video* a, const video* b, int from, int to);
// Makes columns from..to - 1 of dst show what src shows there.
void copy_cells(video* dst, const video* src, int from, int to);

// ---- Virtual screen --------------------------------------------------------
// Opens the terminal (open, key_open, reverse off) and allocates both images;
// ends the process with status 1, silently, when memory runs out.
void vtinit();
// Makes both images hold at least rows x cols (and 127 of each), keeping their
// contents, and raises term.max_rows/max_cols to match; FALSE when out of memory.
int vtgrow(int rows, int cols);
// At exit: erases the message line, parks the cursor, closes the terminal.
void vttidy();
// Frees both images (vscreen and pscreen become null); the next vtinit or
// vtgrow allocates them afresh. The terminal is not touched.
void vtfree();
// Frees both images and puts every setting and state of the display back to
// its start value: `term` (size and the termcap driver's operations), the
// driver's capability flags, the redisplay's positions and flags, $jump,
// $flicker, the message line's cursor and saved text, the read-ahead key. The
// terminal is not touched; the next vtinit opens it again.
void display_reset();
// The parts of display_reset kept by the capability layer and the message line.
void tcap_reset();
void message_reset();
// Drops input read ahead and output not yet flushed, and forgets that raw mode
// is on, so that the next open reads the terminal's settings afresh.
void tty_reset();
void vtmove(int row, int col);  // sets vtrow, vtcol
void vtputc(int c);             // stores the byte c (0..255) at the virtual cursor, expanded
// Stores the n bytes of text s at the virtual cursor character by character
// (in UTF-8 mode a character of several bytes as one glyph of its width).
void vtputtext(const char* s, int n);
// vtputtext of a row of text: stops at the right edge once its "$" is there,
// so a row costs the columns shown; vtcol past the edge is then not exact.
void vtputrow(const char* s, int n);
void vtputs(const char* s);     // vtputtext of a NUL-terminated text
// Stores the n bytes of s like vtputtext (with clip: like vtputrow), byte i's
// character in face faces[i] (faces null: all in the default face).
void vtputfaced(const char* s, const face* faces, int n, bool clip);
void blank_cells(video* vp, int from, int to);  // spaces in the default face
void vteeol();                  // blanks the rest of the virtual row

// ---- Redisplay -------------------------------------------------------------
// update(force), which brings the terminal up to date, is declared in core/message.h.
void reframe(window* wp);       // chooses top_line so that dot is visible
void updone(window* wp);        // rebuilds the dot line's row of wp
void updall(window* wp);        // rebuilds every text row of wp
void updpos();                  // sets currow, curcol, lbound; extends the cursor line
void updext();                  // draws the cursor row shifted left, "$" at column 0
void upddex();                  // redraws rows no longer in need of a shift unshifted
void updgar();                  // prepares a full redraw: clears the screen and pscreen
void updupd(int force);         // scrolls where possible, then writes changed rows
// Tries to scroll a band of rows that moved (down when inserts, else up); on
// success the terminal and pscreen agree for the band. TRUE if it scrolled.
int scrolls(int inserts);
void scrscroll(int from, int to, int count);  // scrolls count rows from -> to
int texttest(int vrow, int prow);  // TRUE when vscreen vrow equals pscreen prow
int endofline(const char* text, int width);  // index after the last non-space, or 0
// Sends the least output that turns pscreen row into vscreen row (both `row`).
void updateline(int row, video* vp, video* pp);

// ---- Long lines on several rows (SWRAP) ------------------------------------
// The row arithmetic the text model also uses is declared in core/message.h.
// One row of a line as a window shows it: bytes start..end - 1, from the line's
// display column col to endcol; rows are numbered from 0 (index -1 before the
// first call of next_wrap_row).
struct wrap_row {
  int start = 0;
  int end = 0;
  int col = 0;
  int endcol = 0;
  int width = 0;
  int index = -1;
};
bool window_wraps(const window* wp);  // wp's buffer is in SWRAP mode
// What core's window_line_rows, window_offset_row, window_row_start and
// window_row_offset (core/message.h) ask through screen_up.
int wrap_line_rows(const window* wp, const line* lp);
int wrap_offset_row(const window* wp, const line* lp, int offset, int* col);
int wrap_row_start(const window* wp, const line* lp, int row);
int wrap_row_offset(const window* wp, const line* lp, int row, int col);
// What screen row srow, screen column scol (both of the whole screen) show of
// wp: the line and byte offset a click there means (the gutter: the line's
// start). FALSE when the place lies outside wp's text rows; past the buffer's
// end it is the header line. The one mapping from the screen back to the text.
bool window_position_at(const window* wp, int srow, int scol, line** lpp, int* offset);
int wrap_width(const window* wp);     // columns of wp's text area, at least 1
// Steps r to the next row of lp in wp (the first when r is fresh); false past
// the last. Outside SWRAP a line has one row.
bool next_wrap_row(const window* wp, const line* lp, wrap_row& r);
// Keeps wp->top_skip within its top line's rows (0 outside SWRAP); returns it.
int clamp_top_skip(window* wp);
constexpr int ROWS_FAR = -2147483647 - 1;
// Rows from wp's first text row down to dot's row: -1 for the row just above
// the window, ROWS_FAR when dot lies further above or more than limit rows
// below (or the buffer's end comes first).
int rows_to_dot(const window* wp, int limit);

// ---- Highlighters ----------------------------------------------------------
// Each highlighter says which bytes of a line get which face; the redisplay
// draws a line with the faces line_faces merges from them, in this order (a
// later one wins): syntax colouring, the other matches of a running
// incremental search, the region after set-mark, the match just found. They
// change only what the screen shows, never the text, dot or the mark.
constexpr face FACE_REGION = FACE_REVERSE;      // the region between mark and dot
constexpr face FACE_MATCH = FACE_REVERSE;       // the match just found or asked about
constexpr face FACE_OTHER_MATCH = FACE_UNDERLINE;  // other matches of an incremental search

struct text_pos {
  const line* lp;
  int offset;
};
// The match from `from` to `to` (in text order) shows in wp until hide_match.
void show_match(const window* wp, text_pos from, text_pos to);
void hide_match();                     // the match shows no longer
// While an incremental search runs: every match of pattern (n bytes, case
// folded unless the buffer is in EXACT mode) on the rows of curwp shows, the
// one beside dot as the match. n 0 ends it.
void show_isearch(const char* pattern, int n);
// The faces of line lp as shown in wp, one per byte, or null when every byte
// is in the default face. Valid until the next call.
const face* line_faces(const window* wp, const line* lp);
// At the start of an update: windows whose highlights changed since the last
// update are redrawn in full.
void highlight_update();
// After wp was reframed: notes which of its lines the region and the match cover.
void highlight_window(window* wp);
// After wp was reframed: brings its rows' syntax states up to date, asking
// for a full redraw of wp when a row's state changed (syntax.h).
void syntax_window(window* wp);
// Whether a syntax colours wp's rows (on, and wp's buffer has one).
bool syntax_active(const window* wp);
// Syntax colouring of line lp of wp's buffer into out, one face per byte;
// false when it colours nothing there.
bool syntax_faces(const window* wp, const line* lp, face* out);
// Whether syntax colouring is on: $syntax, TRUE by default where the
// terminal shows colours.
int syntax_enabled();
// Turns syntax colouring on or off ($syntax) and redraws every window.
void set_syntax(int on);
// The name of the syntax wp's buffer is coloured with, or null (none, or
// colouring is off).
const char* syntax_name(const window* wp);

// ---- Line numbers ----------------------------------------------------------
// Counted once and then kept while no line is linked or unlinked (ring_serial):
// a page or a keystroke costs the lines it moves over, not the buffer.
long long top_line_number(const window* wp);   // number of wp's top line, from 1
long long buffer_line_count(const window* wp);  // lines of wp's buffer
// Columns of wp's line-number gutter (the largest number's digits and a
// space) in LNUM mode, else 0.
int gutter_width(const window* wp);
// Whether wp's gutter width differs from when this was last asked for wp.
bool gutter_changed(const window* wp);
// Draws number (0: none, a row past the end) right-aligned in a gutter of
// width columns at the start of row.
void draw_gutter(int row, long long number, int width);
long long dot_line_number(const window* wp);    // number of wp's dot line, from 1

// ---- From the screen to the text -------------------------------------------
// Read the screen as the last update drew it (the mouse points at that).
// The window whose text rows or mode line hold screen row row (the mode line
// when *mode_line comes back true), or null: the message line, or no row.
window* window_at_row(int row, bool* mode_line);
// The screen column where the text of wp's rows begins: after the gutter of
// line numbers in LNUM mode (gutter_width), else 0; the one place the mouse
// asks.
int text_left(const window* wp);
// The line column shown at the first text column of screen row row of wp: on
// the cursor row of a line shown shifted left ("$" at its start), the shift
// (lbound); else 0.
int row_shift(const window* wp, int row);
// The line shown on screen row row of wp (counted from top_line; the header
// line below the end of the buffer).
line* line_at_row(const window* wp, int row);
// The byte offset of the character of lp that the display column col shows:
// any cell of a character gives its start (both cells of a wide one, every
// column of a tab or of "^X"); past the line's end, its end.
int offset_at_column(const line* lp, int col);
// The text position that screen (row, col) shows in wp, into *lp and *offset:
// the start of the line left of the text area, the end of the buffer (header,
// 0) below it. False when row is no text row of wp.
bool screen_position(const window* wp, int row, int col, line** lp, int* offset);

// ---- Mode lines ------------------------------------------------------------
void modeline(window* wp);      // draws wp's mode line into vscreen

// ---- Message line ----------------------------------------------------------

void movecursor(int row, int col);   // moves the cursor unless already there
// mlwrite, mlprompt, mlforce and mlerase are declared in core/message.h.
// The message line's formatter behind mlwrite and mlprompt (app installs it as
// message_up.format): ap may carry the arguments; STATUS_TRUE.
int display_format(const char* fmt, va_list* ap);
// The screen facts of core/message.h, installed by app as the entries of
// screen_up: the message row, whether rows can scroll, the bell.
int display_last_row();
bool display_scrolls();
void display_beep();
// Shows the last formatted message again (after the screen was cleared),
// unless a key was read since it was written.
void mlrestore();
// Notes that a key was read: the message standing has had its chance to be seen.
void mlseen();
// The last formatted message as text, empty once a key was read after it
// (so a prompt can learn what its caller wrote before it).
const char* mllast();
// Message line output stops short of the last column (writing it on the bottom
// row could scroll the screen); characters past it only advance ttcol.
bool mlshown(int col);               // whether column col of the cursor's row is sent
// Sends the byte c at the cursor, advancing ttcol; 0x80..0x9F (in UTF-8 mode
// any byte of 0x80 or more) as "<hh>".
void mlputc(int c);
// Sends the n bytes of text s by characters (a character of several bytes whole).
void mlputtext(const char* s, int n);
// Sends one character of several bytes (s, len) that shows width columns.
void mlputglyph(const char* s, int len, int width);
void mlrubout();                     // erases the column before ttcol, stepping back
void mlputs(const char* s);          // sends s, advancing ttcol
void mlputi(int i, int radix);       // sends a signed int in radix 2..16
void mlputli(long l, int radix);     // sends a signed long in radix 2..10
void mlputf(int hundredths);         // sends "int.dd"

// ---- Screen size -----------------------------------------------------------
// The terminal's window size from TIOCGWINSZ; 0 and 0 when it gives no answer.
void getscreensize(int* widthp, int* heightp);
void sizesignal(int signo);     // window-size-change handler
// Applies a new screen size (postponed while update runs); TRUE.
int newscreensize(int rows, int cols);

// The continue-signal handler: reopens the terminal after the editor was
// stopped and redraws everything.
void rtfrmshell(int signo);

// ---- Commands (f: an argument was given, n: the count) ----
int upscreen(int f, int n);         // update-screen
int newsize(int f, int n);          // change-screen-size
int newwidth(int f, int n);         // change-screen-width

inline bool cell_equal(const video* a, const video* b, int c) {
  const char t = a->text[c];
  if (t != b->text[c] || a->faces[c] != b->faces[c]) return false;
  return t != CELL_GLYPH || std::memcmp(a->glyph[c], b->glyph[c], GLYPH_LEN) == 0;
}

}  // namespace qv

// The globals of this layer, each with what it holds and who changes it.
#include "display/globals.h"
