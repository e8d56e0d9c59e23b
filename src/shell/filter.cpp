// filter-buffer: the current buffer replaced by a command's output for it.
#include "shell/shell.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "core/undo.h"
#include "display/display.h"
#include "files/files.h"
#include "input/input.h"

namespace qv {

namespace {

// Whether the shell could not run the command at all: then its (empty)
// output must not replace the buffer.
bool not_run(int status) {
  if (status == -1) return true;
  return WIFEXITED(status) && (WEXITSTATUS(status) == 126 || WEXITSTATUS(status) == 127);
}

}  // namespace

int filter(int, int) {
  if (restflag) return resterr();
  if (curbp->modes & MODE_VIEW) return rdonly();
  char line[NLINE];
  int s = mlreply("#", line, NLINE);
  if (s != TRUE) return s;

  char in[FILE_NAME_LEN], out[FILE_NAME_LEN];
  if (!make_work_file("fin", in)) {
    mlwrite("(Cannot write filter file)");
    return FALSE;
  }
  if (!make_work_file("fout", out)) {
    unlink(in);
    mlwrite("(Cannot write filter file)");
    return FALSE;
  }

  char saved[FILE_NAME_LEN];
  strncpy(saved, curbp->file_name, FILE_NAME_LEN - 1);
  const file_stamp saved_stamp = curbp->disk;  // the work files are not the buffer's file
  strncpy(curbp->file_name, in, FILE_NAME_LEN - 1);
  if (writeout(in) != TRUE) {
    mlwrite("(Cannot write filter file)");
    strncpy(curbp->file_name, saved, FILE_NAME_LEN - 1);
    curbp->disk = saved_stamp;
    unlink(in);
    unlink(out);
    return FALSE;
  }

  std::string cmd = std::string(line) + " <" + shell_quote(in) + " >" + shell_quote(out);
  term.put_char('\n');
  term.flush();
  term.close();
  int status = std::system(cmd.c_str());
  term.open();
  term.key_open();  // the screen, keypad and paste modes as before the command
  term.flush();
  sgarbf = TRUE;

  if (not_run(status)) {
    s = FALSE;
  } else {
    undo_keep_reading keep;  // the output replaces the text as one change
    s = readin(out, FALSE);
  }
  strncpy(curbp->file_name, saved, FILE_NAME_LEN - 1);
  curbp->disk = saved_stamp;
  if (s == TRUE) {
    curbp->flags |= BUF_CHANGED;
  } else {
    // The screen is redrawn first: the full redraw the child made necessary
    // would otherwise wipe the message before anyone saw it.
    update(FALSE);
    mlwrite("(Execution failed)");
  }
  unlink(in);
  unlink(out);
  return TRUE;
}

}  // namespace qv
