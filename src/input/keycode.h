// Key codes: the layout, helpers that build codes so that tables read as keys
// (keys::ctlx(keys::ctrl('F')) is ^X^F), and the printed key notation with its
// reader. Everything here is constexpr, so tables of keys can be checked at
// compile time with the same reader the editor uses at run time.
#pragma once

namespace qv {

// Key code layout: a character in the low eight bits plus these flags. A control
// key is KC_CONTROL plus the control character plus 64 (^A is 0x141).
constexpr int KC_CONTROL = 0x0100;
constexpr int KC_META = 0x0200;
constexpr int KC_CTLX = 0x0400;
constexpr int KC_SPEC = 0x0800;
constexpr int KEY_NAME_LEN = 9;  // longest printed key (eight characters) + NUL

namespace keys {

// Letters of control and prefixed keys are stored in upper case.
constexpr int upper(int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

constexpr int DEL = 0x7F;  // DEL is a plain code, not a control key

// ^c: ctrl('A') is ^A (0x141), ctrl('[') is ESC, ctrl('@') is ^@.
constexpr int ctrl(int c) { return KC_CONTROL | upper(c); }
// M-k: meta('P') is M-P, meta(ctrl('C')) is M-^C, meta(fn('W')) is M-FNW.
constexpr int meta(int k) { return KC_META | upper(k); }
// ^Xk: ctlx(ctrl('C')) is ^X^C, ctlx('?') is ^X?.
constexpr int ctlx(int k) { return KC_CTLX | upper(k); }
// FNc, a function key: the character keeps its case (fn('c') is FNc).
constexpr int fn(int c) { return KC_SPEC | c; }

}  // namespace keys

// Writes the printed form of key code c into seq (KEY_NAME_LEN bytes): "M-",
// "^X", "FN", "^" for the flags that are set, in that order, then the low
// eight bits as one character as they stand.
constexpr void cmdstr(int c, char* seq) {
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

// The key code of a printed key name: "M-", then "FN", then "^X" (not after
// FN), then "^" with a character after it; a character below 32 (the end of
// the name included) is a control key; letters fold to upper case unless FN.
constexpr int stock(const char* keyname) {
  const char* s = keyname;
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
  int ch = static_cast<unsigned char>(*s);
  if (ch < 32) {
    c |= KC_CONTROL;
    ch += 64;
  }
  if (ch >= 'a' && ch <= 'z' && (c & KC_SPEC) == 0) ch -= 'a' - 'A';
  return c | ch;
}

}  // namespace qv
