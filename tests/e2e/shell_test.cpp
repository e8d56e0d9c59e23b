// Shell commands in the real editor where keys and screen checks are not
// enough: the "(End)" pause that must go on while other keys come (a check
// over time), and suspending under a job-control shell. (The other shell,
// pipe and filter sessions are cases under cases/.)
#include "e2e/harness.h"

#include <signal.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// A session in its own directory with its own TMPDIR.
struct ShellFixture : ::testing::Test {
  void SetUp() override {
    dir = e2e::make_temp_dir();
    tmp = e2e::make_temp_dir("qvtmp");
  }
  void TearDown() override {
    e2e::remove_tree(dir);
    e2e::remove_tree(tmp);
  }
  e2e::Options options() {
    e2e::Options o = e2e::home_in(dir);
    o.env.push_back({"TMPDIR", tmp});
    o.env.push_back({"SHELL", "/bin/sh"});
    return o;
  }
  bool ready(e2e::Session& s) { return s.wait_text("Quarvel 4.0.15: "); }
  std::string dir, tmp;
};

TEST_F(ShellFixture, ShellCommandShowsOutputAndWaitsForSpaceOrReturn) {
  for (const char* ender : {" ", "<RET>"}) {
    e2e::Session s(options());
    s.start();
    ASSERT_TRUE(ready(s)) << s.dump();
    s.keys("^X!");
    ASSERT_TRUE(s.wait_text("!")) << s.dump();
    s.keys("echo hi-there<RET>");
    ASSERT_TRUE(s.wait_text("(End)")) << s.dump();
    EXPECT_GE(s.find("hi-there").first, 0) << s.dump();
    // Other keys are read and dropped; the pause goes on.
    s.keys("xq");
    EXPECT_FALSE(s.wait_text("Quarvel 4.0.15: ", 300)) << s.dump();
    s.keys(ender);
    ASSERT_TRUE(ready(s)) << s.dump();
    EXPECT_EQ(s.find("hi-there").first, -1) << s.dump();  // the screen was redrawn
    EXPECT_EQ(s.row(0), "");                              // x and q were not typed into the text
    s.keys("^X^C");
    EXPECT_EQ(s.wait_exit(), 0);
  }
}

TEST_F(ShellFixture, SuspendStopsAndContinueRepaints) {
  // Job control needs a shell that runs the editor as a job of its own (a
  // stop signal to an orphaned process group would be discarded).
  e2e::Options o = options();
  o.program = "/bin/bash";
  e2e::Session s(o);
  s.start({"-c", "set -m; \"$0\"; echo; echo stopped-now; read x; fg", QV_BINARY});
  ASSERT_TRUE(ready(s)) << s.dump();
  s.keys("abc");
  ASSERT_TRUE(s.wait_row(0, "abc"));
  s.keys("^XD");
  ASSERT_TRUE(s.wait_text("stopped-now")) << s.dump();
  s.keys("<RET>");  // the shell continues the editor in the foreground
  ASSERT_TRUE(s.wait_for([&] { return s.row(0) == "abc" && s.find("stopped-now").first == -1; }))
      << s.dump();
  ASSERT_TRUE(ready(s)) << s.dump();
  s.keys("d");
  ASSERT_TRUE(s.wait_row(0, "abcd")) << s.dump();
}

// Without a shell that would resume it (the editor leads its own session, as
// under `tmux new 'quarvel f'` or `ssh -t host quarvel f`), suspending would
// leave the terminal cooked under an editor that never resumes: it refuses.
TEST_F(ShellFixture, SuspendWithoutJobControlIsRefused) {
  e2e::Session s(options());
  s.start({});
  ASSERT_TRUE(ready(s)) << s.dump();
  s.keys("abc");
  ASSERT_TRUE(s.wait_row(0, "abc"));
  s.keys("^XD");
  ASSERT_TRUE(s.wait_text("(Cannot suspend: no job control)")) << s.dump();
  s.keys("d");
  ASSERT_TRUE(s.wait_row(0, "abcd")) << s.dump();  // still raw: d went in as text
}

}  // namespace
