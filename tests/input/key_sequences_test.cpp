// The key reader over the sequences real terminals send: xterm, tmux, screen,
// rxvt and the Linux console, for the editing keys, the arrows and F1 to F12,
// with every modifier combination, plus broken and unknown sequences. The
// sequences come from each terminal's own description (terminfo); the codes
// they must give are written out here.
#include <gtest/gtest.h>
#include <termcap.h>

#include <string>
#include <vector>

#include "display/display.h"
#include "input/input.h"
#include "support/memterm.h"

extern "C" char* tigetstr(const char* name);  // <term.h> would bring macros named like the editor's commands

namespace {

using namespace qv;
using qvtest::mem;

// A capability string of the loaded description, or "" when it has none.
std::string cap(const char* name) {
  const char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return "";
  return s;
}

// The keys in the order of the expected codes below, with their capabilities.
struct Key {
  const char* label;
  const char* base;      // the unmodified key
  const char* modified;  // the stem of the modified forms (kLFT, kLFT3 ...), or null
};
const Key KEYS[] = {
    {"Up", "kcuu1", "kUP"},   {"Down", "kcud1", "kDN"},     {"Right", "kcuf1", "kRIT"}, {"Left", "kcub1", "kLFT"},
    {"Home", "khome", "kHOM"}, {"End", "kend", "kEND"},     {"Insert", "kich1", "kIC"}, {"Delete", "kdch1", "kDC"},
    {"PgUp", "kpp", "kPRV"},   {"PgDn", "knp", "kNXT"},     {"F1", "kf1", nullptr},     {"F2", "kf2", nullptr},
    {"F3", "kf3", nullptr},    {"F4", "kf4", nullptr},      {"F5", "kf5", nullptr},     {"F6", "kf6", nullptr},
    {"F7", "kf7", nullptr},    {"F8", "kf8", nullptr},      {"F9", "kf9", nullptr},     {"F10", "kf10", nullptr},
    {"F11", "kf11", nullptr},  {"F12", "kf12", nullptr},
};
constexpr int NKEYS = sizeof KEYS / sizeof KEYS[0];

// Per terminal, the FN character each key gives unmodified, in KEYS order.
// F11 sends ESC [ 2 3 ~, the meta prefix ("c").
struct Terminal {
  const char* name;
  const char* codes;
  bool xterm_modifiers;  // modified keys carry ESC [ ... ; m form
};
const Terminal TERMINALS[] = {
    {"xterm", "ABCDHF2356PQRSUWXY`acd", true},
    {"tmux-256color", "ABCD142356PQRSUWXY`acd", true},
    {"screen", "ABCD142356PQRSUWXY`acd", false},
    {"rxvt-unicode", "ABCD782356QRSTUWXY`acd", false},
    {"linux", "ABCD142356QRSTUWXY`acd", false},
};

class KeySequences : public ::testing::Test {
 protected:
  void SetUp() override {
    qvtest::install_memterm();
    kbdmode = KBD_STOP;
    metac = KC_CONTROL | '[';
    ctlxc = KC_CONTROL | 'X';
  }
  void load(const char* name) {
    char buf[1024];
    ASSERT_EQ(tgetent(buf, name), 1) << name;
    tcapmodes(name);
  }
  // What getcmd makes of bytes, checking that it reads them all and no more.
  static int code_of(const std::string& bytes, const std::string& what) {
    mem.keys.clear();
    qvtest::type(bytes);
    qvtest::type("#");
    const int code = getcmd();
    EXPECT_EQ(getcmd(), '#') << what << ": read too far or too little";
    return code;
  }
  // A key whose code is the meta prefix: it is M- with the key after it.
  static void expect_code(const std::string& bytes, int want, const std::string& what) {
    if (want == (KC_SPEC | 'c')) {
      EXPECT_EQ(code_of(bytes + "x", what), KC_META | 'X') << what << " acts as the meta prefix";
    } else {
      EXPECT_EQ(code_of(bytes, what), want) << what;
    }
  }
};

// The xterm form of key k (unmodified sequence seq) with modifier m.
std::string xterm_modified(const std::string& seq, int m) {
  const std::string mod = std::to_string(m);
  if (seq.back() == '~') return seq.substr(0, seq.size() - 1) + ";" + mod + "~";
  return std::string("\x1b[1;") + mod + seq.back();  // ESC O P, ESC [ A ...: one key letter
}

TEST_F(KeySequences, EveryKeyUnmodifiedGivesItsCode) {
  for (const Terminal& t : TERMINALS) {
    load(t.name);
    for (int i = 0; i < NKEYS; ++i) {
      const std::string seq = cap(KEYS[i].base);
      ASSERT_FALSE(seq.empty()) << t.name << " " << KEYS[i].label;
      expect_code(seq, KC_SPEC | t.codes[i], std::string(t.name) + " " + KEYS[i].label);
    }
  }
}

TEST_F(KeySequences, XtermModifiersGiveCtrlAndNothingElse) {
  // xterm's unmodified keys, which its modified forms are built on (tmux sends
  // the same modified forms, though its Home and End differ unmodified).
  load("xterm");
  std::vector<std::string> xterm_keys;
  for (const Key& k : KEYS) xterm_keys.push_back(cap(k.base));
  const char* const xterm_codes = TERMINALS[0].codes;
  // m - 1: shift 1, alt 2, ctrl 4. Only Ctrl changes the code.
  for (const Terminal& t : TERMINALS) {
    if (!t.xterm_modifiers) continue;
    load(t.name);
    for (int i = 0; i < NKEYS; ++i) {
      for (int m = 2; m <= 8; ++m) {
        const std::string seq = xterm_modified(xterm_keys[i], m);
        const std::string what = std::string(t.name) + " " + KEYS[i].label + " m=" + std::to_string(m);
        // The description agrees where it names the modified key.
        if (KEYS[i].modified != nullptr && m >= 3) {
          const std::string named = cap((KEYS[i].modified + std::to_string(m)).c_str());
          if (!named.empty()) {
            EXPECT_EQ(named, seq) << what;
          }
        }
        const bool ctrl = ((m - 1) & 4) != 0;
        expect_code(seq, KC_SPEC | xterm_codes[i] | (ctrl ? KC_CONTROL : 0), what);
      }
    }
  }
}

TEST_F(KeySequences, RxvtModifiedKeysFromItsDescription) {
  load("rxvt-unicode");
  const Terminal& t = TERMINALS[3];
  int checked = 0;
  for (int i = 0; i < NKEYS; ++i) {
    const std::string base = cap(KEYS[i].base);
    // Arrows and the editing keys: the forms the description names.
    if (KEYS[i].modified != nullptr) {
      const struct { std::string suffix; bool ctrl; } forms[] = {{"", false}, {"5", true}, {"6", true}};
      for (const auto& f : forms) {
        const std::string name = KEYS[i].modified + f.suffix;
        const std::string seq = cap(name.c_str());
        if (seq.empty()) continue;
        expect_code(seq, KC_SPEC | t.codes[i] | (f.ctrl ? KC_CONTROL : 0), std::string("rxvt ") + name);
        ++checked;
      }
    }
    // Keys ending in "~" end in "$" with Shift, "^" with Ctrl, "@" with both.
    if (base.back() == '~') {
      const std::string stem = base.substr(0, base.size() - 1);
      const int code = KC_SPEC | t.codes[i];
      expect_code(stem + "$", code, std::string("rxvt Shift-") + KEYS[i].label);
      expect_code(stem + "^", code | KC_CONTROL, std::string("rxvt Ctrl-") + KEYS[i].label);
      expect_code(stem + "@", code | KC_CONTROL, std::string("rxvt Ctrl-Shift-") + KEYS[i].label);
    }
    // Alt is an ESC before the key: the meta form, except where that would be
    // a hook key (Alt-Right is M-FNC, the command hook), which stays plain.
    if (t.codes[i] != 'c') {
      int want = KC_META | KC_SPEC | t.codes[i];
      if (want == HOOK_COMMAND || want == HOOK_READ || want == HOOK_WRAP || want == HOOK_WINDOW) want &= ~KC_META;
      expect_code("\x1b" + base, want, std::string("rxvt Alt-") + KEYS[i].label);
    }
  }
  EXPECT_GE(checked, 20);  // the description names most modified keys
}

TEST_F(KeySequences, BrokenAndUnknownSequencesAreOneUnboundKey) {
  load("xterm");
  struct Case {
    const char* bytes;
    int code;
    const char* what;
  } cases[] = {
      {"\x1b[99~", UNKNOWN_KEY, "a number no key has"},
      {"\x1b[?1;2c", UNKNOWN_KEY, "a terminal's answer (private parameters)"},
      {"\x1b[<0;12;5M", KEY_MOUSE, "a mouse report: an event of its own"},
      {"\x1b[1;2;3A", UNKNOWN_KEY, "too many parameters"},
      {"\x1b[3;99~", UNKNOWN_KEY, "no such modifier"},
      {"\x1b[5A", UNKNOWN_KEY, "a count where a key has none"},
      {"\x1b[ q", UNKNOWN_KEY, "an intermediate byte"},
      {"\x1b[1;5\x01", UNKNOWN_KEY, "cut off by a control character, which goes with it"},
      {"\x1bO\x7f", UNKNOWN_KEY, "cut off by DEL"},
      {"\x1b[2\xe9", UNKNOWN_KEY, "cut off by a byte above 127"},
      {"\x1b[201~", UNKNOWN_KEY, "the end of a paste that never began"},
      {"\x1b[i", UNKNOWN_KEY, "i is no key"},
      {"\x1b[c", UNKNOWN_KEY, "c is no key"},
      {"\x1b[[F", UNKNOWN_KEY, "the Linux console has F1 to F5 only"},
      {"\x1b[1;5C", KC_SPEC | KC_CONTROL | 'C', "Ctrl-Right"},
      {"\x1b[;5C", KC_SPEC | KC_CONTROL | 'C', "an empty first parameter"},
      {"\x1bO5C", KC_SPEC | KC_CONTROL | 'C', "SS3 with a lone modifier"},
      {"\x1b[I", KC_SPEC | 'I', "focus in: a key of its own"},
      {"\x1b[05~", UNKNOWN_KEY, "two digits 0 and 5 stand for no key"},
      {"\x1b\x1b[1;5A", KC_META | KC_SPEC | KC_CONTROL | 'A', "ESC before a modified key"},
      {"\x18\x1b[1;5A", KC_CTLX | KC_SPEC | KC_CONTROL | 'A', "^X before a modified key"},
      {"\x1b\x1b[C", KC_SPEC | 'C', "meta would make the hook key M-FNC"},
  };
  for (const auto& c : cases) EXPECT_EQ(code_of(c.bytes, c.what), c.code) << c.what;

  // A sequence longer than any key: read to its end, and it means nothing.
  EXPECT_EQ(code_of("\x1b[" + std::string(200, '1') + "~", "very long"), UNKNOWN_KEY);
  // An ESC that cuts a sequence off starts the next key.
  mem.keys.clear();
  qvtest::type("\x1b[1;5\x1b[A#");
  EXPECT_EQ(getcmd(), UNKNOWN_KEY);
  EXPECT_EQ(getcmd(), KC_SPEC | 'A');
  EXPECT_EQ(getcmd(), '#');
  // The prefix sequences keep their meaning only unmodified.
  EXPECT_EQ(code_of("\x1b[23;5~", "Ctrl-F11"), KC_SPEC | KC_CONTROL | 'c');
  EXPECT_EQ(code_of("\x1b[29;2~x", "Shift on the ^X prefix key"), KC_CTLX | 'X');
}

TEST_F(KeySequences, APasteIsOneKeyWithItsTextWhole) {
  load("xterm");
  struct Case {
    const char* bytes;
    const char* text;
  } cases[] = {
      {"\x1b[200~hello\x1b[201~", "hello"},
      {"\x1b[200~a\r\nb\rc\nd\te\x1b[201~", "a\r\nb\rc\nd\te"},
      {"\x1b[200~\x1b[20x\x1b[201\x1b[A\x1b[201~", "\x1b[20x\x1b[201\x1b[A"},  // look-alikes stay text
      {"\x1b[200~\x1b[201~", ""},
      {"\x1b\x1b[200~M-x\x1b[201~", "M-x"},  // a meta before it does not matter
  };
  for (const auto& c : cases) {
    EXPECT_EQ(code_of(std::string(c.bytes), c.text), KEY_PASTE) << c.text;
    EXPECT_EQ(pasted_text, c.text);
  }
  // A paste cut off ends at an abort key with nothing after it; what came
  // before it is the text.
  mem.keys.clear();
  qvtest::type("\x1b[200~cut off\x07");
  EXPECT_EQ(getcmd(), KEY_PASTE);
  EXPECT_EQ(pasted_text, "cut off");
  // Pasted control keys and prefixes are text, never commands.
  std::string body;
  for (int ch = 1; ch < 256; ++ch)
    if (ch != 0x1b) body += static_cast<char>(ch);
  // (More input waits behind each byte, as it does in a paste: an abort
  // character inside one is text too.)
  kbdqp = TRUE;
  EXPECT_EQ(code_of("\x1b[200~" + body + "\x1b[201~", "every byte"), KEY_PASTE);
  kbdqp = FALSE;
  EXPECT_EQ(pasted_text, body);
}

}  // namespace
