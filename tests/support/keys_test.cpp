// The key script reader of the tests: key names read by the editor's own
// reader, turned into the bytes a terminal sends, and what the decoder makes of
// those bytes again.
#include "support/keys.h"

#include <gtest/gtest.h>

#include "input/input.h"
#include "support/editor.h"
#include "support/memterm.h"

namespace {

TEST(KeyScript, WordsBecomeTheBytesATerminalSends) {
  struct Case {
    const char* script;
    std::string bytes;
  } cases[] = {
      {"^X^F", "\x18\x06"},
      {"^X^F notes.txt RET", "\x18\x06notes.txt\r"},
      {"M-f", "\x1b" "f"},                 // the letter as written
      {"M-F M-^F M-<", "\x1b" "F\x1b\x06\x1b<"},
      {"^XK ^Xk ^X ^C", "\x18K\x18k\x18\x03"},
      {"^U 3 x", "\x15" "3x"},
      {"RET TAB ESC SPC DEL LF BS ^?", "\r\t\x1b \x7f\n\b\x7f"},
      {"M-SPC M-RET ^XTAB", "\x1b \x1b\r\x18\t"},
      {"FNA FND FNP FNW", "\x1b[A\x1b[D\x1b[P\x1b[W"},
      {"FN5 FN1 FN^C FN^3", "\x1b[5~\x1b[1~\x1b[1;5C\x1b[3;5~"},
      {"M-FNA", "\x1b\x1b[A"},
      {"\"two words\" \"a\\\"b\\\\\" \"\\e[A\\x01\\n\\r\\t\"", "two wordsa\"b\\\x1b[A\x01\n\r\t"},
      {"a # a comment ^X\nb", "ab"},
      {"< > ^ M- FN #", "<>^M-FN"},
  };
  for (const auto& c : cases) EXPECT_EQ(qvtest::key_bytes(c.script), c.bytes) << c.script;
}

TEST(KeyScript, WordsThatAreNoKeyNameAreRefused) {
  // ^XFNB is printed so but reads as FN^X: the reader takes FN before ^X.
  for (const char* bad : {"^Xfoo", "FNord", "M-xy", "^1", "M-^XA", "^XFNB", "\"open", "\"\\q\"", "\"\\x4\"", "FNi", "FNc", "FN?"}) {
    EXPECT_THROW(qvtest::key_bytes(bad), std::invalid_argument) << bad;
  }
}

TEST(KeyScript, TheDecoderReadsBackTheKeyNamed) {
  // Every key name, through the bytes, back into the key code getcmd makes.
  const char* names[] = {"^X^F", "M-F", "M-^V", "^XK", "FNA", "FN5", "FNW", "FN^C", "FN^3", "FNz", "M-FNB", "M-<", "^@", "^_", "M- ", "^X^M"};
  for (const char* name : names) {
    qvtest::start_editor();
    std::string word = name;
    if (word == "M- ") word = "M-SPC";
    qvtest::type(qvtest::key_bytes(word));
    const int code = qv::getcmd();
    char shown[9];
    qv::cmdstr(code, shown);
    EXPECT_STREQ(shown, name);
    EXPECT_EQ(code, qv::stock(name)) << name;
  }
}

}  // namespace
