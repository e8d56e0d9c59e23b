// Questions on the message line against the terminal: resized while a question
// stands, the redraw for the new size brings the question and the typed answer
// back, and what is typed afterwards lands on the message line, not in the
// text; a function key pressed in a reply neither ends it nor types its escape
// sequence.
#include "e2e/harness.h"

#include <gtest/gtest.h>

#include <string>

namespace {

e2e::Options options() { return e2e::no_home(); }

std::string file_with(const std::string& text) {
  std::string dir = e2e::make_temp_dir();
  e2e::write_file(dir + "/t.txt", text);
  return dir;
}

TEST(PromptResizeE2E, QuestionAndAnswerSurviveAResize) {
  struct Case {
    const char* keys;     // opens the prompt and types part of an answer
    const char* shown;    // the message line before the resize
    const char* more;     // typed after the resize
    const char* after;    // the message line then
  } cases[] = {
      {"^Sab", "Search ()<Enter>: ab", "c", "Search ()<Enter>: abc"},
      {"M-xfor", ": for", "w", ": forw"},
      {"^X^Fno", "Find file: no", "t", "Find file: not"},
  };
  for (const auto& c : cases) {
    e2e::Options o = options();
    o.cwd = file_with("first line\nsecond line\n");
    e2e::Session s(o);
    s.start({"t.txt"});
    ASSERT_TRUE(s.wait_row(0, "first line")) << s.dump();
    s.keys(c.keys);
    ASSERT_TRUE(s.wait_row(23, c.shown)) << s.dump();
    s.settle();
    s.resize(20, 70);
    ASSERT_TRUE(s.wait_row(19, c.shown)) << c.keys << "\n" << s.dump();
    s.keys(c.more);
    ASSERT_TRUE(s.wait_row(19, c.after)) << c.keys << "\n" << s.dump();
    s.settle();
    EXPECT_EQ(s.row(0), "first line") << c.keys << "\n" << s.dump();
    e2e::remove_tree(o.cwd);
  }
}

TEST(PromptResizeE2E, AFunctionKeyInAReplyIsIgnored) {
  e2e::Options o = options();
  o.cwd = file_with("one foo two foo\n");
  e2e::Session s(o);
  s.start({"t.txt"});
  ASSERT_TRUE(s.wait_row(0, "one foo two foo")) << s.dump();
  // The search prompt ends with ESC, which starts every arrow key's sequence.
  s.keys("^Sfo<DOWN><RIGHT>o");
  ASSERT_TRUE(s.wait_row(23, "Search ()<Enter>: foo")) << s.dump();
  s.keys("<ESC>");
  s.settle();
  EXPECT_EQ(s.cursor(), (std::pair<int, int>{0, 7})) << s.dump();
  EXPECT_EQ(s.row(0), "one foo two foo") << s.dump();
  // Elsewhere ESC is an answer character, and a sequence would be three.
  s.keys("M-xwrite-message<RET>");
  ASSERT_TRUE(s.wait_text("Message to write: ")) << s.dump();
  s.keys("a<UP>b<RET>");
  ASSERT_TRUE(s.wait_row(23, "ab")) << s.dump();
  // In a command name ESC completes; the key's sequence must not.
  s.keys("M-xwrite-mess<DOWN>");
  s.settle();
  s.keys("age<RET>");
  ASSERT_TRUE(s.wait_text("Message to write: ")) << s.dump();
  s.keys("hi<RET>");
  ASSERT_TRUE(s.wait_row(23, "hi")) << s.dump();
  e2e::remove_tree(o.cwd);
}

}  // namespace
