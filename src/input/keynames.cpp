// The printed form of key codes and its reader, used by every prompt, listing
// and macro that names a key.
#include "input/input.h"

namespace qv {

void cmdstr(int c, char* seq) {
  char* p = seq;
  if (c & KC_META) {
    *p++ = 'M';
    *p++ = '-';
  }
  if (c & KC_CTLX) {
    *p++ = '^';
    *p++ = 'X';
  }
  if (c & KC_SPEC) {
    *p++ = 'F';
    *p++ = 'N';
  }
  if (c & KC_CONTROL) *p++ = '^';
  *p++ = static_cast<char>(c & 0xFF);
  *p = '\0';
}

int stock(const char* keyname) {
  const unsigned char* s = reinterpret_cast<const unsigned char*>(keyname);
  int c = 0;
  if (s[0] == 'M' && s[1] == '-') {
    c |= KC_META;
    s += 2;
  }
  if (s[0] == 'F' && s[1] == 'N') {
    c |= KC_SPEC;
    s += 2;
  }
  if (s[0] == '^' && s[1] == 'X' && (c & KC_SPEC) == 0) {
    c |= KC_CTLX;
    s += 2;
  }
  if (s[0] == '^' && s[1] != '\0') {
    c |= KC_CONTROL;
    ++s;
  }
  int ch = *s;
  if (ch < 32) {
    c |= KC_CONTROL;
    ch += 64;
  }
  if (ch >= 'a' && ch <= 'z' && (c & KC_SPEC) == 0) ch -= 'a' - 'A';
  return c | ch;
}

}  // namespace qv
