// The replacement compiler: rpat into literal pieces and matched-text pieces.
#include "search/search.h"

#include <cstring>
#include <new>

#include "display/display.h"

namespace qv {

replacement_element rmcpat[PAT_LEN];
int16_t rmagical = FALSE;

void rmcclear() {
  for (replacement_element* rp = rmcpat; rp->kind != RE_END; ++rp) {
    delete[] rp->literal;
    rp->literal = nullptr;
  }
  rmcpat[0].kind = RE_END;
}

namespace {

// Stores the run of len characters at text (plus extra, when not NUL) as a
// literal piece; false when out of memory.
bool store_literal(replacement_element*& rp, const char* text, int len, char extra) {
  int total = len + (extra != '\0' ? 1 : 0);
  char* copy = new (std::nothrow) char[static_cast<size_t>(total) + 1];
  if (copy == nullptr) return false;
  std::memcpy(copy, text, static_cast<size_t>(len));
  if (extra != '\0') copy[len] = extra;
  copy[total] = '\0';
  rp->kind = RE_LITERAL;
  rp->literal = copy;
  ++rp;
  rp->kind = RE_END;
  return true;
}

}  // namespace

int compile_replacement() {
  rmcclear();
  rmagical = FALSE;
  replacement_element* rp = rmcpat;
  rp->kind = RE_END;
  const char* run = rpat;
  int runlen = 0;
  for (const char* cursor = rpat; *cursor != '\0'; ++cursor) {
    if (*cursor == '&') {
      if (runlen > 0 && !store_literal(rp, run, runlen, '\0')) {
        mlwrite("%%Out of memory");
        return FALSE;
      }
      rp->kind = RE_MATCH;
      rp->literal = nullptr;
      ++rp;
      rp->kind = RE_END;
      rmagical = TRUE;
      run = cursor + 1;
      runlen = 0;
    } else if (*cursor == '\\') {
      // An escape ends the run with the escaped character; a backslash that
      // ends rpat stands for itself.
      char escaped = cursor[1] != '\0' ? cursor[1] : '\\';
      if (!store_literal(rp, run, runlen, escaped)) {
        mlwrite("%%Out of memory");
        return FALSE;
      }
      if (cursor[1] != '\0') {
        ++cursor;
        rmagical = TRUE;
      }
      run = cursor + 1;
      runlen = 0;
    } else {
      ++runlen;
    }
  }
  if (rmagical && runlen > 0 && !store_literal(rp, run, runlen, '\0')) {
    mlwrite("%%Out of memory.");
    return FALSE;
  }
  return TRUE;
}

}  // namespace qv
