// The set command and the resolution of variable tokens.
#include "macro/macro.h"

#include <cstring>

#include "display/display.h"
#include "input/input.h"

namespace qv {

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

namespace {

// Appends s to out (of STRING_LEN bytes) at *len with every "%" doubled, cut to fit.
void append_doubled(char* out, int* len, const char* s) {
  for (; *s != '\0'; ++s) {
    const int need = *s == '%' ? 2 : 1;
    if (*len + need > STRING_LEN - 1) break;
    out[(*len)++] = *s;
    if (*s == '%') out[(*len)++] = '%';
  }
  out[*len] = '\0';
}

}  // namespace

void debugtext(char* out, const char* const* parts, int count) {
  int len = 0;
  out[0] = '\0';
  for (int i = 0; i < count; ++i) append_doubled(out, &len, parts[i]);
}

int debugwait(const char* text, int meta_stops) {
  mlforce(text);
  update(TRUE);
  const int c = get1key();
  if (c == abortc) {
    mlforce("(Macro aborted)");
    return STATUS_FALSE;
  }
  if (meta_stops && c == metac) macbug = FALSE;
  return STATUS_TRUE;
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

  char value[STRING_LEN];
  if (f) {
    qv::strncpy(value, itoa(n), STRING_LEN - 1);
  } else if ((status = mlreply("Value: ", value, STRING_LEN)) != TRUE) {
    return status;
  }

  status = svar(&vd, value);
  if (macbug) {
    char text[STRING_LEN];
    const char* parts[] = {"(((", ltos(status == TRUE), ":", var, ":", value, ")))"};
    debugtext(text, parts, 7);
    if (debugwait(text, FALSE) != TRUE) return STATUS_FALSE;
  }
  return status;
}

}  // namespace qv
