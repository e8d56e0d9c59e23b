// The file layer's global state: the one file open through the line layer
// and the table of lock files this editor holds.
// Each global says what it holds and which functions change it ("$name": the
// variable of that name, set from a macro). Included by files/files.h; each
// global is defined in the .cpp file of the part that owns it.
#pragma once

#include "files/files.h"

namespace qv {

// ---- Line layer state -------------------------------------------------------
extern FILE* ffp;               // the one file open through the line layer; null when none; changed
                                //   by ffropen, ffwopen, ffclose
extern char* fline;             // last line read, NUL-terminated; owned by the layer; changed by
                                //   ffgetline, ffclose
extern int flen;                // allocated size of fline; changed by ffgetline, ffclose
extern int flinelen;            // bytes of the last line read (NULs included); changed by
                                //   ffgetline, ffclose
extern int eofflag;             // the last line had no newline: the next read gives IO_EOF; changed
                                //   by ffgetline, ffropen, ffwopen, ffclose
extern int cryptflag;           // lines pass through crypt; changed by resetkey
extern int dosflag;             // ffputline ends lines with CR LF; changed by resetkey
extern long long flinemax;      // longest line ffgetline takes (FLINE_MAX; tests make it small)
extern long long ffwsize;       // bytes the next ffwopen will write, -1 when not known; changed by
                                //   writeout

// ---- Lock files -------------------------------------------------------------
extern char* lname[NLOCKS];     // file names this editor has locked (heap copies); changed by
                                //   lockchk, lockrel, lock_forget
extern int numlocks;            // entries of lname in use; changed by lockchk, lockrel, lock_forget

}  // namespace qv
