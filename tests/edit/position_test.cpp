/*
 * Checks the report that showcpos leaves in message() for a buffer and dot set by text_buffer and
 * put_dot, and the value that setfillcol stores in the global fillcol. Each newline counts as one
 * character, and the line total includes the end-of-buffer line after the text.
 */
#include <gtest/gtest.h>

#include "edit/edit.h"
#include "support/editor.h"

namespace qv {
namespace {

using namespace qvtest;

TEST(ShowcposTest, ReportsLineColumnAndCharacter) {
  struct Case { int line; int offset; const char* want; };
  const Case cases[] = {
      {1, 0, "Line 1/3 Col 0/2 Char 0/6 (0%) char = 0x61"},
      {1, 2, "Line 1/3 Col 2/2 Char 2/6 (33%) char = 0xA"},
      {2, 1, "Line 2/3 Col 1/2 Char 4/6 (66%) char = 0x64"},
      {3, 0, "Line 3/3 Col 0/0 Char 6/6 (100%) char = 0x0"},
  };
  for (const Case& c : cases) {
    text_buffer({"ab", "cd"});
    put_dot(c.line, c.offset);
    EXPECT_EQ(showcpos(FALSE, 1), TRUE);
    EXPECT_EQ(message(), c.want);
  }
}

TEST(ShowcposTest, ColumnsCountTabs) {
  // The tab fills columns 0 to 7, x takes column 8 and the control character two more, giving a
  // width of 11, while the character total is 4 with the newline.
  text_buffer({"\tx\x01"});
  put_dot(1, 1);
  EXPECT_EQ(showcpos(FALSE, 1), TRUE);
  EXPECT_EQ(message(), "Line 1/2 Col 8/11 Char 1/4 (25%) char = 0x78");
}

TEST(ShowcposTest, EmptyBuffer) {
  text_buffer({});
  EXPECT_EQ(showcpos(FALSE, 1), TRUE);
  EXPECT_EQ(message(), "Line 1/1 Col 0/0 Char 0/0 (0%) char = 0x0");
}

TEST(ShowcposTest, DotAndTextStay) {
  text_buffer({"abc"});
  put_dot(1, 1);
  showcpos(FALSE, 1);
  EXPECT_EQ(curwp->dot_offset, 1);
  EXPECT_EQ(buffer_text(), "abc\n");
}

TEST(SetfillcolTest, TakesTheCountWithOrWithoutAnArgument) {
  text_buffer({});
  EXPECT_EQ(setfillcol(TRUE, 60), TRUE);
  EXPECT_EQ(fillcol, 60);
  EXPECT_EQ(message(), "(Fill column is 60)");
  EXPECT_EQ(setfillcol(FALSE, 1), TRUE);
  EXPECT_EQ(fillcol, 1);
  EXPECT_EQ(message(), "(Fill column is 1)");
}

}  // namespace
}  // namespace qv
