// Editing commands: character, line, indentation, word and paragraph
// commands, buffer modes, position report and fence matching.
//
// These commands change text only through the line primitives of the core
// (which refuse in VIEW mode and repair every window's positions) and move dot
// through the motion commands; the few that change bytes in place call lchange
// first and keep every position within the changed line. Columns are display
// columns: a tab runs to the next multiple of tabmask + 1, a control character
// takes two columns, every other byte one.
#pragma once

#include "core/core.h"

namespace qv {

void edit_reset();              // the layer's state as it starts (justflag clear)

// ---- Buffer modes --------------------------------------------------------------
extern const char* const cname[8];              // colour names, accepted and ignored
// Body of the four mode commands: prompts for a mode name and sets or clears it
// in curbp (global FALSE) or in gmode (global TRUE).
int adjustmode(int add, int global);

// ---- Paste ------------------------------------------------------------------------
// Inserts the pasted text[0..len) at dot as it stands: CR, LF and CR LF become
// line breaks, every other byte itself. No indentation, wrap, overwrite, fence
// display or auto-save; refused in VIEW mode. FALSE when an insertion fails.
int insert_paste(const char* text, size_t len);

// ---- Line text -------------------------------------------------------------------
int putctext(const char* s);  // replaces the dot line's text with s (old text to the kill buffer)

// ---- Fences ----------------------------------------------------------------------
// Shows the opener matching the closing fence just typed before dot by resting
// the cursor on it for pause_count updates, if it lies within the window. TRUE.
int fmatch(int closing);

// ---- CMODE helpers of newline and self-insert --------------------------------------
// Breaks the line at dot and carries the indentation over, one step deeper after "{".
int cinsert();
// Inserts n copies of the closing fence c ("}", ")" or "]"), first re-indenting
// a line of blanks to the column of the line holding its opener; FALSE for other c.
int insbrace(int n, int c);
// Inserts one "#", moving it to column 0 when only blanks precede dot.
int inspound();

// ---- Words and paragraphs (word and fill commands) ---------------------------------
int inword();                   // TRUE when the character at dot is a word character
// Whether the character at off of lp (off < used) is a word character: in the
// byte mode is_word_char of the byte; in UTF-8 mode that for ASCII and the
// letters and digits of every script (iswalnum) for the rest.
bool word_char_at(const line* lp, int off);
bool is_word_char(int c);       // letters, digits, [\] {|} and 0xC0..0xFF

// ---- Commands (f: an argument was given, n: the count) ----
int setmode(int f, int n);          // add-mode
int setgmode(int f, int n);         // add-global-mode
int showcpos(int f, int n);         // buffer-position
int capword(int f, int n);          // case-word-capitalize
int lowerword(int f, int n);        // case-word-lower
int upperword(int f, int n);        // case-word-upper
int clrmes(int f, int n);           // clear-message-line
int wordcount(int f, int n);        // count-words
int deblank(int f, int n);          // delete-blank-lines
int delmode(int f, int n);          // delete-mode
int delgmode(int f, int n);         // delete-global-mode
int forwdel(int f, int n);          // delete-next-character
int delfword(int f, int n);         // delete-next-word
int backdel(int f, int n);          // delete-previous-character
int delbword(int f, int n);         // delete-previous-word
int detab(int f, int n);            // detab-line
int entab(int f, int n);            // entab-line
int fillpara(int f, int n);         // fill-paragraph
int getfence(int f, int n);         // goto-matching-fence
int tab(int f, int n);              // handle-tab
int istring(int f, int n);          // insert-string
int justpara(int f, int n);         // justify-paragraph
int killpara(int f, int n);         // kill-paragraph
int killtext(int f, int n);         // kill-to-end-of-line
int newline(int f, int n);          // newline
int indent(int f, int n);           // newline-and-indent
int forwword(int f, int n);         // next-word
int gotoeop(int f, int n);          // next-paragraph
int openline(int f, int n);         // open-line
int ovstring(int f, int n);         // overwrite-string
int backword(int f, int n);         // previous-word
int quote(int f, int n);            // quote-character
int setfillcol(int f, int n);       // set-fill-column
int gotobop(int f, int n);          // previous-paragraph
int twiddle(int f, int n);          // transpose-characters
int trim(int f, int n);             // trim-line
int wrapword(int f, int n);         // wrap-word
int writemsg(int f, int n);         // write-message

}  // namespace qv

// The globals of this layer, each with what it holds and who changes it.
#include "edit/globals.h"
