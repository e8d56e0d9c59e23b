// Splitting a command line into tokens.
#include "macro/macro.h"

namespace qv {

namespace {

// The character that "~" followed by c stands for.
char unescape(char c) {
  switch (c) {
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    default: return c;
  }
}

}  // namespace

const char* token(const char* src, char* tok, int size) {
  while (*src == ' ' || *src == '\t') ++src;
  bool quoted = false;
  int len = 0;
  while (*src != '\0') {
    char c;
    if (*src == '~') {
      // A final "~" is dropped; any other stands with its follower for one character.
      if (*++src == '\0') break;
      c = unescape(*src++);
      // A literal quote leading the token would make it a string and be
      // dropped by getval; written as a string of its own it stays.
      if (c == '"' && len == 0 && len < size - 1) tok[len++] = '"';
    } else {
      if (quoted ? *src == '"' : (*src == ' ' || *src == '\t')) {
        ++src;  // the one delimiter that ended the token
        break;
      }
      // The opening quote is kept: it tells getval the token is a string.
      if (*src == '"') quoted = true;
      c = *src++;
    }
    if (len < size - 1) tok[len++] = c;
  }
  if (size > 0) tok[len] = '\0';
  return src;
}

int gettyp(const char* tok) {
  const char c = tok[0];
  if (c == '\0') return TOKEN_NULL;
  if (c >= '0' && c <= '9') return TOKEN_NUMBER;
  switch (c) {
    case '@': return TOKEN_ARGUMENT;
    case '#': return TOKEN_BUFFER;
    case '%': return TOKEN_USER_VAR;
    case '$': return TOKEN_ENV_VAR;
    case '&': return TOKEN_FUNCTION;
    case '!': return TOKEN_DIRECTIVE;
    case '*': return TOKEN_LABEL;
    case '"': return TOKEN_STRING;
    default: return TOKEN_COMMAND;
  }
}

}  // namespace qv
