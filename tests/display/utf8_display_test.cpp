// UTF-8 text on the screen images: glyphs of their width, "<hh>" for what the
// terminal must never get raw, the "$" edges in columns, and what updateline
// sends for a changed row.
#include <gtest/gtest.h>

#include "screen_fixture.h"
#include "edit/edit.h"
#include "support/utf8.h"

using namespace qvtest;

namespace {

// A row of an image as the user sees it: a glyph by its bytes, the right half
// of a wide character by nothing, "|" after each wide character's glyph so
// that widths show in the expectations.
std::string cells(const qv::video* vp, int cols = 80) {
  std::string out;
  for (int c = 0; c < cols; ++c) {
    const char t = vp->text[c];
    if (t == qv::CELL_GLYPH) {
      out += vp->glyph[c];
    } else if (t == qv::CELL_RIGHT) {
      out += "|";
    } else {
      out += t;
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string put_text(const std::string& text, int start_col = 0) {
  qv::vtmove(0, start_col);
  qv::vtputtext(text.data(), static_cast<int>(text.size()));
  qv::vteeol();
  return cells(qv::vscreen[0]);
}

class Utf8Display : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(utf8_on());
    open_screen();
  }
};

TEST_F(Utf8Display, CharacterForms) {
  struct Case { std::string in, shown; } cases[] = {
      {"\xe6\x97\xa5\xe6\x9c\xac", "\xe6\x97\xa5|\xe6\x9c\xac|"},     // wide: two columns each
      {"e\xcc\x81x", "e\xcc\x81x"},                                    // a mark joins its letter
      {"\xcc\x81x", " \xcc\x81x"},                                     // a lone mark stands on a space
      {"\xf0\x9f\x98\x80.", "\xf0\x9f\x98\x80|."},
      {"a\xff\x80" "b", "a<ff><80>b"},
      {"\xc0\xaf\xed\xa0\x80", "<c0><af><ed><a0><80>"},                // overlong, surrogate
      {"safe \x9b" "2J", "safe <9b>2J"},
      {"\xc2\x9b", "<c2><9b>"},                                        // C1 control as a code point
      {"\t\xc3\xa9\x01", "        \xc3\xa9^A"},
  };
  for (const Case& c : cases) EXPECT_EQ(put_text(c.in), c.shown) << c.in;
}

TEST_F(Utf8Display, AWideCharacterThatDoesNotFitEndsTheRow) {
  const std::string w = "\xe6\x97\xa5";
  // 78 columns of text, then a wide character: it fills columns 78 and 79.
  EXPECT_EQ(put_text(std::string(78, 'a') + w), std::string(78, 'a') + w + "|");
  // From column 79 it cannot fit: "$" in the last column, nothing split.
  EXPECT_EQ(put_text(std::string(79, 'a') + w), std::string(79, 'a') + "$");
  EXPECT_EQ(put_text(std::string(79, 'a') + w + "b"), std::string(79, 'a') + "$");
  // Left of the screen a wide character that reaches column 0 leaves a blank.
  EXPECT_EQ(put_text(w + "b", -1), " b");
}

TEST_F(Utf8Display, OverwritingHalfAWideCharacterBlanksTheOtherHalf) {
  put_text("\xe6\x97\xa5\xe6\x97\xa5");
  qv::vtmove(0, 1);  // onto the right half of the first
  qv::vtputc('x');
  EXPECT_EQ(cells(qv::vscreen[0]), " x\xe6\x97\xa5|");
  qv::vtmove(0, 2);  // onto the left half of the second
  qv::vtputc('y');
  EXPECT_EQ(cells(qv::vscreen[0]), " xy");
}

TEST_F(Utf8Display, CursorColumnAndShiftCountColumns) {
  // Forty wide characters: 80 columns. Dot on the 39th is at column 76.
  std::string text;
  for (int i = 0; i < 40; ++i) text += "\xe6\x97\xa5";
  screen_with({text, "x"});
  put_dot(1, 38 * 3);
  qv::curwp->flags = qv::REDRAW_MOVE;
  qv::update(qv::FALSE);
  EXPECT_EQ(qv::curcol, 76);
  EXPECT_EQ(qv::lbound, 0);
  put_dot(1, 40 * 3);  // at the end, column 80: the line shifts
  qv::curwp->flags = qv::REDRAW_MOVE;
  qv::update(qv::FALSE);
  EXPECT_EQ(qv::curcol, 80);
  EXPECT_EQ(qv::lbound, 73);  // r = (80 - 80) % 64 + 8 = 8, lbound = 80 - 8 + 1
  // Column 73 is the right half of the 37th character: a blank after the "$".
  std::string want = "$";
  for (int i = 0; i < 3; ++i) want += "\xe6\x97\xa5|";
  EXPECT_EQ(cells(qv::vscreen[0]), want);
  EXPECT_EQ(qv::ttcol, 7);
}

TEST_F(Utf8Display, UpdatelineSendsGlyphsWholeAndOnlyWhatChanged) {
  screen_with({"ab\xe6\x97\xa5" "cd"});
  EXPECT_EQ(cells(qv::pscreen[0]), "ab\xe6\x97\xa5|cd");
  trace.clear();
  put_dot(1, 2);
  EXPECT_EQ(qv::forwdel(qv::FALSE, 1), qv::TRUE);
  EXPECT_EQ(buffer_text(), "abcd\n");
  qv::update(qv::FALSE);
  EXPECT_EQ(cells(qv::vscreen[0]), "abcd");
  // From the character's column on: "cd" and blanks over the old "cd"; then the
  // mode line's changed mark.
  EXPECT_EQ(trace, "<m0,2><r0>cd  <r0><m22,1><r1>*<r0><m0,2>");
  put_dot(1, 2);
  trace.clear();
  EXPECT_EQ(qv::linsert(1, 0xC3), qv::TRUE);
  EXPECT_EQ(qv::linsert(1, 0xA9), qv::TRUE);
  qv::update(qv::FALSE);
  EXPECT_EQ(trace, "<r0>\xc3\xa9" "cd<r0><m0,3>");  // the cursor stood there already
}

TEST(ByteModeDisplay, C1BytesShowAsHexAndNothingElseChanges) {
  qv::utf8mode = qv::FALSE;
  open_screen();
  EXPECT_EQ(put_text("safe \x9b" "2J \x80\x9f\xa0\xe9\xff"), "safe <9b>2J <80><9f>\xa0\xe9\xff");
  screen_with({"a\x9b" "b"});
  put_dot(1, 2);
  qv::curwp->flags = qv::REDRAW_MOVE;
  qv::update(qv::FALSE);
  EXPECT_EQ(qv::curcol, 5);
  EXPECT_EQ(trace.find('\x9b'), std::string::npos);
}

}  // namespace
