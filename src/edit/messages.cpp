// The message line commands: clear-message-line and write-message.
#include "edit/edit.h"

#include "core/message.h"

#include "input/input.h"

namespace qv {

int clrmes(int, int) {
  mlforce("");
  return TRUE;
}

int writemsg(int, int) {
  char reply[128];
  int s = mlreply("Message to write: ", reply, sizeof reply);
  if (s != TRUE) return s;
  // The message goes through mlwrite formatting, so every "%" is doubled to
  // show as itself; 127 doubled characters fit.
  char text[256];
  int j = 0;
  for (const char* p = reply; *p && j < static_cast<int>(sizeof text) - 2; ++p) {
    if (*p == '%') text[j++] = '%';
    text[j++] = *p;
  }
  text[j] = 0;
  mlforce(text);
  return TRUE;
}

}  // namespace qv
