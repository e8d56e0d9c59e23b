// pipe-command: a command's output shown in the buffer "command".
#include "shell/shell.h"

#include <unistd.h>

#include <cstdlib>

#include "display/display.h"
#include "files/files.h"
#include "input/input.h"

namespace qv {

namespace {
constexpr const char* PIPE_BUFFER = "command";
}

int pipecmd(int, int) {
  if (restflag) return resterr();
  char line[NLINE];
  int s = mlreply("@", line, NLINE);
  if (s != TRUE) return s;

  buffer* bp = bfind(PIPE_BUFFER, FALSE, 0);
  if (bp != nullptr) {
    window* wp = wheadp;
    while (wp != nullptr && wp->buf != bp) wp = wp->next;
    if (wp == curwp)
      delwind(FALSE, 1);
    else if (wp != nullptr)
      onlywind(FALSE, 1);
    if (zotbuf(bp) != TRUE) return FALSE;
  }

  char out[FILE_NAME_LEN];
  if (!make_work_file("pipe", out)) {
    mlwrite("(Cannot create work file)");
    return FALSE;
  }
  std::string cmd = std::string(line) + " >" + shell_quote(out);
  term.flush();
  term.close();
  run_shell(cmd.c_str());
  term.open();
  term.key_open();  // the screen, keypad and paste modes as before the command
  term.flush();
  sgarbf = TRUE;

  if (splitwind(FALSE, 1) == FALSE) {
    unlink(out);
    return FALSE;
  }
  // The output goes into a buffer named "command", whatever the work file is
  // called, and the buffer is named after that file just as if it had been read
  // from "command".
  bp = bfind(PIPE_BUFFER, TRUE, 0);
  if (bp == nullptr || swbuffer(bp) != TRUE) {
    unlink(out);
    return FALSE;
  }
  s = readin(out, FALSE);
  strncpy(curbp->file_name, PIPE_BUFFER, FILE_NAME_LEN - 1);
  forget_stamp(curbp);
  unlink(out);
  if (s != TRUE) return FALSE;

  curbp->modes |= MODE_VIEW;
  for (window* wp = wheadp; wp != nullptr; wp = wp->next) wp->flags |= REDRAW_MODE;
  return TRUE;
}

}  // namespace qv
