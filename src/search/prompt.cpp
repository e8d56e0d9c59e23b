// Reading a search or replacement pattern on the message line.
#include "search/search.h"

#include <cstring>

#include "display/display.h"
#include "input/input.h"

namespace qv {

int expandp(const char* srcstr, char* deststr, int maxlength) {
  char* out = deststr;
  for (const unsigned char* s = reinterpret_cast<const unsigned char*>(srcstr); *s != '\0'; ++s) {
    int c = *s;
    if (c == '\n') {
      std::memcpy(out, "<NL>", 4);
      out += 4;
      maxlength -= 4;
    } else if (c < 0x20 || c == 0x7F) {
      *out++ = '^';
      *out++ = static_cast<char>(c ^ 0x40);
      maxlength -= 2;
    } else if (c == '%') {
      // The prompt goes through mlwrite's formatting, which shows "%%" as "%".
      *out++ = '%';
      *out++ = '%';
      maxlength -= 2;
    } else {
      *out++ = static_cast<char>(c);
      maxlength -= 1;
    }
    if (maxlength < 4) {
      *out++ = '$';
      *out = '\0';
      return FALSE;
    }
  }
  *out = '\0';
  return TRUE;
}

namespace {

// Sets the derived state of a pattern just read or reused and compiles it.
int take_pattern(char* apat, int is_search) {
  if (is_search) {
    rvstrcpy(tap, apat);
    matchlen = static_cast<int>(std::strlen(apat));
  }
  if ((curwp->buf->modes & MODE_MAGIC) == 0) {
    mcclear();
    rmcclear();
    return TRUE;
  }
  return is_search ? compile_search_pattern() : compile_replacement();
}

}  // namespace

void pattern_prompt(char* text, const char* prompt, const char* apat) {
  qv::strncpy(text, prompt, PAT_LEN);
  std::strcat(text, " (");
  expandp(apat, text + std::strlen(text), PROMPT_ROOM);
  std::strcat(text, ")<Enter>: ");
}

int prompt_for_pattern(const char* prompt, char* apat, int is_search) {
  char text[PATTERN_PROMPT_LEN];
  pattern_prompt(text, prompt, apat);

  char reply[PAT_LEN];
  reply[0] = '\0';
  // Enter ends a pattern as the end key does; a line end is typed quoted.
  const int outer = enter_ends;
  enter_ends = TRUE;
  int status = mlreplyt(text, reply, PAT_LEN, metac);
  enter_ends = outer;
  if (status == STATUS_ABORT) return status;
  // An empty reply (a command line can give one with status TRUE) means "the
  // same pattern again"; with none to repeat there is nothing to do.
  if (reply[0] != '\0' && status == STATUS_TRUE) {
    qv::strncpy(apat, reply, PAT_LEN - 1);
  } else if (apat[0] == '\0') {
    return STATUS_FALSE;
  }
  return take_pattern(apat, is_search);
}

}  // namespace qv
