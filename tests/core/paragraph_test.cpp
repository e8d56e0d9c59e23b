#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/core.h"
#include "edit/edit.h"
#include "support/editor.h"

namespace qv {
namespace {

using namespace qvtest;

struct Pos { int line; int offset; };

const std::vector<std::string> kText = {
    "Alpha one",   // 1
    "two three",   // 2
    "",            // 3
    "Beta four",   // 4
    "  indented",  // 5
    "five six",    // 6
    "",            // 7
    "",            // 8
    "Gamma end.",  // 9
};

TEST(ParagraphTest, Motions) {
  struct Case { command_function cmd; int n; int just; Pos from; Pos to; };
  const Case cases[] = {
      {gotoeop, 1, 0, {1, 0}, {2, 9}},    // to the end of the paragraph's last line
      {gotoeop, 1, 0, {4, 2}, {4, 9}},    // an indented line ends it
      {gotoeop, 1, 1, {4, 2}, {6, 8}},    // unless justflag is 1
      {gotoeop, 2, 0, {1, 0}, {4, 9}},
      {gotoeop, 1, 0, {9, 2}, {9, 10}},   // the last paragraph: end of its line
      {gotoeop, 1, 0, {7, 0}, {9, 10}},
      {gotobop, 1, 0, {2, 4}, {1, 1}},    // first line of the buffer: its second letter
      {gotobop, 1, 0, {6, 3}, {5, 2}},    // the indented line starts it
      {gotobop, 1, 1, {6, 3}, {4, 0}},    // after an empty line: the first letter
      {gotobop, 1, 0, {9, 5}, {9, 0}},
      {gotobop, 2, 0, {6, 3}, {4, 0}},
      {gotobop, -1, 0, {1, 0}, {2, 9}},   // negative: the other way
      {gotoeop, -1, 0, {9, 5}, {9, 0}},
      {gotobop, 0, 0, {2, 4}, {2, 4}},
  };
  for (const Case& c : cases) {
    text_buffer(kText);
    justflag = c.just;
    put_dot(c.from.line, c.from.offset);
    curwp->flags = 0;
    EXPECT_EQ(c.cmd(FALSE, c.n), TRUE);
    EXPECT_EQ(dot_line_no(), c.to.line) << c.from.line << ':' << c.from.offset << " n " << c.n;
    EXPECT_EQ(curwp->dot_offset, c.to.offset) << c.from.line << ':' << c.from.offset << " n " << c.n;
    EXPECT_TRUE(curwp->flags & REDRAW_MOVE);
  }
  justflag = 0;
}

TEST(ParagraphTest, EmptyAndBlankBuffers) {
  for (const std::vector<std::string>& lines :
       {std::vector<std::string>{}, std::vector<std::string>{"", "  ", ""}}) {
    for (command_function cmd : {gotobop, gotoeop}) {
      text_buffer(lines);
      EXPECT_EQ(cmd(FALSE, 1), TRUE);
      EXPECT_TRUE(lists_intact());
    }
  }
}

}  // namespace
}  // namespace qv
