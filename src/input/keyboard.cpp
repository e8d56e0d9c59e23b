// The key reader: raw characters from the terminal (or a keyboard macro being
// played) become key codes, with the meta and ^X prefixes and the escape
// sequences of VT100/VT220 function keys folded in.
#include "input/input.h"

#include "display/display.h"

namespace qv {

int lastkey;

namespace {

constexpr int ESC = KC_CONTROL | '[';

int escape_sequence(int flags);

// The meta key k: lower-case letters (and { | }, and their Latin-1 range)
// are stored in upper case.
int meta_key(int k) {
  int low = k & 0xFF;
  if ((low >= 0x61 && low <= 0x7D) || (low >= 0xE0 && low <= 0xFC)) k ^= 0x20;
  return KC_META | k;
}

// After an ESC: a sequence introducer, more ESCs (which act as one, but make a
// following sequence a meta one), or the meta key.
int after_escape(int flags) {
  for (;;) {
    int c = get1key();
    if (c == '[' || c == 'O') return escape_sequence(flags);
    if (c != ESC) return meta_key(c);
    flags = KC_META;
  }
}

// After a meta prefix other than a plain ESC.
int meta_prefix() {
  int k = get1key();
  if (k == ESC) return after_escape(KC_META);
  return meta_key(k);
}

// After the ^X prefix.
int ctlx_prefix() {
  int k = get1key();
  if (k == ESC) {
    int d = get1key();
    if (d == '[' || d == 'O') return escape_sequence(KC_CTLX);
    if (d == ESC) return after_escape(KC_META);
    return meta_key(d);  // ^X ESC x is M-X: the ^X is dropped
  }
  if (k >= 'a' && k <= 'z') k -= 'a' - 'A';
  return KC_CTLX | k;
}

// The sequence introducer ("[" or "O") has been read.
int escape_sequence(int flags) {
  int c = get1key();
  if (c >= 'A' && c <= 'z' && c != 'i' && c != 'c') return KC_SPEC | flags | c;
  int d = get1key();
  if (d == '~') return KC_SPEC | flags | c;
  if (c == '1')
    c = d + 32;
  else if (c == '2')
    c = d + 48;
  else if (c == '3')
    c = d + 64;
  else
    c = '?';
  get1key();  // the closing "~"
  if (c == 'i') return ctlx_prefix();  // ESC [ 2 9 ~
  if (c == 'c') return meta_prefix();  // ESC [ 2 3 ~
  return KC_SPEC | flags | c;
}

}  // namespace

int typed_abort() {
  if (term.take_key == nullptr) return FALSE;
  // Only a key of one character can be found among the typed characters.
  if ((abortc & (KC_META | KC_CTLX | KC_SPEC)) != 0) return FALSE;
  if (term.take_key(ectoc(abortc)) == FALSE) return FALSE;
  term.beep();
  kbdmode = KBD_STOP;
  mlwrite("(Aborted)");
  return TRUE;
}

void catch_abort_key() { abort_poll = typed_abort; }

unsigned long tgetc_count = 0;

int tgetc() {
  ++tgetc_count;
  // A keyboard macro played many times is long work: the abort key typed
  // meanwhile ends the playback, and the key being read becomes that key.
  if (kbdmode == KBD_PLAY && interrupted()) return ectoc(abortc);
  if (kbdmode == KBD_PLAY) {
    if (kbdptr < kbdend) return *kbdptr++;
    if (--kbdrep > 0 && kbdend > kbdm) {
      kbdptr = kbdm;
      return *kbdptr++;
    }
    kbdmode = KBD_STOP;
    update(FALSE);  // the screen catches up with the played keys
  }
  int c = term.read_char();
  lastkey = c;
  mlseen();
  if (kbdmode == KBD_RECORD) {
    *kbdptr++ = static_cast<int16_t>(c);
    kbdend = kbdptr;
    if (kbdptr >= kbdm + KBD_MAX - 1) {  // full: the last entry is never used
      kbdmode = KBD_STOP;
      term.beep();
    }
  }
  return c;
}

int ctoec(int c) {
  if (c < 32) return KC_CONTROL | (c + 64);
  return c;
}

int get1key() { return ctoec(tgetc()); }

int ectoc(int c) {
  if (c & KC_CONTROL) c &= ~(KC_CONTROL | 0x40);
  if (c & KC_SPEC) c &= 0xFF;
  return c;
}

int getcmd() {
  int c = get1key();
  if (c == ESC) return after_escape(0);
  if (c == metac) return meta_prefix();
  if (c == ctlxc) return ctlx_prefix();
  return c;
}

}  // namespace qv
