/*
 * Checks how writemsg takes a line of input to the message line and how clrmes empties that line.
 * Replies are queued as typed keys before the command runs, and the result is read back with
 * message(). Two tests turn the global discmd off around the call and on again before reading.
 */
#include <gtest/gtest.h>

#include "display/display.h"
#include "edit/edit.h"
#include "support/editor.h"
#include "support/memterm.h"

namespace qv {
namespace {

using namespace qvtest;

TEST(WritemsgTest, ShowsTheTextAsTyped) {
  struct Case { const char* typed; const char* shown; };
  // Per cent signs must come out as typed; read as format directives, "%d" would need an argument
  // and "%%" would shrink to one sign.
  const Case cases[] = {
      {"hello there", "hello there"},
      {"100%", "100%"},
      {"%d %s %%", "%d %s %%"},
  };
  for (const Case& c : cases) {
    text_buffer({});
    type(std::string(c.typed) + "\r");
    EXPECT_EQ(writemsg(FALSE, 1), TRUE);
    EXPECT_EQ(message(), c.shown);
  }
}

TEST(WritemsgTest, LongestReplyOfPercentSignsFits) {
  text_buffer({});
  type(std::string(127, '%') + "\r");
  EXPECT_EQ(writemsg(FALSE, 1), TRUE);
  // Doubled, every one shows as itself, as far as the 80 columns reach.
  EXPECT_GE(message().size(), 79u);
  EXPECT_EQ(message().find_first_not_of('%'), std::string::npos);
}

TEST(WritemsgTest, ShowsEvenWithMessagesOff) {
  text_buffer({});
  press("shown RET");
  discmd = FALSE;
  EXPECT_EQ(writemsg(FALSE, 1), TRUE);
  discmd = TRUE;
  EXPECT_EQ(message(), "shown");
}

TEST(WritemsgTest, AbortedOrEmptyPromptIsReturned) {
  text_buffer({});
  int status = 0;
  EXPECT_EQ(prompt_of(writemsg, &status), "Message to write:");
  EXPECT_EQ(status, STATUS_ABORT);
  press("abc ^G");
  EXPECT_EQ(writemsg(FALSE, 1), STATUS_ABORT);
  // An empty reply gives FALSE, which callers can tell from the STATUS_ABORT of ^G.
  press("RET");
  EXPECT_EQ(writemsg(FALSE, 1), FALSE);
}

TEST(ClrmesTest, ClearsEvenWithMessagesOff) {
  text_buffer({});
  mlwrite("something");
  // Fatal on failure, since finding an empty line later proves nothing unless text was there
  // first.
  ASSERT_EQ(message(), "something");
  discmd = FALSE;
  EXPECT_EQ(clrmes(FALSE, 1), TRUE);
  discmd = TRUE;
  EXPECT_EQ(message(), "");
}

}  // namespace
}  // namespace qv
