#include <gtest/gtest.h>

#include "edit/edit.h"
#include "support/editor.h"

namespace qv {
namespace {

using qvtest::put_dot;
using qvtest::text_buffer;

TEST(GetccolTest, CountsTabsControlsAndHighBytes) {
  struct Case { const char* text; int offset; int mask; int nonblank; int want; };
  const Case cases[] = {
      {"abc", 0, 7, FALSE, 0},
      {"abc", 3, 7, FALSE, 3},
      {"\t\x01x", 2, 7, FALSE, 10},       // tab to 8, control character two columns
      {"\t\x01x", 3, 7, FALSE, 11},
      {"ab\tc", 3, 7, FALSE, 8},
      {"ab\tc", 3, 3, FALSE, 4},          // tab stops every 4 columns
      {"\x7f", 1, 7, FALSE, 2},           // DEL is a control character
      {"\xe4\xff", 2, 7, FALSE, 2},       // upper-half bytes take one column
      {"  \tab", 5, 7, TRUE, 8},          // first non-blank before dot
      {"  \t  ", 5, 7, TRUE, 10},         // none before dot: the dot's column
      {"  ab", 1, 7, TRUE, 1},
  };
  for (const Case& c : cases) {
    text_buffer({c.text});
    tabmask = c.mask;
    put_dot(1, c.offset);
    EXPECT_EQ(getccol(c.nonblank), c.want) << '"' << c.text << "\" offset " << c.offset;
  }
}

TEST(GetccolTest, EndOfBufferIsColumnZero) {
  text_buffer({"abc"});
  put_dot(2, 0);
  EXPECT_EQ(getccol(FALSE), 0);
}

TEST(SetccolTest, MovesDotToTheColumn) {
  struct Case { const char* text; int column; int status; int offset; };
  const Case cases[] = {
      {"abcdef", 3, TRUE, 3},
      {"abcdef", 0, TRUE, 0},
      {"abcdef", 6, TRUE, 6},             // exactly the end of the line
      {"abc", 5, FALSE, 3},               // line too short: end of line
      {"\tabc", 5, TRUE, 1},              // inside a tab's span: after the tab
      {"\tabc", 8, TRUE, 1},
      {"\tabc", 9, TRUE, 2},
      {"\x01x", 1, TRUE, 1},              // inside a control character's two columns
      {"", 1, FALSE, 0},
      {"", 0, TRUE, 0},
  };
  for (const Case& c : cases) {
    text_buffer({c.text});
    put_dot(1, 2 < llength(curwp->dot_line) ? 2 : 0);
    EXPECT_EQ(setccol(c.column), c.status) << '"' << c.text << "\" column " << c.column;
    EXPECT_EQ(curwp->dot_offset, c.offset) << '"' << c.text << "\" column " << c.column;
  }
}

TEST(GetclineTest, NumbersLinesFromOne) {
  text_buffer({"a", "b", "c"});
  const int want[] = {1, 2, 3, 4};  // the end of the buffer is one past the last line
  for (int n = 1; n <= 4; ++n) {
    put_dot(n, 0);
    EXPECT_EQ(getcline(), want[n - 1]);
  }
}

TEST(GetclineTest, EmptyBufferGivesOne) {
  text_buffer({});
  EXPECT_EQ(curwp->dot_line, curbp->header);
  EXPECT_EQ(getcline(), 1);
}

}  // namespace
}  // namespace qv
