// Editor core: the text model (lines and the line store, buffers, windows, the
// kill buffer, regions) and cursor motion.
//
// Invariants kept by everything in this layer:
// - a buffer's lines form a circular doubly linked list through its header line;
//   the header never holds text and stands for the end of the buffer;
// - every window's dot and mark point into the window's own buffer, and a buffer
//   shown by no window keeps its positions in its own dot/mark fields;
// - text changes go only through the line primitives, which repair every
//   position held by windows and undisplayed buffers.
// This layer sets window redisplay flags; it never draws. It reports through
// core/message.h and reaches the layers above it only through core/upcalls.h.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/upcalls.h"

namespace qv {

// ---- Status codes and the command signature --------------------------------
constexpr int STATUS_FALSE = 0;
constexpr int STATUS_TRUE = 1;
constexpr int STATUS_ABORT = 2;
constexpr int TRUE = 1;
constexpr int FALSE = 0;

using command_function = int (*)(int f, int n);

// Command flags in thisflag / lastflag.
constexpr int CMD_VERTICAL = 0x01;  // moved dot vertically, kept the goal column
constexpr int CMD_KILL = 0x02;      // appended to the kill buffer

// ---- Fixed field widths ----------------------------------------------------
constexpr int FILE_NAME_LEN = PATH_MAX;  // a file name: as long as the system allows + NUL
constexpr int BUF_NAME_LEN = 16;    // buffer name, 15 characters + NUL
constexpr int CRYPT_KEY_LEN = 128;  // cipher key, 127 characters + NUL
constexpr int PAT_LEN = 128;        // search pattern, 127 characters + NUL
constexpr int KILL_CHUNK_SIZE = 250;
constexpr int LINE_QUANTUM = 16;    // line capacity is a multiple of this

// ---- Buffer flags and modes ------------------------------------------------
constexpr unsigned BUF_INVISIBLE = 0x01;
constexpr unsigned BUF_CHANGED = 0x02;
constexpr unsigned BUF_TRUNCATED = 0x04;

constexpr int MODE_WRAP = 0x001;
constexpr int MODE_CMODE = 0x002;
constexpr int MODE_SPELL = 0x004;
constexpr int MODE_EXACT = 0x008;
constexpr int MODE_VIEW = 0x010;
constexpr int MODE_OVER = 0x020;
constexpr int MODE_MAGIC = 0x040;
constexpr int MODE_CRYPT = 0x080;
constexpr int MODE_ASAVE = 0x100;
constexpr int MODE_DOS = 0x200;    // the file's lines end in CR LF: a save writes them so
constexpr int MODE_LNUM = 0x400;  // windows onto the buffer show line numbers in a gutter
constexpr int MODE_SWRAP = 0x800;  // windows onto the buffer show long lines on several rows
constexpr int NUM_MODES = 12;
// Indexed by the bit number of a MODE_ flag: modename[i] names 1 << i.
extern const char* const modename[NUM_MODES];   // "WRAP" ...: what the mode commands accept
extern const char* const mode2name[NUM_MODES];  // "Wrap" ...: what the mode lines show
extern const char modecode[NUM_MODES + 1];      // "WCSEVOMYADNR": the mode letters

// ---- Window redisplay flags ------------------------------------------------
constexpr unsigned REDRAW_FORCE = 0x01;
constexpr unsigned REDRAW_MOVE = 0x02;
constexpr unsigned REDRAW_EDIT = 0x04;
constexpr unsigned REDRAW_HARD = 0x08;
constexpr unsigned REDRAW_MODE = 0x10;
constexpr unsigned REDRAW_DELETED = 0x40;
constexpr unsigned REDRAW_INSERTED = 0x80;

// ---- Keyboard macro states -------------------------------------------------
constexpr int KBD_STOP = 0;
constexpr int KBD_PLAY = 1;
constexpr int KBD_RECORD = 2;
constexpr int KBD_MAX = 256;        // entries of kbdm; 255 can be recorded

// ---- Records ---------------------------------------------------------------

// One line of text without its line end. size and used are 32-bit so that
// lines longer than 32752 bytes work. The text is part of the record (every
// line comes from line_store_alloc): a line costs one piece of memory and no
// pointer to its text.
// The fields belong to this layer: its own files (and its tests) are compiled
// with QV_CORE_INTERNAL, everything else reaches a line only through the
// functions below, and naming a field there fails to compile. The layout is the
// same either way (every field has the same access).
// The text is a flexible array member, which g++ and clang take as an extension.
// The record is packed (alignment 1): the line store puts each record right
// after the text of the one before, so a line costs its 24 bytes and its text
// and nothing for alignment; the links are then read unaligned, which costs
// nothing on the machines the editor runs on. Never take the address of a
// field (a line** into a record would be misaligned).
struct line;
inline line* lforw(const line* lp);
inline line* lback(const line* lp);
inline const char* ltext(const line* lp);
inline int llength(const line* lp);
inline int lgetc(const line* lp, int n);
inline int lnextc(line*& lp, int& off);
inline int lsize(const line* lp);
inline void lfill(line* lp, int off, const char* bytes, int n);
inline void lsetlength(line* lp, int n);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
#ifdef __clang__
#pragma GCC diagnostic ignored "-Wc99-extensions"
#endif
struct __attribute__((packed)) line {
#ifndef QV_CORE_INTERNAL
 private:
#endif
  line* next;      // following line of the circular list
  line* prev;      // preceding line of the circular list
  int32_t size;    // allocated capacity of text
  int32_t used;    // bytes of text in use, 0..size
  char text[];     // the size characters; no NUL, no line end

  friend line* lforw(const line* lp);
  friend line* lback(const line* lp);
  friend const char* ltext(const line* lp);
  friend int llength(const line* lp);
  friend int lgetc(const line* lp, int n);
  friend int lnextc(line*& lp, int& off);
  friend int lsize(const line* lp);
  friend void lfill(line* lp, int off, const char* bytes, int n);
  friend void lsetlength(line* lp, int n);
};
#pragma GCC diagnostic pop

// ---- Reading lines -----------------------------------------------------------
// Above this layer a line is reached only through these (no field of struct
// line is named there), so that the text store can change behind them.
// The line after / before lp in its ring (the header follows the last line).
inline line* lforw(const line* lp) { return lp->next; }
inline line* lback(const line* lp) { return lp->prev; }
// The llength(lp) bytes of lp's text (no NUL after them, no line end).
inline const char* ltext(const line* lp) { return lp->text; }
// Length of lp's text; the character at offset n (0..255); stores c at offset n.
inline int llength(const line* lp) { return lp->used; }
inline int lgetc(const line* lp, int n) { return static_cast<unsigned char>(lp->text[n]); }
// Stores c at offset n of lp, a line of curbp, as a change of its text (the
// caller has called lchange).
void lputc(line* lp, int n, int c);
// The character at offset off of lp, a line end reading as '\n', with (lp, off)
// moved past it: the way a region is read from its start.
inline int lnextc(line*& lp, int& off) {
  if (off >= lp->used) {
    lp = lp->next;
    off = 0;
    return '\n';
  }
  return lgetc(lp, off++);
}

// ---- Filling lines that no buffer holds yet ------------------------------------
// A line from lalloc is filled here before it is linked into a buffer (the file
// reader, a macro's private copy of its lines); lines in a buffer change only
// through the line primitives, which keep positions and undo right.
// The capacity of lp's text: llength(lp) <= lsize(lp).
inline int lsize(const line* lp) { return lp->size; }
// Stores the n bytes at bytes at offset off of lp, an unlinked line:
// off + n <= lsize(lp). The length stays as it is.
inline void lfill(line* lp, int off, const char* bytes, int n) {
  std::memcpy(lp->text + off, bytes, static_cast<size_t>(n));
}
// Sets the length of lp, an unlinked line, to n (0..lsize(lp)).
inline void lsetlength(line* lp, int n) { lp->used = n; }
// Takes lp out of its ring (the inverse of llink): moves no position, frees
// nothing and marks nothing changed; the caller sees to all three.
void lunlink(line* lp);

struct kill_chunk {
  kill_chunk* next;             // following chunk; null in the last
  char text[KILL_CHUNK_SIZE];   // killed characters, a line end as '\n'
};

struct undo_history;
struct journal_log;

// What a file on disk looked like when a buffer last read or wrote it, so that
// a save can tell whether another program has changed it since.
struct file_stamp {
  int8_t known;                 // TRUE once the buffer has read or written its file
  int8_t exists;                // the file was there
  uint64_t device;
  uint64_t inode;
  int64_t size;
  int64_t mtime_sec;            // modification time
  int64_t mtime_nsec;
  int8_t not_writable;          // the user could not write it when it was read
  int8_t told;                  // "File changed on disk" has been said of the file as it is now
  int64_t checked_ms;           // when the file was last compared with this (monotonic ms)
};

struct buffer {
  buffer* next;                 // next buffer of the list; null in the last
  line* dot_line;               // saved dot while no window shows the buffer
  int dot_offset;               // offset of the saved dot
  line* mark_line;              // saved mark; null when none
  int mark_offset;              // offset of the saved mark
  line* header;                 // header line of the line list
  int8_t active;                // TRUE once the file has been read in
  int window_count;             // windows that show the buffer
  uint8_t flags;                // BUF_INVISIBLE, BUF_CHANGED, BUF_TRUNCATED
  int32_t modes;                // MODE_* bits
  char file_name[FILE_NAME_LEN];  // file name, "" when none
  char name[BUF_NAME_LEN];        // buffer name, unique
  char crypt_key[CRYPT_KEY_LEN];  // cipher key, kept enciphered by itself
  undo_history* undo;           // history of the text for undo and redo (core/undo.h); null before its first change

  file_stamp disk;              // its file when last read or written
  journal_log* journal;         // journal of its unsaved changes (core/journal.h); null when none
  int8_t jbase;                 // TRUE while its text is a base a journal can start from
  uint64_t jsum;                // checksum of that base text (journal_text_sum)
};

struct window {
  window* next;                 // next window down the screen; null at bottom
  buffer* buf;                  // the buffer shown
  line* top_line;               // line on the first text row
  int top_skip;                 // SWRAP: rows of top_line above the first text row
  line* dot_line;               // line that holds dot
  int dot_offset;               // byte offset of dot
  line* mark_line;              // line of the mark; null when none
  int mark_offset;              // byte offset of the mark
  int top_row;                  // screen row of the first text row
  int rows;                     // text rows; the mode line follows them
  int force_row;                // row wanted for dot on REDRAW_FORCE (0 centres)
  uint8_t flags;                // REDRAW_* flags
};

struct region {
  line* start_line;             // where the region begins
  int start_offset;             // offset in start_line
  int32_t size;                 // characters, a line end counting one
};

}  // namespace qv

// The globals of the text model, each with what it holds and who changes it;
// the helpers below read some of them.
#include "core/globals.h"

namespace qv {

// ---- Shared helpers --------------------------------------------------------

// The display column after the byte c (0..255) shown from column col as a
// character of its own: a tab runs to the next tab stop, a control character
// shows as two (^X), a byte 0x80..0x9F as four (<hh>), others one.
inline int next_column(int col, int c) {
  if (c == '\t') return (col | tabmask) + 1;
  if (c < 0x20 || c == 0x7F) return col + 2;
  if (c >= 0x80 && c < 0xA0) return col + 4;
  return col + 1;
}

// Copies at most n characters of src and always writes a terminator after them
// (dst needs n + 1 bytes); n <= 0 writes only the terminator. No padding.
char* strncpy(char* dst, const char* src, int n);
// Writes num right-aligned in width characters plus a NUL into buf (wider when
// num needs more digits); returns buf.
char* ltoa(char* buf, int width, long long num);

// ---- Stopping long work with the abort key -------------------------------------
// Looks for the abort key typed during long work (the lines of a macro, the
// repetitions of a command or of a keyboard macro): TRUE once it has come, and
// from then on until clear_interrupt, so that every level of the work stops
// between two of its steps. The keyboard is looked at only every few
// milliseconds, so the check may be made at every step.
int interrupted();
// Forgets the abort key that stopped the last work; the command loop calls it
// before each command.
void clear_interrupt();
// How interrupted looks at the keyboard: TRUE when the abort key was typed (it
// is taken out of the input, the other typed keys stay there), once the abort
// has been reported. Set by the key reader; null looks at nothing. Declared
// with the core's globals: abort_poll.

// ---- Line primitives and the kill buffer (at dot of curwp) -------------------
// Every changing primitive refuses in VIEW mode through rdonly (FALSE) and
// repairs the positions of every window (and, for lfree, of every undisplayed
// buffer) that point into the lines it touches. A negative count does nothing
// and gives FALSE.

// New unlinked line with used = length and a capacity of length rounded up to a
// multiple of LINE_QUANTUM (at least LINE_QUANTUM); null after "(OUT OF MEMORY)".
line* lalloc(int length);
// lalloc with the room of exactly length bytes (and what the store's alignment
// adds), for a line read from a file: most are never changed, and a change
// that does not fit grows the line by the usual rule.
line* lalloc_exact(int length);
// Storage behind lalloc: an unlinked line record with its text (capacity size,
// or the few bytes more that the alignment of the next record leaves)
// in one piece; null when memory is out.
line* line_store_alloc(int size);
// Gives back the storage of a line from line_store_alloc; false (nothing done)
// for a line that did not come from it.
bool line_store_free(line* lp);
// Links the unlinked line lp into a ring just before at (before a header: as the
// last line); moves no position and marks nothing changed.
void llink(line* lp, line* at);
// Links the filled, unlinked line lp into curbp just before at as inserted text
// (recorded for undo); moves no position, as llink.
void lputline(line* lp, line* at);
// Moves every position on lp to the start of the following line, unlinks and frees lp.
void lfree(line* lp);
// The number of lp among the lines of the ring headed by header (1 for the
// first); the line count + 1 for the header or a line not in the ring.
int line_number(const line* header, const line* lp);
// The number of lp in the ring headed by header (the header's is the line
// count, counting from 0 at the first line), walking both ways from line f,
// whose number is fn; -1 when lp is not in the ring.
int line_number_from(const line* header, const line* f, int fn, const line* lp);
void lchange(int flag);          // marks curbp changed; ORs flag (REDRAW_HARD alone
                                 // when not shown exactly once) into its windows
int linsert(int n, int c);       // inserts n copies of c at dot; dot ends behind them
int linsert_bytes(const char* s, int n);  // inserts the n bytes of s (no line end among them) at dot
int lnewline();                  // splits the dot line at dot; dot ends on the second half
// Deletes n characters forward, a line end counting one, appending them to the
// kill buffer when kflag; FALSE when the end of the buffer stops it early.
int ldelete(int n, int kflag);
int ldelnewline();               // joins the dot line with the next one
// Replaces the n characters at dot by s, dot ending behind it, as one change:
// what ldelete(n, FALSE) and then linstr(s) would do. FALSE, changing nothing,
// when it cannot be one change: in VIEW mode, with n or s empty, across a line
// end, with a line end in s or in the text replaced, or when the dot line
// would have to grow.
int lreplace(int n, const char* s);
int linstr(const char* s);       // inserts s at dot, a newline breaking the line
int lowrite(int c);              // overwrites the character at dot (a tab only at a tab stop's end)
int lover(const char* s);        // overwrites with s at dot, a newline breaking the line
const char* getctext();          // first 127 bytes of the dot line; static, overwritten by the next call
void kdelete();                  // empties the kill buffer
// Begins a killing command: empties the kill buffer unless the command just
// before killed too (so that a run of kills adds up), and sets CMD_KILL in thisflag.
void start_kill();
int kinsert(int c);              // appends c to the kill buffer; FALSE when out of memory

// ---- Columns and lines of dot ------------------------------------------------
// Display column of dot (tabs to the next multiple of tabmask + 1, control
// characters two columns); with first_nonblank TRUE, the column of the first
// character before dot that is not a space or tab, if any.
int getccol(int first_nonblank);
// Moves dot within its line to display column pos; FALSE (dot at the line's end)
// when the line ends before that column.
int setccol(int pos);
// Line number of dot counting from 1; the end of the buffer is the line count + 1.
int getcline();

// The byte at dot, or '\n' when dot is at the end of its line.
int dot_char();
// Whether dot is at the start of the buffer (offset 0 of its first line).
bool dot_at_start();
// Whether dot is at the end of the buffer's last line.
bool dot_at_end();

// ---- Buffers ------------------------------------------------------------------
// The buffer called name; when there is none and create is set, a new empty one
// with the given flags, linked in name order. Null when absent or out of memory.
// Names are cut to BUF_NAME_LEN - 1 characters.
buffer* bfind(const char* name, int create, int flags);
// Empties bp, asking "Discard changes" when it is changed and visible; the
// answer (FALSE or ABORT) is returned when it is not yes.
int bclear(buffer* bp);
// Shows bp in curwp and makes it current, reading its file first if it has not
// been read yet. TRUE.
int swbuffer(buffer* bp);
// Deletes bp; FALSE with "Buffer is being displayed" while a window shows it.
int zotbuf(buffer* bp);
int anycb();                     // TRUE when a visible buffer is changed
// Fills "*List*" with the buffer listing, invisible buffers too when iflag.
int makelist(int iflag);
int addline(const char* text);   // appends a line to "*List*"; FALSE when out of memory
// Frees every window, every buffer with its lines (a macro being stored ends
// with its buffer) and the kill buffer; the lists and curbp, curwp, blistp and
// swindow become null. Asks nothing.
void core_reset();
// Puts the core's settings and flags back to their start values: global modes,
// fill column, tabs, auto-save, the search pattern, the keyboard macro, the
// command flags, restricted mode, message switches, the goal column, the page
// overlap, the abort poll and the undo recorder's state. Frees nothing.
void core_settings_reset();

// ---- Refusals and the commands every layer shares ------------------------------
int rdonly();                    // VIEW refusal: beep, "(Key illegal in VIEW mode)", FALSE
int resterr();                   // restricted refusal: beep, "(That command is RESTRICTED)", FALSE
// Creates the buffer bname, the invisible "*List*" and one window over every row
// but the message line; exits with status 1 when memory runs out.
void edinit(const char* bname);

// ---- Cursor motion and the mark ---------------------------------------------

// The count of the opposite motion: -n, without overflowing for the smallest int.
inline int opposite(int n) { return n == -2147483647 - 1 ? 2147483647 : -n; }
// Offset in lp of the character that covers the column curgoal; used when the
// line is shorter.
int getgoal(line* lp);
// Moves dot to the start of line n (counting from 1; past the end: the last
// line); FALSE for n < 1. f is passed on to the line motion.
int goto_line(int f, int n);

// ---- Regions -----------------------------------------------------------------
// Fills rp with the text between dot and the mark of curwp, whichever comes first.
// FALSE with "No mark set in this window" (or "Bug: lost mark") when there is none.
int getregion(region* rp);
// UTF-8 text: converts the character at dot (not a line end) with conv, a map of
// code points, and moves dot past it with its marks. In place when the new form
// has the old length, else through the line primitives; *delta is the change in
// bytes. FALSE when memory ran out.
int convert_char_at_dot(int (*conv)(int), int* delta);
// The region stops showing (region_shown null) once curwp, its buffer or its
// mark is no longer the one set-mark showed it for; run after each command.
void hide_stale_region();

// ---- Windows -------------------------------------------------------------------
// A window other than curwp for a popup listing (splits a lone window); null on failure.
window* wpopup();
// Sets REDRAW_MODE in every window.
void upmode();
// Row of dot within curwp, counting from 1 (screen rows in SWRAP).
int getwpos();
// Makes wp current (curwp, curbp), runs the window hook and flags every mode line.
void wselect(window* wp);
// Frees an unlinked window; its buffer keeps dot and mark when no other window shows it.
void wrelease(window* wp);
// wp stops showing its buffer (wp->buf is left for the caller to change): one
// window fewer on it, and the last one to leave hands it wp's dot and mark.
void wleave(window* wp);
// Every window onto bp shows it again from its first line, with dot there and
// no mark, redrawn in full with its mode line.
void wrewind(buffer* bp);
// wp shows bp: one window more on bp; wp takes the dot and mark of another
// window on bp, else bp's saved ones, and its top line goes to that dot.
void wshow(window* wp, buffer* bp);

// ---- Commands (f: an argument was given, n: the count) ----
int ctrlg(int f, int n);            // abort-command
int backchar(int f, int n);         // backward-character
int gotobob(int f, int n);          // beginning-of-file
int gotobol(int f, int n);          // beginning-of-line
int lowerregion(int f, int n);      // case-region-lower
int upperregion(int f, int n);      // case-region-upper
int refresh(int f, int n);          // clear-and-redraw
int copyregion(int f, int n);       // copy-region
int cex(int f, int n);              // ctlx-prefix
int onlywind(int f, int n);         // delete-other-windows
int delwind(int f, int n);          // delete-window
int gotoeob(int f, int n);          // end-of-file
int gotoeol(int f, int n);          // end-of-line
int swapmark(int f, int n);         // exchange-point-and-mark
int forwchar(int f, int n);         // forward-character
int enlargewind(int f, int n);      // grow-window
int insspace(int f, int n);         // insert-space
int killregion(int f, int n);       // kill-region
int listbuffers(int f, int n);      // list-buffers
int meta(int f, int n);             // meta-prefix
int mvdnwind(int f, int n);         // move-window-down
int mvupwind(int f, int n);         // move-window-up
int forwline(int f, int n);         // next-line
int forwrow(int f, int n);          // next-row: by screen rows (SWRAP), else as next-line
int backrow(int f, int n);          // previous-row
int forwpage(int f, int n);         // next-page
int nextwind(int f, int n);         // next-window
int nullproc(int f, int n);         // nop
int backline(int f, int n);         // previous-line
int backpage(int f, int n);         // previous-page
int prevwind(int f, int n);         // previous-window
int reposition(int f, int n);       // redraw-display
int resize(int f, int n);           // resize-window
int restwnd(int f, int n);          // restore-window
int savewnd(int f, int n);          // save-window
int scrnextup(int f, int n);        // scroll-next-up
int scrnextdw(int f, int n);        // scroll-next-down
int setmark(int f, int n);          // set-mark
int shrinkwind(int f, int n);       // shrink-window
int splitwind(int f, int n);        // split-current-window
int unarg(int f, int n);            // universal-argument
int yank(int f, int n);             // yank

}  // namespace qv
