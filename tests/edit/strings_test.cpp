/*
 * Runs istring and ovstring on one-line buffers and compares the resulting text and status. Both
 * commands prompt for their string, so type() queues the reply, ended by META, before the command
 * is called.
 */
#include <gtest/gtest.h>

#include "display/display.h"
#include "edit/edit.h"
#include "support/editor.h"
#include "support/memterm.h"

namespace qv {
namespace {

using namespace qvtest;

constexpr char META = 0x1b;  // the key that ends the reply

TEST(IstringTest, InsertsTheStringCountTimes) {
  struct Case { int f; int n; const char* want; };
  const Case cases[] = {
      {FALSE, 7, "axyb"},     // no argument: once
      {TRUE, 3, "axyxyxyb"},
      {TRUE, -2, "axyxyb"},   // a negative count counts too
      {TRUE, 0, "ab"},
  };
  for (const Case& c : cases) {
    text_buffer({"ab"});
    put_dot(1, 1);
    type(std::string("xy") + META);
    EXPECT_EQ(istring(c.f, c.n), TRUE) << c.n;
    EXPECT_EQ(buffer_text(), std::string(c.want) + "\n") << c.n;
  }
}

TEST(IstringTest, NewlinesInTheReplyBreakTheLine) {
  text_buffer({"ab"});
  put_dot(1, 1);
  type(std::string("1\r2") + META);  // Enter does not end this prompt
  EXPECT_EQ(istring(FALSE, 1), TRUE);
  EXPECT_EQ(buffer_text(), "a1\n2b\n");
  EXPECT_TRUE(lists_intact());
}

TEST(OvstringTest, OverwritesTheString) {
  text_buffer({"abcdef"});
  put_dot(1, 1);
  type(std::string("XY") + META);
  EXPECT_EQ(ovstring(TRUE, 2), TRUE);
  // Two copies of XY cover b, c, d and e, so the length stays the same and dot ends after the
  // fourth overwritten character, at offset 5.
  EXPECT_EQ(buffer_text(), "aXYXYf\n");
  EXPECT_EQ(curwp->dot_offset, 5);
}

TEST(StringCommandTest, PromptsAndFailures) {
  const struct { command_function cmd; const char* prompt; } cases[] = {
      {istring, "String to insert<META>:"},
      {ovstring, "String to overwrite<META>:"},
  };
  for (const auto& c : cases) {
    text_buffer({"ab"});
    int status = 0;
    // prompt_of returns the prompt text and stores the command's status, here an abort that must
    // leave the buffer as it was.
    EXPECT_EQ(prompt_of(c.cmd, &status), c.prompt);
    EXPECT_EQ(status, STATUS_ABORT);
    EXPECT_EQ(buffer_text(), "ab\n");
    type(std::string(1, META));
    EXPECT_EQ(c.cmd(FALSE, 1), FALSE);  // empty reply
    type(std::string("q") + META);
    // The mode is set only now because the prompt and empty-reply checks above need an editable
    // buffer.
    curbp->modes |= MODE_VIEW;
    EXPECT_EQ(c.cmd(FALSE, 1), FALSE);
    EXPECT_EQ(message(), "(Key illegal in VIEW mode)");
    EXPECT_EQ(buffer_text(), "ab\n");
  }
}

}  // namespace
}  // namespace qv
