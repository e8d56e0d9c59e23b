/*
 * Checks getfence, which moves dot from a bracket to its partner, forward from an opener and
 * backward from a closer, across lines if needed. Successful cases compare the new position and
 * the redraw flag; failing ones expect one beep and an unmoved dot.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edit/edit.h"
#include "support/editor.h"
#include "support/memterm.h"

namespace qv {
namespace {

using namespace qvtest;

// Lines count from 1 and offsets from 0, as put_dot takes them.
struct Pos { int line; int offset; };

TEST(GetfenceTest, FindsThePartner) {
  struct Case { std::vector<std::string> lines; Pos from; Pos to; };
  // From offset 0 of "(a(b)c)" the inner pair at 2 and 4 has to be passed over, so the partner is
  // at 6, not 4.
  const Case cases[] = {
      {{"(a(b)c)"}, {1, 0}, {1, 6}},
      {{"(a(b)c)"}, {1, 2}, {1, 4}},
      {{"x(a(b)c)"}, {1, 7}, {1, 1}},
      {{"x[a]"}, {1, 3}, {1, 1}},
      {{"int f()", "{", "  [x];", "}"}, {2, 0}, {4, 0}},
      {{"int f()", "{", "  [x];", "}"}, {4, 0}, {2, 0}},
      {{"int f()", "{", "  [x];", "}"}, {3, 2}, {3, 4}},
  };
  for (const Case& c : cases) {
    text_buffer(c.lines);
    put_dot(c.from.line, c.from.offset);
    // Cleared so that REDRAW_MOVE must come from this call.
    curwp->flags = 0;
    EXPECT_EQ(getfence(FALSE, 1), TRUE) << c.lines[0] << ' ' << c.from.offset;
    EXPECT_EQ(dot_line_no(), c.to.line) << c.lines[0] << ' ' << c.from.offset;
    EXPECT_EQ(curwp->dot_offset, c.to.offset) << c.lines[0] << ' ' << c.from.offset;
    EXPECT_TRUE(curwp->flags & REDRAW_MOVE);
  }
}

TEST(GetfenceTest, FailuresBeepAndLeaveDot) {
  struct Case { std::vector<std::string> lines; Pos from; };
  const Case cases[] = {
      {{"abc"}, {1, 1}},         // not a fence
      {{"a(b"}, {1, 3}},         // the line end is no fence
      {{"((x)"}, {1, 0}},        // no partner
      {{"x("}, {1, 1}},          // a fence ending the last line
      {{"(a)"}, {1, 2}},         // the first character of the buffer is never examined
      {{"a", "b)"}, {2, 1}},
      {{")"}, {1, 0}},
  };
  for (const Case& c : cases) {
    text_buffer(c.lines);
    put_dot(c.from.line, c.from.offset);
    // The beep count runs on from case to case, so the check is for one more than before the call.
    int beeps = mem.beeps;
    EXPECT_EQ(getfence(FALSE, 1), FALSE) << c.lines[0];
    EXPECT_EQ(mem.beeps, beeps + 1) << c.lines[0];
    EXPECT_EQ(dot_line_no(), c.from.line);
    EXPECT_EQ(curwp->dot_offset, c.from.offset);
  }
}

TEST(GetfenceTest, EmptyBufferBeeps) {
  // With no lines, dot stands at the end of the buffer and has no character to match.
  text_buffer({});
  int beeps = mem.beeps;
  EXPECT_EQ(getfence(FALSE, 1), FALSE);
  EXPECT_EQ(mem.beeps, beeps + 1);
}

}  // namespace
}  // namespace qv
