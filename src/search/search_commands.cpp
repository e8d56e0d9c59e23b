// search-forward, search-reverse, hunt-forward and hunt-backward.
#include "search/search.h"

#include "display/display.h"

namespace qv {

namespace {

// Needs both tests: the compiled pattern is shared by all buffers, while MAGIC mode belongs to the
// current one.
bool magic_scan() {
  return magical && (curwp->buf->modes & MODE_MAGIC) != 0;
}

// Runs the scan n times (at least once) in one direction; saves the match or
// reports "Not found".
int repeat_scan(int n, int direct) {
  int status;
  // The test comes last, so a count of 0 still scans once; with 3, a failure on the second pass
  // ends the loop and reports failure.
  do {
    if (direct == SEARCH_FORWARD) {
      status = magic_scan() ? mcscanner(mcpat, SEARCH_FORWARD, DOT_AT_END)
                            : scanner(pat, SEARCH_FORWARD, DOT_AT_END);
    } else {
      // Reading backwards needs the reversed pattern, and dot at the match's start lets the next
      // pass continue before it.
      status = magic_scan() ? mcscanner(tapcm, SEARCH_REVERSE, DOT_AT_START)
                            : scanner(tap, SEARCH_REVERSE, DOT_AT_START);
    }
  } while (--n > 0 && status == TRUE);
  if (status == TRUE) {
    savematch();
    return TRUE;
  }
  mlwrite("Not found");
  return FALSE;
}

int hunt(int direct, int n) {
  const char* plain = direct == SEARCH_FORWARD ? pat : tap;
  if (plain[0] == '\0') {
    mlwrite("No pattern set");
    return FALSE;
  }
  const pattern_element* compiled = direct == SEARCH_FORWARD ? mcpat : tapcm;
  // A prompt outside MAGIC mode clears the compiled patterns, so a later hunt in a MAGIC buffer
  // must compile pat first.
  if ((curwp->buf->modes & MODE_MAGIC) != 0 && compiled[0].kind == PE_END) {
    if (!compile_search_pattern()) return FALSE;
  }
  return repeat_scan(n, direct);
}

}  // namespace

int forwsearch(int f, int n) {
  // A count of -2 becomes a reverse search with 2, which cannot bounce back here.
  if (n < 0) return backsearch(f, -n);
  int status = prompt_for_pattern("Search", pat, TRUE);
  if (status != TRUE) return status;
  return repeat_scan(n, SEARCH_FORWARD);
}

int backsearch(int f, int n) {
  if (n < 0) return forwsearch(f, -n);
  int status = prompt_for_pattern("Reverse search", pat, TRUE);
  if (status != TRUE) return status;
  return repeat_scan(n, SEARCH_REVERSE);
}

int forwhunt(int f, int n) {
  if (n < 0) return backhunt(f, -n);
  return hunt(SEARCH_FORWARD, n);
}

int backhunt(int f, int n) {
  if (n < 0) return forwhunt(f, -n);
  return hunt(SEARCH_REVERSE, n);
}

}  // namespace qv
