// The search state shared by every search and replace command, and the saved
// text of the last match.
#include "search/search.h"

#include <new>

namespace qv {

char tap[PAT_LEN];
char rpat[PAT_LEN];
int matchlen = 0;
line* matchline = nullptr;
int matchoff = 0;
char* patmatch = nullptr;
int matchdir = SEARCH_FORWARD;

void savematch() {
  delete[] patmatch;
  patmatch = nullptr;
  if (matchline == nullptr || matchlen < 0) return;
  char* text = new (std::nothrow) char[static_cast<size_t>(matchlen) + 1];
  if (text == nullptr) return;
  // A reverse scan records the position just after the match; walk back to
  // its first character so that the text comes out in text order.
  line* lp = matchline;
  int off = matchoff;
  if (matchdir == SEARCH_REVERSE) {
    for (int i = 0; i < matchlen; ++i) step_char(lp, off, SEARCH_REVERSE);
  }
  for (int i = 0; i < matchlen; ++i) text[i] = static_cast<char>(step_char(lp, off, SEARCH_FORWARD));
  text[matchlen] = '\0';
  patmatch = text;
}

void search_reset() {
  mcclear();
  rmcclear();
  delete[] patmatch;
  patmatch = nullptr;
  matchline = nullptr;
  matchlen = 0;
  matchoff = 0;
  matchdir = SEARCH_FORWARD;
  tap[0] = '\0';
  rpat[0] = '\0';
  magical = rmagical = FALSE;
  isearch_reset();
  eaten_char = -1;  // term.read_char is the display's to put back (display_reset)
  saved_get_char = nullptr;
  scanner_forget();
}

void rvstrcpy(char* rvstr, const char* str) {
  int len = 0;
  while (str[len] != '\0') ++len;
  for (int i = 0; i < len; ++i) rvstr[i] = str[len - 1 - i];
  rvstr[len] = '\0';
}

}  // namespace qv
