/*
 * Runs gotoline without an argument, so that it prompts for the line, and checks the status and
 * the dot after good, bad and missing replies.
 */
#include <gtest/gtest.h>

#include "app/app.h"
#include "core/core.h"
#include "support/editor.h"
#include "support/memterm.h"

namespace qv {
namespace {

using namespace qvtest;

TEST(GotoLinePromptTest, ReplyGivesTheLine) {
  // Digits are read up to the first other character, so "3x" means 3. "12" goes past the three
  // lines and stops at 4, just after the last one.
  struct Case { const char* reply; int status; int line; };
  const Case cases[] = {
      {"2", TRUE, 2}, {"3x", TRUE, 3}, {"12", TRUE, 4},
      {"abc", FALSE, 1}, {"0", FALSE, 1}, {"-2", FALSE, 1},
  };
  for (const Case& c : cases) {
    text_buffer({"a", "b", "c"});
    lastflag = thisflag = 0;
    type(std::string(c.reply) + "\r");
    EXPECT_EQ(gotoline(FALSE, 1), c.status) << c.reply;
    EXPECT_EQ(dot_line_no(), c.line) << c.reply;
  }
}

TEST(GotoLinePromptTest, UnansweredPromptIsAborted) {
  text_buffer({"a", "b"});
  put_dot(2, 1);
  int status = 0;
  EXPECT_EQ(prompt_of(gotoline, &status), "Line to GOTO:");
  EXPECT_EQ(status, STATUS_ABORT);
  EXPECT_EQ(message(), "(Aborted)");
  press("RET");
  EXPECT_EQ(gotoline(FALSE, 1), FALSE);  // empty reply
  EXPECT_EQ(message(), "(Aborted)");
  EXPECT_EQ(dot_line_no(), 2);
  EXPECT_EQ(curwp->dot_offset, 1);
}

}  // namespace
}  // namespace qv
