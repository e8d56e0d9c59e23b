// Leaving the editor: exit-ovrex and quick-exit.
#include "app/app.h"

#include <cstdlib>

#include "display/display.h"
#include "files/files.h"
#include "files/journal_files.h"
#include "input/input.h"

namespace qv {

// With an argument nothing is asked, and n becomes the exit status: a count of 3 exits with 3.
int quit(int f, int n) {
  if (f == FALSE && anycb()) {
    const int answer = mlyesno("Modified buffers exist. Leave anyway");
    if (answer != TRUE) {
      mlwrite("");
      return answer;
    }
  }
  journal_end_all();  // the user leaves: what is unsaved is given up
  if (lockrel() != TRUE) {
    term.put_char('\n');
    term.put_char('\r');
    term.close();
    term.key_close();
    std::exit(1);
  }
  vttidy();
  std::exit(f == TRUE ? n : 0);
}

int quickexit(int f, int n) {
  buffer* const oldcb = curbp;
  for (buffer* bp = bheadp; bp != nullptr; bp = bp->next) {
    // Of these three flags only the changed one may be set: a changed buffer that is also
    // invisible or truncated is skipped.
    if ((bp->flags & (BUF_INVISIBLE | BUF_CHANGED | BUF_TRUNCATED)) != BUF_CHANGED) continue;
    curbp = bp;
    mlwrite("(Saving %s)", bp->file_name);
    const int status = savebuf(FALSE);
    if (status != TRUE) {
      curbp = oldcb;
      return status;
    }
  }
  // Comes back only if the question about modified buffers is not answered yes; the loop has moved
  // curbp, so it is put back.
  quit(f, n);
  curbp = oldcb;
  return TRUE;
}

}  // namespace qv
