// How characters and lines come out in the virtual screen.
#include <gtest/gtest.h>

#include "screen_fixture.h"

using namespace qvtest;

namespace {

std::string put_row(const std::string& text, int start_col = 0) {
  qv::vtmove(0, start_col);
  for (unsigned char c : text) qv::vtputc(c);
  qv::vteeol();
  return vrow(0);
}

}  // namespace

TEST(VtPutc, CharacterForms) {
  open_screen();
  struct Case {
    std::string in, shown;
  } cases[] = {
      {"\tx", "        x"},             // a tab at column 0 takes eight columns
      {"ab\tx", "ab      x"},
      {"\x01\x1b", "^A^["},            // control characters take two columns
      {"\x7f", "^?"},                  // DEL
      {"\xe9\xff", "\xe9\xff"},        // 128..255 stored unchanged, one column each
      {"1234567\tx", "1234567 x"},     // a tab always puts at least one space
  };
  for (const Case& c : cases) EXPECT_EQ(put_row(c.in), padded(c.shown)) << c.in;
}

TEST(VtPutc, RowEdgeShowsDollar) {
  open_screen();
  std::string exact(80, 'a');
  EXPECT_EQ(put_row(exact), exact);  // exactly cols characters show whole
  std::string longer = exact + "b";
  EXPECT_EQ(put_row(longer), std::string(79, 'a') + "$");
  EXPECT_EQ(put_row(std::string(79, 'a') + "\x01"), std::string(79, 'a') + "$");
}

TEST(VtPutc, NegativeColumnsAreCountedNotStored) {
  open_screen();
  qv::vtmove(0, -3);
  for (char c : std::string("abcdef")) qv::vtputc(c);
  qv::vteeol();
  EXPECT_EQ(vrow(0), padded("def"));
}

TEST(VtPutc, TabStopsFollowTaboff) {
  open_screen();
  qv::taboff = 5;  // line column = screen column + 5
  qv::vtmove(0, 0);
  qv::vtputc('\t');
  qv::vtputc('x');
  qv::vteeol();
  qv::taboff = 0;
  EXPECT_EQ(vrow(0), padded("   x"));
}

TEST(VtInit, ImagesHoldAtLeastTheTerminal) {
  install_memterm(150, 200);
  qv::term.max_rows = 127;  // what a driver reports
  qv::term.max_cols = 127;
  qv::vtinit();
  EXPECT_GE(qv::term.max_rows, 150);
  EXPECT_GE(qv::term.max_cols, 200);
  qv::vscreen[149]->text[199] = 'z';  // the last cell exists
  EXPECT_TRUE(qv::vtgrow(300, 250));
  EXPECT_EQ(qv::term.max_rows, 300);
  EXPECT_EQ(qv::term.max_cols, 250);
  EXPECT_EQ(qv::vscreen[149]->text[199], 'z');  // growing keeps the contents
  EXPECT_EQ(qv::pscreen[299]->text[249], ' ');
}

TEST(VtInit, SmallTerminalStillGets127) {
  install_memterm(10, 20);
  qv::vtinit();
  EXPECT_EQ(qv::term.max_rows, 127);
  EXPECT_EQ(qv::term.max_cols, 127);
  EXPECT_EQ(qv::term.last_row, 9);
  EXPECT_EQ(qv::term.cols, 20);
}

TEST(VtTidy, ErasesMessageAndClosesTheTerminal) {
  open_screen();
  qv::mlwrite("bye");
  qv::movecursor(5, 5);
  trace.clear();
  mem.opened = true;
  qv::vttidy();
  EXPECT_EQ(trace, "<m23,0><e>");
  EXPECT_EQ(screen_row(23), padded(""));
  EXPECT_FALSE(mem.opened);
  EXPECT_FALSE(qv::mpresf);
}
