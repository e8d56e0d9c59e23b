// Help, describe-key and apropos on the real editor.
#include <gtest/gtest.h>

#include <string>

#include "e2e/harness.h"

namespace {

// A session whose HOME and working directory are fresh directories and whose
// PATH leads to no help file.
struct Dirs {
  std::string home = e2e::make_temp_dir("qvhome");
  std::string cwd = e2e::make_temp_dir("qvcwd");
  ~Dirs() {
    e2e::remove_tree(home);
    e2e::remove_tree(cwd);
  }
  e2e::Options options() const {
    e2e::Options o;
    o.cwd = cwd;
    o.env = {{"HOME", home}, {"PATH", cwd + "/nothing"}};
    return o;
  }
};

TEST(HelpE2E, HelpFileShownReadOnlyInASecondWindow) {
  Dirs d;
  e2e::write_file(d.cwd + "/ovrex.hlp", "Quarvel help for tests\nsecond help line\n");
  e2e::Session s(d.options());
  s.start();
  ASSERT_TRUE(s.wait_text("Quarvel 4.0.15"));
  s.keys("M-?");
  ASSERT_TRUE(s.wait_text("Quarvel help for tests")) << s.dump();
  ASSERT_TRUE(s.wait_text("(View)")) << s.dump();
  s.keys("x");
  ASSERT_TRUE(s.wait_row(23, "(Key illegal in VIEW mode)")) << s.dump();
  // The help buffer is invisible: leaving does not ask about it.
  s.keys("^X^C");
  EXPECT_EQ(s.wait_exit(), 0);
}

TEST(HelpE2E, DescribeKeyAndApropos) {
  Dirs d;
  e2e::Session s(d.options());
  s.start();
  ASSERT_TRUE(s.wait_text("Quarvel 4.0.15"));
  s.keys("^X?^X^F");
  ASSERT_TRUE(s.wait_row(23, ": describe-key ^X^F find-file")) << s.dump();
  s.keys("M-Aword<RET>");
  ASSERT_TRUE(s.wait_text("*Binding list*")) << s.dump();
  ASSERT_TRUE(s.wait_text("case-word-capitalize        M-C")) << s.dump();
  EXPECT_TRUE(s.wait_text("wrap-word                   M-FNW")) << s.dump();
  s.keys("^X^C");
  EXPECT_EQ(s.wait_exit(), 0);
}

}  // namespace
