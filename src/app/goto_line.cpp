// goto-line: the one line motion that asks for its count.
#include "app/app.h"

#include "core/message.h"
#include "input/input.h"

namespace qv {

int gotoline(int f, int n) {
  if (!f) {
    char arg[128];
    int s = mlreply("Line to GOTO: ", arg, sizeof arg);
    if (s != TRUE) {
      mlwrite("(Aborted)");
      return s;
    }
    // Leading digits only; anything else counts as no number.
    n = 0;
    for (const char* p = arg; *p >= '0' && *p <= '9'; ++p) {
      if (n > (2147483647 - 9) / 10) break;
      n = n * 10 + (*p - '0');
    }
  }
  return goto_line(f, n);
}

}  // namespace qv
