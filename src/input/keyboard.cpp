// The key reader: raw characters from the terminal (or a keyboard macro being
// played) become key codes, with the meta and ^X prefixes folded in and every
// escape sequence a key sends read whole (CSI and SS3 with their parameters
// and modifiers), a bracketed paste read as one key with its text, and an SGR
// mouse report read as one event that is never typed and never recorded.
#include "input/input.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "core/chars.h"
#include "display/display.h"

namespace qv {

int lastkey;

namespace {

constexpr int ESC = KC_CONTROL | '[';
constexpr size_t SEQUENCE_MAX = 32;  // longest sequence kept; longer ones mean nothing
constexpr int PASTE_PAUSE_MS = 2000;  // a paste whose end does not come ends there
// A terminal writes a mouse report at once: a pause inside one means it was
// cut short, and the report is dropped.
constexpr int MOUSE_PAUSE_MS = 500;
constexpr int MOUSE_BROKEN = -3;  // a mouse report cut short or garbled: dropped whole

int pushed_back = -1;  // a raw character tgetc hands out again, or -1

int escape_sequence(int flags, int intro);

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
    if (c == '[' || c == 'O') return escape_sequence(flags, c);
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
    if (d == '[' || d == 'O') return escape_sequence(KC_CTLX, d);
    if (d == ESC) return after_escape(KC_META);
    return meta_key(d);  // ^X ESC x is M-X: the ^X is dropped
  }
  if (k >= 'a' && k <= 'z') k -= 'a' - 'A';
  return KC_CTLX | k;
}

// The bytes of a control sequence after its introducer, up to and with its
// final byte: parameter bytes (0x30-0x3F), intermediate bytes (0x20-0x2F),
// then the final byte (0x40-0x7E). The Linux console's function keys
// (ESC [ [ A) take one byte more; rxvt's shifted keys end in "$" (ESC [ 7 $).
// False for a broken sequence: a byte of no such kind ends it, and an ESC
// among them is handed out again as the start of the next key.
bool read_mouse_report(std::string& body);

bool read_sequence(int intro, std::string& body) {
  bool fits = true;
  for (;;) {
    const int c = tgetc();
    if (intro == '[' && body.empty() && c == '<') {
      body += '<';
      return read_mouse_report(body);
    }
    if (c == 0x1B) {
      pushed_back = c;
      return false;
    }
    if (c < 0x20 || c > 0x7E) return false;
    if (body.size() < SEQUENCE_MAX)
      body += static_cast<char>(c);
    else
      fits = false;
    if (c >= 0x40 && !(intro == '[' && body == "[")) return fits;
    // rxvt ends a shifted key with "$" (an intermediate byte elsewhere).
    if (c == '$' && intro == '[' && body.size() > 1 && body.find_first_not_of("0123456789$") == std::string::npos)
      return fits;
  }
}

// Whether the next byte of a mouse report may be waited for: it is on its
// way (typed ahead, played back, pushed back), or comes before the pause that
// means the report was cut.
bool report_continues() {
  if (kbdmode == KBD_PLAY || pushed_back >= 0) return true;
  if (term.read_char != ttgetc) return true;
  return ttwait(MOUSE_PAUSE_MS) == TRUE;
}

// The rest of an SGR mouse report after ESC [ <: digits and ";" up to its
// final "M" (press) or "m" (release). False for a report cut short: a pause,
// or a byte that cannot be part of one, which is handed out again as the
// start of the next key (a key typed after a cut report is not lost).
// One too long to be a report is read to its end all the same, and dropped.
bool read_mouse_report(std::string& body) {
  bool fits = true;
  for (;;) {
    if (!report_continues()) return false;
    const int c = tgetc();
    if ((c >= '0' && c <= '9') || c == ';') {
      if (body.size() < SEQUENCE_MAX)
        body += static_cast<char>(c);
      else
        fits = false;
      continue;
    }
    if (c == 'M' || c == 'm') {
      body += static_cast<char>(c);
      return fits;
    }
    pushed_back = c;
    return false;
  }
}

// Reads "<b;x;yM" (or "m") into mouse_event; false when it is no report.
bool parse_mouse(const std::string& body, mouse_report& m) {
  int v[3] = {0, 0, 0};
  int count = 0;
  int digits = 0;
  for (size_t i = 1; i + 1 < body.size(); ++i) {
    const char c = body[i];
    if (c == ';') {
      if (digits == 0 || ++count > 2) return false;
      digits = 0;
    } else {
      if (++digits > 5) return false;
      v[count] = v[count] * 10 + (c - '0');
    }
  }
  if (count != 2 || digits == 0 || v[1] < 1 || v[2] < 1) return false;
  m.button = v[0] & (0x03 | MOUSE_WHEEL | 0x80);
  m.modifiers = v[0] & (MOUSE_SHIFT | MOUSE_ALT | MOUSE_CTRL);
  m.motion = (v[0] & MOUSE_MOTION) != 0;
  m.release = body.back() == 'm';
  m.col = v[1] - 1;
  m.row = v[2] - 1;
  return true;
}

// The X10 form ESC [ M b x y (three raw bytes), which a terminal that knows
// the mouse modes but not the SGR form might send: read and dropped.
int drop_x10_report() {
  for (int i = 0; i < 3; ++i) {
    if (!report_continues()) break;
    tgetc();
  }
  return MOUSE_BROKEN;
}

// The key code of a mouse report body ("<..."): KEY_MOUSE with mouse_event
// set, or MOUSE_BROKEN.
int mouse_code(const std::string& body) {
  return parse_mouse(body, mouse_event) ? KEY_MOUSE : MOUSE_BROKEN;
}

// The FN key character (its code with KC_SPEC) of a "~" key numbered by the digits n: one digit stands
// for itself, two digits as the VT220 keys go (ESC [ 1 7 ~ is W, ESC [ 2 8 ~
// is h, ESC [ 3 1 ~ is q); any other number gives "?".
int tilde_key(const std::string& n) {
  if (n.size() == 1) return n[0];
  if (n.size() != 2) return '?';
  const int d = n[1];
  switch (n[0]) {
    case '1': return d + 32;
    case '2': return d + 48;
    case '3': return d + 64;
    default: return '?';
  }
}

// The Ctrl flag of a modifier parameter m (m - 1 is shift 1, alt 2, ctrl 4,
// meta 8), or -1 when m is no modifier.
int modifier_flag(const std::string& m) {
  if (m.empty() || m.size() > 2 || m.find_first_not_of("0123456789") != std::string::npos) return -1;
  const int v = std::atoi(m.c_str());
  if (v < 1 || v > 16) return -1;
  return ((v - 1) & 4) != 0 ? KC_CONTROL : 0;
}

constexpr int PASTE_START = -2;  // ESC [ 2 0 0 ~

// The key code of the sequence ESC intro body, without the flags gathered
// before it: KC_SPEC with the key's character and KC_CONTROL when Ctrl was
// held, UNKNOWN_KEY when it means nothing, PASTE_START, or the prefix keys'
// own FNi (ESC [ 2 9 ~) and FNc (ESC [ 2 3 ~), which the caller acts on.
int decode_sequence(int intro, const std::string& body) {
  if (intro == '[' && body.size() == 2 && body[0] == '[')  // the Linux console's F1 to F5
    return body[1] >= 'A' && body[1] <= 'E' ? KC_SPEC | (body[1] + 16) : UNKNOWN_KEY;
  const char final = body.back();
  const std::string middle = body.substr(0, body.size() - 1);
  if (middle.find_first_not_of("0123456789;") != std::string::npos) return UNKNOWN_KEY;
  std::vector<std::string> params;
  if (!middle.empty()) {
    size_t from = 0;
    for (;;) {
      const size_t semi = middle.find(';', from);
      params.push_back(middle.substr(from, semi == std::string::npos ? std::string::npos : semi - from));
      if (semi == std::string::npos) break;
      from = semi + 1;
    }
  }
  int ctrl = 0;
  if (final == '~' || final == '$' || final == '^' || final == '@') {
    // rxvt ends a key with "$" for Shift, "^" for Ctrl and "@" for both.
    if (params.empty() || params.size() > 2 || (final != '~' && params.size() != 1)) return UNKNOWN_KEY;
    if (params.size() == 2 && (ctrl = modifier_flag(params[1])) < 0) return UNKNOWN_KEY;
    if (final == '^' || final == '@') ctrl = KC_CONTROL;
    if (final == '~' && params[0] == "200") return params.size() == 1 ? PASTE_START : UNKNOWN_KEY;
    const int k = tilde_key(params[0]);
    if (k == '?') return UNKNOWN_KEY;
    return KC_SPEC | ctrl | k;
  }
  if (final < 'A' || final > 'z' || final == 'i' || final == 'c') return UNKNOWN_KEY;
  // Unmodified, or "1 ; m" (and in SS3 a lone "m") for a modified key.
  if (params.size() == 2 && (params[0].empty() || params[0] == "1")) {
    ctrl = modifier_flag(params[1]);
  } else if (params.size() == 1 && intro == 'O') {
    ctrl = modifier_flag(params[0]);
  } else if (!params.empty()) {
    return UNKNOWN_KEY;
  }
  if (ctrl < 0) return UNKNOWN_KEY;
  return KC_SPEC | ctrl | final;
}

// The key that ESC intro body stands for on this terminal: one its description
// names as a modified key (rxvt's ESC O d for Ctrl-Left) is that key, else the
// sequence as it reads.
int sequence_code(int intro, const std::string& body) {
  const std::string whole = std::string("\x1b") + static_cast<char>(intro) + body;
  if (const key_alias* a = find_key_alias(whole.c_str())) {
    if (a->base.size() > 2) {
      const int code = decode_sequence(a->base[1], a->base.substr(2));
      if ((code & KC_SPEC) != 0) return code | (a->ctrl ? KC_CONTROL : 0);
    }
  }
  return decode_sequence(intro, body);
}

// Whether the next character of a paste may be waited for: it is on its way
// from the terminal (or played back), not a paste cut off.
bool paste_continues() {
  if (kbdmode == KBD_PLAY || pushed_back >= 0) return true;
  if (term.read_char != ttgetc) return true;
  return ttwait(PASTE_PAUSE_MS) == TRUE;
}

// Whether more input is already there (typed ahead, or next in the macro played).
bool input_waiting() {
  if (pushed_back >= 0) return true;
  if (kbdmode == KBD_PLAY) return kbdptr < kbdend;
  return typahead() == TRUE;
}

// Reads a paste's text up to its closing ESC [ 2 0 1 ~ into pasted_text. A
// paste cut off ends when the input pauses, or at the abort key typed after
// it: an abort character with nothing behind it is no part of a paste, whose
// text arrives in one stream.
void read_paste() {
  static const char end_mark[] = "\x1b[201~";
  constexpr size_t END_LEN = sizeof end_mark - 1;
  pasted_text.clear();
  size_t matched = 0;
  while (paste_continues()) {
    const char c = static_cast<char>(tgetc());
    if (c == ectoc(abortc) && !input_waiting()) break;
    if (c == end_mark[matched]) {
      if (++matched == END_LEN) return;
      continue;
    }
    pasted_text.append(end_mark, matched);
    matched = c == end_mark[0] ? 1 : 0;
    if (matched == 0) pasted_text += c;
  }
  pasted_text.append(end_mark, matched);
}

// The sequence introducer ("[" or "O") has been read; it is read whole.
int escape_sequence(int flags, int intro) {
  std::string body;
  if (!read_sequence(intro, body)) return !body.empty() && body[0] == '<' ? MOUSE_BROKEN : UNKNOWN_KEY;
  if (body[0] == '<') return mouse_code(body);
  if (intro == '[' && body == "M" && mouse_reporting()) return drop_x10_report();
  const int code = sequence_code(intro, body);
  if (code == PASTE_START) {
    read_paste();
    return KEY_PASTE;
  }
  if (code == UNKNOWN_KEY) return code;
  if (code == (KC_SPEC | 'i')) return ctlx_prefix();  // ESC [ 2 9 ~
  if (code == (KC_SPEC | 'c')) return meta_prefix();  // ESC [ 2 3 ~
  // Alt with a key as an ESC before it (rxvt's Alt-Right is ESC ESC [ C) must
  // not run a hook: the hook keys are meta function keys.
  const int key = code | flags;
  if (key == HOOK_COMMAND || key == HOOK_READ || key == HOOK_WRAP || key == HOOK_WINDOW) return code;
  return key;
}

// Takes out of the keyboard macro being recorded what was recorded from start
// on (a mouse report and any prefix before it); a character handed out again
// is recorded once more, as the next key's start.
void unrecord(int16_t* start) {
  if (start == nullptr) return;
  kbdmode = KBD_RECORD;  // the report may have filled the store
  kbdptr = kbdend = start;
  if (pushed_back >= 0 && kbdptr < kbdm + KBD_MAX - 1) {
    *kbdptr++ = static_cast<int16_t>(pushed_back);
    kbdend = kbdptr;
  }
}

// One complete key as getcmd gives it, a mouse report cut short included.
int read_command_key() {
  int c = get1key();
  if (c == ESC) return after_escape(0);
  if (c == metac) return meta_prefix();
  if (c == ctlxc) return ctlx_prefix();
  return c;
}

}  // namespace

mouse_report mouse_event;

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

std::string pasted_text;

void keyboard_reset() {
  lastkey = 0;
  pushed_back = -1;
  pasted_text.clear();
  pasted_text.shrink_to_fit();
  mouse_event = mouse_report{};
}

size_t pasted_line_length() {
  const size_t end = pasted_text.find_first_of("\r\n");
  return end == std::string::npos ? pasted_text.size() : end;
}

int tgetc() {
  if (pushed_back >= 0) {  // already recorded when it was first read
    const int c = pushed_back;
    pushed_back = -1;
    return c;
  }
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
  // A question about to wait for the user below a screen that lags behind
  // (its keys came in a burst): the screen catches up first, and the question
  // shows again on it.
  if (redisplay_deferred && mlrepaint != nullptr && !typahead()) {
    update(FALSE);
    mlrepaint();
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

int utf8_seqlen(int c) {
  if (!utf8mode || c < 0xC2 || c > 0xF4) return 1;
  return c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
}

int tgetseq(int c, char out[4]) {
  out[0] = static_cast<char>(c);
  const int want = utf8_seqlen(c);
  int n = 1;
  while (n < want) {
    const int b = tgetc();
    if ((b & 0xC0) != 0x80) {
      pushed_back = b;  // the next key, typed after a broken sequence
      break;
    }
    out[n++] = static_cast<char>(b);
  }
  return n;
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
  for (;;) {
    int16_t* start = kbdmode == KBD_RECORD ? kbdptr : nullptr;
    const int c = read_command_key();
    if (c != KEY_MOUSE && c != MOUSE_BROKEN) return c;
    unrecord(start);
    if (c == KEY_MOUSE) return c;
  }
}

bool sequence_follows() {
  if (pushed_back >= 0) return pushed_back == '[' || pushed_back == 'O';
  if (kbdmode == KBD_PLAY) return kbdptr < kbdend && (*kbdptr == '[' || *kbdptr == 'O');
  return typahead() && kbdqp && (kbdq == '[' || kbdq == 'O');
}

int sequence_key() {
  // The ESC before the sequence was recorded by the prompt that read it.
  int16_t* start = kbdmode == KBD_RECORD && kbdptr > kbdm && kbdptr[-1] == 0x1B ? kbdptr - 1 : nullptr;
  const int intro = tgetc();
  std::string body;
  const bool whole = read_sequence(intro, body);
  if (!body.empty() && body[0] == '<') {
    unrecord(start);
    return KEY_MOUSE;  // whole or cut short, no prompt acts on it
  }
  if (!whole) return UNKNOWN_KEY;
  if (intro == '[' && body == "M" && mouse_reporting()) {
    drop_x10_report();
    unrecord(start);
    return KEY_MOUSE;
  }
  const int code = sequence_code(intro, body);
  if (code != PASTE_START) return code;
  read_paste();
  return KEY_PASTE;
}

}  // namespace qv
