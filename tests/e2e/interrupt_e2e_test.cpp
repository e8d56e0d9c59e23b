// ^G typed while long work runs stops it between two of its steps, and the
// editor goes on with the keys typed meanwhile. (How soon it stops is
// measured, not asserted: it looks for the key every few milliseconds.)
#include <gtest/gtest.h>
#include <unistd.h>

#include "e2e/harness.h"

namespace {

constexpr int MSG = 23;  // the message line of a 24-row screen

class InterruptE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = e2e::make_temp_dir("qvintr");
    e2e::write_file(path("loop.cmd"), "set %n 0\n!while TRUE\n  set %n &add %n 1\n!endwhile\n");
  }
  void TearDown() override { e2e::remove_tree(dir); }
  std::string path(const std::string& name) const { return dir + "/" + name; }
  e2e::Options opts() const { return e2e::home_in(dir); }
  std::string dir;
};

// The work has begun when the editor has not answered for a while.
void let_it_run(e2e::Session& s) { s.settle(300); }

TEST_F(InterruptE2E, AnEndlessWhileStopsAndTheTypedKeysGoOn) {
  e2e::Session s(opts());
  s.start();
  ASSERT_TRUE(s.wait_text("Quarvel")) << s.dump();
  s.keys("M-Xexecute-file<RET>loop.cmd<RET>");
  let_it_run(s);
  const size_t before = s.mark();
  // Typed ahead of the abort key, "ab" is inserted once the loop has stopped
  // (and the first key of it clears the message).
  s.keys("ab^G");
  ASSERT_TRUE(s.wait_row(0, "ab")) << s.dump();
  EXPECT_NE(s.since(before).find("(Aborted)"), std::string::npos);
  s.keys("^U0^X^C");
  EXPECT_EQ(s.wait_exit(), 0);
}

TEST_F(InterruptE2E, AnEndlessStartupFileStopsAndTheEditorComesUp) {
  e2e::Session s(opts());
  s.start({"@loop.cmd"});
  let_it_run(s);
  s.keys("^G");
  ASSERT_TRUE(s.wait_text("Quarvel")) << s.dump();
  s.keys("z");
  ASSERT_TRUE(s.wait_row(0, "z")) << s.dump();
  s.keys("^X^C");
  ASSERT_TRUE(s.wait_row(MSG, "Modified buffers exist. Leave anyway (y/n)?")) << s.dump();
  s.keys("y");
  EXPECT_EQ(s.wait_exit(), 0);
}

TEST_F(InterruptE2E, HugeCountsStop) {
  const char* starts[] = {
      "^U2000000000M-Xinsert-string<RET>abc<ESC>",  // a count of two thousand million
      "^X(x^X)^U^U^U^U^U^U^U^U^U^U^U^U^XE",          // a keyboard macro played 4^12 times
  };
  for (const char* keys : starts) {
    SCOPED_TRACE(keys);
    e2e::Session s(opts());
    s.start();
    ASSERT_TRUE(s.wait_text("Quarvel")) << s.dump();
    s.keys(keys);
    let_it_run(s);
    s.keys("^G");
    ASSERT_TRUE(s.wait_row(MSG, "(Aborted)")) << s.dump();
    s.keys("^U1^X^C");
    EXPECT_EQ(s.wait_exit(), 1);
  }
}

}  // namespace
