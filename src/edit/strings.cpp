// insert-string and overwrite-string: a prompted text put in at dot n times.
#include "edit/edit.h"

#include "input/input.h"

namespace qv {

namespace {

// The reply ends with the meta key, so the text itself may hold newlines.
int put_string(const char* prompt, int (*put)(const char*), int f, int n) {
  char text[128];
  int s = mlreplyt(prompt, text, sizeof text, metac);
  if (s != TRUE) return s;
  // The primitives would refuse as well, but report the failure as memory.
  if (curbp->modes & MODE_VIEW) return rdonly();
  if (!f) n = 1;
  if (n < 0) n = opposite(n);
  s = TRUE;
  while (n-- > 0 && (s = put(text)) != FALSE) {
    if (interrupted()) return STATUS_FALSE;
  }
  return s;
}

}  // namespace

int istring(int f, int n) { return put_string("String to insert<META>: ", linstr, f, n); }
int ovstring(int f, int n) { return put_string("String to overwrite<META>: ", lover, f, n); }

}  // namespace qv
