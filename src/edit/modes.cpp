// Buffer modes: their names and the four commands that add and delete them.
#include "edit/edit.h"

#include "core/message.h"

#include "input/input.h"

#include <cstring>

namespace qv {

const char* const cname[8] = {"BLACK", "RED", "GREEN", "YELLOW", "BLUE", "MAGENTA", "CYAN", "WHITE"};

static_assert(MODE_SWRAP == 1 << (NUM_MODES - 1), "one name per mode bit");

int adjustmode(int add, int global) {
  char prompt[32];
  std::strcpy(prompt, global ? "Global mode to " : "Mode to ");
  std::strcat(prompt, add ? "add: " : "delete: ");
  char reply[128];
  int s = mlreply(prompt, reply, sizeof reply);
  if (s != TRUE) return s;
  for (char* p = reply; *p; ++p)
    if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');

  // Colours are accepted for the sake of old startup files; they change nothing.
  for (const char* colour : cname) {
    if (std::strcmp(reply, colour) == 0) {
      mlerase();
      return TRUE;
    }
  }
  for (int i = 0; i < NUM_MODES; ++i) {
    if (std::strcmp(reply, modename[i]) != 0) continue;
    int* modes = global ? &gmode : &curbp->modes;
    const int before = *modes;
    if (add)
      *modes |= 1 << i;
    else
      *modes &= ~(1 << i);
    // The line ends are part of what a save writes: the file no longer matches.
    if (!global && ((before ^ *modes) & MODE_DOS) != 0) lchange(REDRAW_MODE);
    if (!global) upmode();
    mlerase();
    return TRUE;
  }
  mlwrite("No such mode!");
  return FALSE;
}

int setmode(int, int) { return adjustmode(TRUE, FALSE); }
int delmode(int, int) { return adjustmode(FALSE, FALSE); }
int setgmode(int, int) { return adjustmode(TRUE, TRUE); }
int delgmode(int, int) { return adjustmode(FALSE, TRUE); }

}  // namespace qv
