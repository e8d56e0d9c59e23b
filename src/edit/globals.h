// The editing commands' global state.
// Each global says what it holds and which functions change it ("$name": the
// variable of that name, set from a macro). Included by edit/edit.h; each
// global is defined in the .cpp file of the part that owns it.
#pragma once

#include "edit/edit.h"

namespace qv {

// ---- Words and paragraphs (word and fill commands) --------------------------
extern int justflag;            // 1 while justify-paragraph runs: indented lines go on a paragraph;
                                //   changed by justpara (around fillpara), fillpara

}  // namespace qv
