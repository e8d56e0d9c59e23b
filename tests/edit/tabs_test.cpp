/*
 * Covers tab insertion and the three commands that convert whole lines: detab, entab and trim. The
 * line commands work from dot's line, take a count of lines and leave dot at the start of the line
 * after the last one converted. Widths are display columns, not characters, and depend on the
 * globals tabsize, for inserted tabs, and tabmask, for the stops detab expands to.
 */
#include <gtest/gtest.h>

#include "edit/edit.h"
#include "support/editor.h"

namespace qv {
namespace {

using namespace qvtest;

TEST(TabTest, ArgumentSetsTheSoftTabSize) {
  text_buffer({"abcdef"});
  put_dot(1, 6);
  // With an argument, tab only stores the size and inserts nothing; the calls without an argument
  // do the inserting.
  EXPECT_EQ(tab(TRUE, 4), TRUE);
  EXPECT_EQ(tabsize, 4);
  EXPECT_EQ(buffer_text(), "abcdef\n");
  EXPECT_EQ(tab(FALSE, 1), TRUE);  // column 6: two spaces to column 8
  EXPECT_EQ(buffer_text(), "abcdef  \n");
  EXPECT_EQ(tab(FALSE, 1), TRUE);  // at a stop: a whole step
  EXPECT_EQ(buffer_text(), "abcdef      \n");
  EXPECT_EQ(tab(TRUE, 0), TRUE);   // back to real tabs
  EXPECT_EQ(tabsize, 0);
  EXPECT_EQ(tab(FALSE, 1), TRUE);
  EXPECT_EQ(buffer_text(), "abcdef      \t\n");
}

TEST(TabTest, NegativeArgumentFails) {
  text_buffer({"ab"});
  EXPECT_EQ(tab(TRUE, -1), FALSE);
  EXPECT_EQ(tabsize, 0);
  EXPECT_EQ(buffer_text(), "ab\n");
}

TEST(TabTest, SoftTabsCountDisplayColumns) {
  text_buffer({"\tx"});
  put_dot(1, 2);  // column 9
  tabsize = 4;
  // The real tab ends at column 8 and x at 9, so three spaces reach the next multiple of 4, column
  // 12. Counting characters instead would start from 2 and give two spaces.
  EXPECT_EQ(tab(FALSE, 1), TRUE);
  EXPECT_EQ(buffer_text(), "\tx   \n");
}

TEST(DetabTest, ExpandsTabsToTheSameColumns) {
  // A stop is a column whose bits under mask are all zero: 7 puts stops 8 columns apart and 3 puts
  // them 4 apart. With mask 3 the tab after "a" runs from column 1 to 4 and becomes three spaces.
  struct Case { const char* text; int mask; const char* want; };
  const Case cases[] = {
      {"a\tb", 7, "a       b"},
      {"\t\tx", 7, "                x"},
      {"abcdefg\tx", 7, "abcdefg x"},
      {"a\tb", 3, "a   b"},
      {"no tabs", 7, "no tabs"},
      {"\x01\tz", 7, "\x01      z"},  // ^A shows in two columns
  };
  for (const Case& c : cases) {
    text_buffer({c.text, "next"});
    tabmask = c.mask;
    EXPECT_EQ(detab(FALSE, 1), TRUE);
    EXPECT_EQ(buffer_text(), std::string(c.want) + "\nnext\n");
    EXPECT_EQ(dot_line_no(), 2) << "dot at the start of the next line";
    EXPECT_EQ(curwp->dot_offset, 0);
    EXPECT_TRUE(lists_intact());
  }
  // tabmask is global, so the last case's value would otherwise carry over into later tests, whose
  // expected texts assume stops 8 columns apart.
  tabmask = 7;
}

TEST(DetabTest, CountsLinesBothWays) {
  text_buffer({"\t1", "\t2", "\t3", "\t4"});
  put_dot(2, 1);
  // Cleared first so that the check below sees only what detab itself leaves in the flags.
  thisflag = 0;
  EXPECT_EQ(detab(TRUE, 2), TRUE);
  EXPECT_EQ(buffer_text(), "\t1\n        2\n        3\n\t4\n");
  EXPECT_EQ(dot_line_no(), 4);
  EXPECT_FALSE(thisflag & CMD_VERTICAL);
  EXPECT_EQ(detab(TRUE, -9), TRUE);  // upwards, past the first line
  EXPECT_EQ(buffer_text(), "        1\n        2\n        3\n        4\n");
  EXPECT_EQ(dot_line_no(), 1);
  EXPECT_EQ(curwp->dot_offset, 0);
}

TEST(DetabTest, ZeroCountOnlyGoesToTheLineStart) {
  text_buffer({"a\tb"});
  put_dot(1, 2);
  EXPECT_EQ(detab(TRUE, 0), TRUE);
  EXPECT_EQ(buffer_text(), "a\tb\n");
  EXPECT_EQ(curwp->dot_offset, 0);
}

TEST(EntabTest, CompressesRunsOfSpacesThatReachATabStop) {
  // A run of two or more spaces that ends exactly on a stop becomes one tab, and a new run begins
  // there. Ten leading spaces give a tab for columns 0 to 7 and keep the last two.
  struct Case { const char* text; const char* want; };
  const Case cases[] = {
      {"        x", "\tx"},
      {"          x", "\t  x"},
      {"abcdefg  x", "abcdefg  x"},   // one space before the stop stays: the run reaches past
      {"abcdefg x", "abcdefg x"},     // a single space at a stop stays a space
      {"abcdef  x", "abcdef\tx"},
      {"x       ", "x       "},       // spaces that end the line stay
      {"ab  \tx", "ab  \tx"},         // a tab ends the run; nothing outside it goes
      {"abcdef  \tx", "abcdef\t\tx"}, // the run before the tab reached the stop
      {"a \t      y", "a \t      y"},
      {"\x01      x", "\x01\tx"},     // ^A takes two columns
      {"", ""},
  };
  for (const Case& c : cases) {
    text_buffer({c.text, "next"});
    EXPECT_EQ(entab(FALSE, 1), TRUE) << c.text;
    EXPECT_EQ(buffer_text(), std::string(c.want) + "\nnext\n") << '"' << c.text << '"';
    EXPECT_EQ(dot_line_no(), 2);
    EXPECT_EQ(curwp->dot_offset, 0);
    EXPECT_TRUE(lists_intact());
  }
}

TEST(EntabTest, DetabThenEntabGivesBackTheLine) {
  // The round trip holds because each tab here spans at least two columns; a tab one column wide
  // would become a single space, which entab keeps.
  const char* lines[] = {"\tint x;", "\t\tif (a) b;", "ab\tcd\tef"};
  for (const char* l : lines) {
    text_buffer({l});
    detab(FALSE, 1);
    // detab has moved dot to the following line, so it must go back before entab can work on the
    // same text.
    put_dot(1, 0);
    entab(FALSE, 1);
    EXPECT_EQ(buffer_text(), std::string(l) + "\n");
  }
}

TEST(TrimTest, DropsTrailingBlanksAfterDot) {
  // offset is where dot stands, and trim removes nothing before it: with dot at 5 in the seven
  // characters of "abc    ", only the last two go.
  struct Case { const char* text; int offset; const char* want; };
  const Case cases[] = {
      {"abc \t  ", 0, "abc"},
      {"abc    ", 5, "abc  "},   // dot in the trailing blanks: only those after it go
      {"abc", 0, "abc"},
      {"   ", 0, ""},
      {"a b  c", 0, "a b  c"},
  };
  for (const Case& c : cases) {
    text_buffer({c.text, "next"});
    put_dot(1, c.offset);
    EXPECT_EQ(trim(FALSE, 1), TRUE);
    EXPECT_EQ(buffer_text(), std::string(c.want) + "\nnext\n") << '"' << c.text << '"';
    EXPECT_EQ(dot_line_no(), 2);
    EXPECT_TRUE(lists_intact());
  }
}

TEST(TrimTest, KeepsOtherWindowsWithinTheLine) {
  text_buffer({"abc    ", "x"});
  // Builds a second window on the same buffer by hand. window_count has to be raised to match, as
  // the window list now holds two windows for it.
  window* other = new window(*curwp);
  curwp->next = other;
  curbp->window_count = 2;
  other->next = nullptr;
  other->dot_line = line_no(1);
  // This window's dot and mark lie beyond the three characters that remain, so trim has to pull
  // both back to offset 3.
  other->dot_offset = 6;
  other->mark_line = line_no(1);
  other->mark_offset = 7;
  put_mark(1, 5);
  EXPECT_EQ(trim(FALSE, 1), TRUE);
  EXPECT_EQ(buffer_text(), "abc\nx\n");
  EXPECT_EQ(other->dot_offset, 3);
  EXPECT_EQ(other->mark_offset, 3);
  EXPECT_EQ(wheadp->mark_offset, 3);
  EXPECT_TRUE(lists_intact());
}

TEST(TrimTest, SeveralLines) {
  text_buffer({"a  ", "b\t", "c "});
  // The count exceeds the three lines; trim stops at the end of the buffer and still reports
  // success.
  EXPECT_EQ(trim(TRUE, 5), TRUE);
  EXPECT_EQ(buffer_text(), "a\nb\nc\n");
  EXPECT_TRUE(curbp->flags & BUF_CHANGED);
}

TEST(LineConversionTest, RefusedInViewMode) {
  for (command_function cmd : {detab, entab, trim}) {
    text_buffer({"\ta  ", "        b"});
    put_dot(1, 1);
    curbp->modes |= MODE_VIEW;
    EXPECT_EQ(cmd(FALSE, 1), FALSE);
    EXPECT_EQ(message(), "(Key illegal in VIEW mode)");
    EXPECT_EQ(buffer_text(), "\ta  \n        b\n");
    EXPECT_EQ(dot_line_no(), 1);
    EXPECT_EQ(curwp->dot_offset, 1);
  }
}

}  // namespace
}  // namespace qv
