// The macro language's global state: command-line execution, store mode,
// the debug display, the user variables and the stored-only $ variables.
// Each global says what it holds and which functions change it ("$name": the
// variable of that name, set from a macro). Included by macro/macro.h; each
// global is defined in the .cpp file of the part that owns it.
#pragma once

#include "macro/macro.h"

namespace qv {

extern const char* execstr;     // rest of the command line not yet consumed; may be null;
                                //   changed by docmd (set and restored), nextarg, findvar, setvar,
                                //   the directives that read arguments, run_buffer
extern int execlevel;           // depth of skipped !if blocks; lines do not run while > 0; changed
                                //   by the directives (do_if, do_else, do_endif, do_endwhile),
                                //   run_buffer, execcmd
extern int cmdstatus;           // status of the last command line; changed by docmd, $status
extern int mstore;              // store mode: lines go into bstore instead of running; changed by
                                //   begin_store (store-macro, store-procedure), run_line (!endm),
                                //   forget_store_buffer
extern buffer* bstore;          // macro or procedure buffer being filled, or null; changed by
                                //   begin_store, run_line (!endm), forget_store_buffer
extern char golabel[STRING_LEN];  // label of the last !goto; changed by do_goto
extern int macbug;              // step through macros with a debug line; changed by $debug,
                                //   debugwait
extern char outline[STRING_LEN];  // the debug display text; changed by debug_line
extern user_var uv[USER_VAR_COUNT + 1];  // user variables; the last entry stays free; changed by
                                //   uvcreate, uvset, varinit
extern int seed;                // state of ernd; changed by ernd, $seed
extern int saveflag;            // lastflag as seen when $target was last read; changed by
                                //   read_target
extern char palstr[PALETTE_LEN + 1];  // $palette; changed by $palette (write_palette)
extern int envram;              // memory counted for $ram: never counted, 0
extern int rval;                // $rval: never set, 0

}  // namespace qv
