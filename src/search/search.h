// Search and replace: plain search and hunt, the MAGIC pattern compiler and
// matcher, replace and query-replace, incremental search.
#pragma once

#include <cstdint>

#include "core/core.h"

namespace qv {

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
