// Search and replace state shared by every search command: the patterns,
// their compiled forms, the last match and the incremental search's recording.
// Each global says what it holds and which functions change it ("$name": the
// variable of that name, set from a macro). Included by search/search.h; each
// global is defined in the .cpp file of the part that owns it.
#pragma once

#include "search/search.h"

namespace qv {

// ---- Shared search state ----------------------------------------------------
extern char tap[PAT_LEN];       // pat reversed, for the plain backward scan; changed by
                                //   take_pattern, isearch, $search, option (-s)
extern char rpat[PAT_LEN];      // the replacement pattern; changed by read_patterns, $replace
extern int matchlen;            // characters of the last match; changed by scanner, mcscanner
                                //   (match_at), take_pattern, isearch, undo_last, search_reset
extern line* matchline;         // where the last successful scan attempt started; changed by
                                //   scanner, mcscanner, match_at_dot, search_reset
extern int matchoff;            // its offset: the match start forward, just after it reverse;
                                //   changed by scanner, mcscanner, match_at_dot
extern char* patmatch;          // heap copy of the last match's text, or null; changed by
                                //   savematch, search_reset
extern int matchdir;            // direction of the last successful scan, which tells savematch
                                //   where the match starts; changed by scanner, mcscanner,
                                //   undo_last

// ---- Compiled MAGIC patterns ------------------------------------------------
extern pattern_element mcpat[PAT_LEN];  // compiled pat, ended by PE_END; changed by
                                //   compile_search_pattern, mcclear
extern pattern_element tapcm[PAT_LEN];  // the same elements, last first; changed by
                                //   compile_search_pattern, mcclear
extern int16_t magical;         // the last compile of pat met a meta-character; changed by
                                //   compile_search_pattern
extern replacement_element rmcpat[PAT_LEN];  // compiled rpat, ended by RE_END; changed by
                                //   compile_replacement, rmcclear
extern int16_t rmagical;        // rmcpat holds a RE_MATCH piece or an escape; changed by
                                //   compile_replacement, read_patterns

// ---- Incremental search state -----------------------------------------------
extern int cmd_buff[CMD_BUFF_LEN];  // keys of this incremental search, 0-ended; changed by
                                //   start_recording, get_char, back_up
extern int cmd_offset;          // keys recorded in cmd_buff; changed by start_recording, get_char,
                                //   back_up
extern int cmd_reexecute;       // next recorded key to replay, -1 when none; changed by
                                //   start_recording, get_char, back_up
extern int eaten_char;          // character pushed back for the next read, or -1; changed by uneat,
                                //   reeat
extern int (*saved_get_char)();  // term.read_char while uneat stands in for it; changed by uneat,
                                //   reeat

}  // namespace qv
