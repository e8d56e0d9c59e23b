// The step-by-step debug display of macros and of set.
#include "macro/macro.h"

#include "display/display.h"
#include "input/input.h"

namespace qv {

namespace {

// Appends s to out (of STRING_LEN bytes) at *len with every "%" doubled, cut to fit.
void append_doubled(char* out, int* len, const char* s) {
  for (; *s != '\0'; ++s) {
    const int need = *s == '%' ? 2 : 1;
    if (*len + need > STRING_LEN - 1) break;
    out[(*len)++] = *s;
    if (*s == '%') out[(*len)++] = '%';
  }
  out[*len] = '\0';
}

}  // namespace

void debugtext(char* out, const char* const* parts, int count) {
  int len = 0;
  out[0] = '\0';
  for (int i = 0; i < count; ++i) append_doubled(out, &len, parts[i]);
}

int debugwait(const char* text, int meta_stops) {
  mlforce(text);
  update(TRUE);
  const int c = get1key();
  if (c == abortc) {
    mlforce("(Macro aborted)");
    return STATUS_FALSE;
  }
  if (meta_stops && c == metac) macbug = FALSE;
  return STATUS_TRUE;
}

}  // namespace qv
