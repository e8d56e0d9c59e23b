// UTF-8 text outside the buffer: replies typed at a prompt, the macro
// functions that count characters, $curchar, names cut where a character
// ends, and typed characters inserted whole.
#include <gtest/gtest.h>

#include "core/chars.h"
#include "display/screen_fixture.h"
#include "edit/edit.h"
#include "files/files.h"
#include "input/input.h"
#include "macro/eval.h"
#include "macro/macro.h"
#include "support/utf8.h"

using namespace qvtest;

namespace {

class Utf8Reply : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(utf8_on());
    start_editor();
  }
};

std::string reply(const std::string& keys, int nbuf = 80) {
  type(keys + "\r");
  char buf[256] = {};
  EXPECT_EQ(qv::getstring("Name: ", buf, nbuf, qv::KC_CONTROL | 'J'), qv::TRUE);
  return buf;
}

TEST_F(Utf8Reply, RepliesTakeWholeCharactersAndBackspaceRemovesOne) {
  EXPECT_EQ(reply("a\xe6\x97\xa5\xc3\xa9"), "a\xe6\x97\xa5\xc3\xa9");
  EXPECT_EQ(reply("a\xe6\x97\xa5\xc3\xa9\x7f\x7f" "b"), "ab");
  EXPECT_EQ(reply("e\xcc\x81\x7fx"), "x");  // a letter and its mark go together
  // No room for all three bytes: the character is left out, not cut.
  EXPECT_EQ(reply("ab\xe6\x97\xa5", 4), "ab");
}

TEST_F(Utf8Reply, TheEchoShowsCharactersAtTheirWidth) {
  type("\xe6\x97\xa5\xff\r");
  char buf[32] = {};
  qv::getstring("Q: ", buf, sizeof buf, qv::KC_CONTROL | 'J');
  // "Q: " then the wide character (two columns) and <ff> (four).
  EXPECT_EQ(qv::ttcol, 0);  // the reply ended and the line was erased
  type("\xe6\x97\xa5\xff");
  int col = -1;
  static int* at = &col;
  static int (*keyboard)() = nullptr;
  keyboard = qv::term.read_char;
  qv::term.read_char = [] {
    if (mem.keys.empty()) {
      *at = qv::ttcol;
      return 0x07;
    }
    return keyboard();
  };
  qv::getstring("Q: ", buf, sizeof buf, qv::KC_CONTROL | 'J');
  EXPECT_EQ(col, 3 + 2 + 4);
}

TEST_F(Utf8Reply, MacroFunctionsCountCharacters) {
  struct Case { const char* expr; std::string want; } cases[] = {
      {"&len \"a\xe6\x97\xa5\xc3\xa9\"", "3"},
      {"&lef \"a\xe6\x97\xa5\xc3\xa9\" 2", "a\xe6\x97\xa5"},
      {"&rig \"a\xe6\x97\xa5\xc3\xa9\" 2", "\xe6\x97\xa5\xc3\xa9"},
      {"&mid \"a\xe6\x97\xa5\xc3\xa9z\" 2 2", "\xe6\x97\xa5\xc3\xa9"},
      {"&sin \"a\xe6\x97\xa5\xc3\xa9z\" \"\xc3\xa9\"", "3"},
      {"&sin \"a\xe6\x97\xa5\xc3\xa9z\" \"\xc3\x89Z\"", "3"},   // folded as search folds
      {"&sin \"\xc3\xa9\" \"\xa9\"", "0"},                      // not inside a character
      {"&len \"\xff\xfe\"", "2"},                               // invalid bytes count one each
  };
  for (const Case& c : cases) EXPECT_EQ(eval(c.expr), c.want) << c.expr;
}

TEST_F(Utf8Reply, CurcharReadsAndSetsCodePoints) {
  set_text("\xe6\x97\xa5x\n");
  EXPECT_EQ(eval("$curchar"), "26085");  // U+65E5
  ASSERT_EQ(qv::docmd("set $curchar 233"), qv::TRUE);  // é
  EXPECT_EQ(buffer_text(), "\xc3\xa9x\n");
  EXPECT_EQ(qv::curwp->dot_offset, 0);
  EXPECT_EQ(eval("$curchar"), "233");
  EXPECT_EQ(qv::docmd("set $curchar 55296"), qv::FALSE);  // a surrogate has no UTF-8 form
  EXPECT_EQ(buffer_text(), "\xc3\xa9x\n");
}

TEST_F(Utf8Reply, NamesAreCutWhereACharacterEnds) {
  // Fourteen ASCII letters and a two-byte letter do not fit in fifteen bytes.
  qv::buffer* bp = qv::bfind("abcdefghijklmn\xc3\xa9", qv::TRUE, 0);
  ASSERT_NE(bp, nullptr);
  EXPECT_STREQ(bp->name, "abcdefghijklmn");
  char bname[qv::BUF_NAME_LEN];
  qv::makename(bname, "/tmp/\xe6\x97\xa5\xe6\x97\xa5\xe6\x97\xa5\xe6\x97\xa5\xe6\x97\xa5\xe6\x97\xa5.txt");
  EXPECT_STREQ(bname, "\xe6\x97\xa5\xe6\x97\xa5\xe6\x97\xa5\xe6\x97\xa5\xe6\x97\xa5");
}

TEST_F(Utf8Reply, TypedCharactersGoInWholeWithACount) {
  set_text("\n");
  run_keys("\x15" "3\xe2\x82\xac");  // ^U 3 € : the bytes 0x82 and 0xAC are part of it
  run_keys("\x11\xc3\x9f");          // quote-character, then ß (0xC3 0x9F)
  EXPECT_EQ(buffer_text(), "\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xc3\x9f\n");
}

}  // namespace
