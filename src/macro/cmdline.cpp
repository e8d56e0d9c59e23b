// Running command lines: the argument reader that feeds every prompt, and the
// commands that run a named command or a typed command line.
#include "macro/macro.h"

#include "display/display.h"
#include "input/input.h"

namespace qv {

const char* execstr = nullptr;
int execlevel = 0;
int cmdstatus = STATUS_TRUE;

void macro_reset() {
  varinit();
  execstr = nullptr;
  execlevel = 0;
  cmdstatus = STATUS_TRUE;
  mstore = FALSE;
  bstore = nullptr;  // its buffer goes with the others (core_reset)
  golabel[0] = '\0';
  macbug = FALSE;
  outline[0] = '\0';
  seed = 0;
  saveflag = 0;
  palstr[0] = '\0';
  envram = rval = 0;
}

int nextarg(const char* prompt, char* buffer, int size, int terminator) {
  if (!clexec) return getstring(prompt, buffer, size, terminator);
  mlseen();  // a prompt standing on the message line has its answer now
  if (size <= 0) return STATUS_TRUE;
  // A reply area larger than a value (a file name) takes a token of its own
  // size, so that a long name written out on the line arrives whole.
  char tok[FILE_NAME_LEN];
  execstr = token(execstr != nullptr ? execstr : "", tok, size < FILE_NAME_LEN ? size : FILE_NAME_LEN);
  // The value may be longer than the caller's area (a variable holds up to 127
  // characters, a buffer name 15): it is cut to fit.
  qv::strncpy(buffer, getval(tok), size - 1);
  return STATUS_TRUE;
}

int macarg(char* tok) {
  const int savcle = clexec;
  clexec = TRUE;
  const int status = nextarg("", tok, STRING_LEN, ctoec('\n'));
  clexec = savcle;
  return status;
}

int docmd(const char* cline) {
  if (execlevel != 0) return STATUS_TRUE;
  const char* oldestr = execstr;
  execstr = cline;
  lastflag = thisflag;
  thisflag = 0;

  char tkn[STRING_LEN];
  int status = macarg(tkn);
  if (status != TRUE) {
    execstr = oldestr;
    return status;
  }
  int f = FALSE, n = 1;
  if (gettyp(tkn) != TOKEN_COMMAND) {
    // The first value was the numeric argument; the command name follows.
    char num[STRING_LEN];
    qv::strncpy(num, getval(tkn), STRING_LEN - 1);
    f = TRUE;
    n = qv::atoi(num);
    if ((status = macarg(tkn)) != TRUE) {
      execstr = oldestr;
      return status;
    }
  }

  const command_function cfp = fncmatch(tkn);
  if (cfp == nullptr) {
    mlwrite("(No such Function)");
    execstr = oldestr;
    return STATUS_FALSE;
  }
  const int oldcle = clexec;
  clexec = TRUE;
  status = cfp(f, n);
  cmdstatus = status;
  clexec = oldcle;
  execstr = oldestr;
  return status;
}

int namedcmd(int f, int n) {
  if (!clexec) mlwrite(": ");
  const command_function kfunc = getname();
  if (kfunc == nullptr) {
    mlwrite("(No such function)");
    return STATUS_FALSE;
  }
  return kfunc(f, n);
}

int execcmd(int, int) {
  char cmdstr[STRING_LEN];
  const int status = mlreply(": ", cmdstr, STRING_LEN);
  if (status != TRUE) return status;
  execlevel = 0;
  return docmd(cmdstr);
}

}  // namespace qv
