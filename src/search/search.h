// Search and replace: plain search and hunt, the MAGIC pattern compiler and
// matcher, replace and query-replace, incremental search.
#pragma once

#include <cstdint>

#include "core/core.h"

namespace qv {

// ---- Search state used by the macro language -------------------------------------
extern char tap[PAT_LEN];       // pat reversed
extern char rpat[PAT_LEN];      // the replacement pattern
extern char* patmatch;          // text of the last match; null when none
int eq(int bc, int pc);         // TRUE if the bytes match (case folded unless EXACT)
void rvstrcpy(char* rvstr, const char* str);  // copies str reversed
void mcclear();                 // drops the compiled search pattern

// ---- Commands (f: an argument was given, n: the count) ----
int forwhunt(int f, int n);         // hunt-forward
int backhunt(int f, int n);         // hunt-backward
int fisearch(int f, int n);         // incremental-search
int qreplace(int f, int n);         // query-replace-string
int sreplace(int f, int n);         // replace-string
int risearch(int f, int n);         // reverse-incremental-search
int forwsearch(int f, int n);       // search-forward
int backsearch(int f, int n);       // search-reverse

}  // namespace qv
