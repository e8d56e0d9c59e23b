// What today's terminals add to the basic description: keypad mode, bracketed
// paste, mouse reporting, the clipboard (OSC 52) and the keys whose modifiers
// come in a form of their own terminal's. All of it is read from the terminal
// description (or, for paste and mouse, known from the terminal's name).
#include "display/display.h"

#include <resolv.h>
#include <termcap.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// term.h last: it defines macros with common names.
#include <term.h>

namespace qv {

int paste_enabled = FALSE;
int mouse_capable = FALSE;
int mouse_enabled = TRUE;

namespace {

// SGR mouse reporting: clicks (1000), drags (1002), in the SGR form (1006)
// that carries any column and tells a release from a press.
constexpr const char* MOUSE_ON = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
constexpr const char* MOUSE_OFF = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
bool mouse_sent = false;  // the terminal reports the mouse: the modes went out

}  // namespace

namespace {

// A capability string of the description, or null when absent or cancelled.
const char* terminfo_string(const char* name) {
  const char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return nullptr;
  return s;
}

std::string keypad_on;    // ks
std::string keypad_off;   // ke
std::string paste_on;     // BE, or the standard sequence for the terminals below
std::string paste_off;    // BD, likewise
std::string clipboard;    // Ms, with the selection and the base64 text as parameters

// Terminals known to understand bracketed paste whose descriptions may not say so.
bool paste_by_name(const char* name) {
  static const char* const prefixes[] = {"xterm", "screen", "tmux", "rxvt", "alacritty", "foot", "kitty", "wezterm"};
  for (const char* p : prefixes)
    if (std::strncmp(name, p, std::strlen(p)) == 0) return true;
  // "st" alone or as st-256color, not every name that happens to begin so.
  return std::strcmp(name, "st") == 0 || std::strncmp(name, "st-", 3) == 0;
}

std::string copy_of(const char* s) { return s != nullptr ? std::string(s) : std::string(); }

// Keys whose modified sequences carry no modifier parameter (rxvt's lower-case
// arrows): each unmodified key's capability with the names of its modified
// forms, shift alone first, then the xterm-numbered ones 3 to 8.
struct modified_key {
  const char* base;
  const char* modified[8];
};
constexpr modified_key MODIFIED_KEYS[] = {
    {"kcuu1", {"kri", "kUP", "kUP3", "kUP4", "kUP5", "kUP6", "kUP7", "kUP8"}},
    {"kcud1", {"kind", "kDN", "kDN3", "kDN4", "kDN5", "kDN6", "kDN7", "kDN8"}},
    {"kcub1", {"kLFT", "kLFT3", "kLFT4", "kLFT5", "kLFT6", "kLFT7", "kLFT8", nullptr}},
    {"kcuf1", {"kRIT", "kRIT3", "kRIT4", "kRIT5", "kRIT6", "kRIT7", "kRIT8", nullptr}},
    {"khome", {"kHOM", "kHOM3", "kHOM4", "kHOM5", "kHOM6", "kHOM7", "kHOM8", nullptr}},
    {"kend", {"kEND", "kEND3", "kEND4", "kEND5", "kEND6", "kEND7", "kEND8", nullptr}},
};

std::vector<key_alias> aliases;  // the aliases of the terminal in use, read by tcapmodes

// Whether the capability named stands for a key held with Ctrl: the xterm
// numbers 5 to 8 (the shift forms end in a letter, the alt ones in 3 or 4).
bool with_ctrl(const char* name) {
  const char last = name[std::strlen(name) - 1];
  return last >= '5' && last <= '8';
}

// Keeps a modified sequence that has no parameters: those with parameters are
// read by their modifier field.
void add_alias(const char* seq, const char* base, bool ctrl) {
  if (seq == nullptr || base == nullptr || std::strcmp(seq, base) == 0) return;
  if (std::strlen(seq) != 3 || seq[0] != '\x1b' || (seq[1] != '[' && seq[1] != 'O')) return;
  aliases.push_back({seq, base, ctrl});
}

}  // namespace

void tcapmodes(const char* name) {
  keypad_on = copy_of(tgetstr(const_cast<char*>("ks"), nullptr));
  keypad_off = copy_of(tgetstr(const_cast<char*>("ke"), nullptr));
  paste_on = copy_of(terminfo_string("BE"));
  paste_off = copy_of(terminfo_string("BD"));
  if (paste_on.empty() && paste_by_name(name)) {
    paste_on = "\x1b[?2004h";
    paste_off = "\x1b[?2004l";
  }
  paste_enabled = paste_on.empty() ? FALSE : TRUE;
  // A description that names a mouse key (kmous) or an xterm mouse mode (XM)
  // has a mouse; so do the terminals that paste by name.
  mouse_capable = terminfo_string("kmous") != nullptr || terminfo_string("XM") != nullptr || paste_by_name(name)
                      ? TRUE
                      : FALSE;
  clipboard = copy_of(terminfo_string("Ms"));
  aliases.clear();
  for (const modified_key& k : MODIFIED_KEYS) {
    const char* base = terminfo_string(k.base);
    for (const char* m : k.modified) {
      if (m == nullptr) break;
      add_alias(terminfo_string(m), base, with_ctrl(m));
    }
  }
}

void tcapmodes_on() {
  putpad(keypad_on.empty() ? nullptr : keypad_on.c_str());
  putpad(paste_on.empty() ? nullptr : paste_on.c_str());
  tcapmouse(TRUE);
}

void tcapmodes_off() {
  tcapmouse(FALSE);
  putpad(paste_off.empty() ? nullptr : paste_off.c_str());
  putpad(keypad_off.empty() ? nullptr : keypad_off.c_str());
}

void tcapmouse(int on) {
  const bool want = on && mouse_capable && mouse_enabled;
  if (want == mouse_sent) return;
  putpad(want ? MOUSE_ON : MOUSE_OFF);
  mouse_sent = want;
}

int mouse_reporting() { return mouse_sent ? TRUE : FALSE; }

void tcapmodes_reset() {
  mouse_capable = FALSE;
  mouse_enabled = TRUE;
  mouse_sent = false;
}

const key_alias* find_key_alias(const char* seq) {
  for (const key_alias& a : aliases)
    if (a.sequence == seq) return &a;
  return nullptr;
}

bool tcapclipboard(const char* text, size_t len) {
  if (clipboard.empty() || len > CLIPBOARD_MAX) return false;
  std::vector<char> encoded(len / 3 * 4 + 5);
  const int n = b64_ntop(reinterpret_cast<const unsigned char*>(text), len, encoded.data(), encoded.size());
  if (n < 0) return false;
  char selection[] = "c";
  const char* out = tiparm(clipboard.c_str(), selection, encoded.data());
  if (out == nullptr) return false;
  // The string is sent as it is: tputs would take "$<" in it for padding.
  for (const char* p = out; *p != '\0'; ++p) ttputc(static_cast<unsigned char>(*p));
  ttflush();
  return true;
}

void send_kill_to_clipboard() {
  if (clipboard.empty()) return;
  std::string text;
  for (const kill_chunk* kp = kbufh; kp != nullptr; kp = kp->next) {
    const size_t used = kp->next == nullptr ? static_cast<size_t>(kused) : KILL_CHUNK_SIZE;
    text.append(kp->text, used);
    if (text.size() > CLIPBOARD_MAX) return;
  }
  tcapclipboard(text.data(), text.size());
}

}  // namespace qv
