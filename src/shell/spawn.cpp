// i-shell, shell-command and execute-program: a child on the user's terminal.
#include "shell/shell.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "display/display.h"
#include "input/input.h"
#include "macro/macro.h"

namespace qv {

int spawncli(int, int) {
  if (restflag) return resterr();
  movecursor(term.last_row, 0);
  term.flush();
  term.close();
  const char* sh = std::getenv("SHELL");
  if (sh == nullptr || *sh == '\0') sh = "exec /bin/sh";
  run_shell(sh);
  sgarbf = TRUE;
  sleep(2);
  term.open();
  term.key_open();
  // Rebuild the screen for whatever size the terminal has now.
  chg_width = term.cols;
  chg_height = term.last_row + 1;
  term.cols = 0;
  term.last_row = 0;
  return TRUE;
}

int spawn(int, int) {
  if (restflag) return resterr();
  char line[NLINE];
  int s = mlreply("!", line, NLINE);
  if (s != TRUE) return s;
  term.flush();
  term.close();
  term.key_close();
  run_shell(line);
  std::fflush(stdout);
  term.open();
  if (!clexec) {
    wait_for_end();
    term.put_char('\r');
    term.put_char('\n');
  }
  term.key_open();
  sgarbf = TRUE;
  return TRUE;
}

int execprg(int, int) {
  if (restflag) return resterr();
  char line[NLINE];
  int s = mlreply("!", line, NLINE);
  if (s != TRUE) return s;
  term.put_char('\n');
  term.flush();
  term.close();
  run_shell(line);
  std::fflush(stdout);
  term.open();
  wait_for_end();
  term.key_open();  // the screen, keypad and paste modes as before the command
  sgarbf = TRUE;
  return TRUE;
}

}  // namespace qv
