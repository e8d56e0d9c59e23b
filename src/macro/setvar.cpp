// The set command and the resolution of variable tokens.
#include "macro/macro.h"

#include <cstring>

#include "display/display.h"
#include "input/input.h"

namespace qv {

// Resolves a variable token to a kind and a table index, then stores a value through that pair.
// setvar reads the name, has findvar resolve it, and only then obtains the value and hands both to
// svar. Resolving a "%" name creates the user variable when it is absent, so abandoning the value
// prompt still leaves an entry without a value.
void findvar(const char* var, variable_ref* vd, int size) {
  vd->kind = -1;
  vd->index = -1;
  switch (var[0]) {
    case '%':
      // An empty name would be taken for a free entry.
      if (var[1] == '\0') return;
      if ((vd->index = uvcreate(var + 1)) >= 0) vd->kind = TOKEN_USER_VAR;
      return;
    case '$':
      if ((vd->index = envfind(var + 1)) >= 0) vd->kind = TOKEN_ENV_VAR;
      return;
    case '&':
      // The next token of execstr is consumed and its value names the variable: with %a holding
      // "%b", "&ind %a" resolves to %b.
      if (std::strncmp(var + 1, "ind", 3) == 0) {
        char tok[STRING_LEN];
        if (size > STRING_LEN) size = STRING_LEN;
        execstr = token(execstr != nullptr ? execstr : "", tok, size);
        char name[STRING_LEN];
        qv::strncpy(name, getval(tok), size - 1);
        findvar(name, vd, size);
      }
      return;
    default:
      return;
  }
}

int svar(const variable_ref* var, const char* value) {
  if (var->kind == TOKEN_USER_VAR) return uvset(var->index, value);
  if (var->kind == TOKEN_ENV_VAR) return envset(var->index, value);
  return FALSE;
}

int setvar(int f, int n) {
  char var[VAR_NAME_LEN + 1];
  int status;
  if (clexec) {
    execstr = token(execstr != nullptr ? execstr : "", var, VAR_NAME_LEN + 1);
  } else if ((status = mlreply("Variable to set: ", var, VAR_NAME_LEN)) != TRUE) {
    return status;
  }

  variable_ref vd;
  findvar(var, &vd, VAR_NAME_LEN + 1);
  if (vd.kind == -1) {
    mlwrite("%%No such variable as '%s'", var);
    return STATUS_FALSE;
  }

  // $cfname takes a file name, which may be longer than other values.
  char value[FILE_NAME_LEN];
  const int vsize = vd.kind == TOKEN_ENV_VAR ? FILE_NAME_LEN : STRING_LEN;
  // A numeric argument becomes the value as text, so no prompt appears.
  if (f) {
    qv::strncpy(value, itoa(n), STRING_LEN - 1);
  } else if ((status = mlreply("Value: ", value, vsize)) != TRUE) {
    return status;
  }

  status = svar(&vd, value);
  // The value is already stored here: leaving the debug wait makes the command fail but does not
  // undo the assignment.
  if (macbug) {
    char text[STRING_LEN];
    const char* parts[] = {"(((", ltos(status == TRUE), ":", var, ":", value, ")))"};
    debugtext(text, parts, 7);
    if (debugwait(text, FALSE) != TRUE) return STATUS_FALSE;
  }
  return status;
}

}  // namespace qv
