// Editing commands: character, line, indentation, word and paragraph
// commands, buffer modes, position report and fence matching.
#pragma once

#include <cstdint>

#include "core/core.h"

namespace qv {

// ---- Columns and lines of dot ------------------------------------------------------
int getccol(int bflg);          // display column of dot (first non-blank's with bflg)
int setccol(int pos);           // moves dot to display column pos of its line; status
int getcline();                 // line number of dot, counting from 1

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
int openline(int f, int n);         // open-line
int ovstring(int f, int n);         // overwrite-string
int backword(int f, int n);         // previous-word
int quote(int f, int n);            // quote-character
int setfillcol(int f, int n);       // set-fill-column
int twiddle(int f, int n);          // transpose-characters
int trim(int f, int n);             // trim-line
int wrapword(int f, int n);         // wrap-word
int writemsg(int f, int n);         // write-message

}  // namespace qv
