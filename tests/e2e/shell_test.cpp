// Shell commands, pipes and filters in the real editor: the terminal handed to
// the child and taken back, the "(End)" pause, the "command" buffer, filtering
// the buffer, private work files, suspending, and restricted mode.
#include "e2e/harness.h"

#include <dirent.h>
#include <signal.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
  std::vector<std::string> tmp_files() {
    std::vector<std::string> v;
    if (DIR* d = opendir(tmp.c_str())) {
      while (dirent* e = readdir(d))
        if (e->d_name[0] != '.') v.push_back(e->d_name);
      closedir(d);
    }
    return v;
  }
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

TEST_F(ShellFixture, InteractiveShellWithAnEmptyShellVariableRunsSh) {
  e2e::Options o = options();
  for (auto& [k, v] : o.env)
    if (k == "SHELL") v = "";
  o.env.push_back({"PS1", "qv-sh$ "});
  e2e::Session s(o);
  s.start();
  ASSERT_TRUE(ready(s)) << s.dump();
  s.keys("abc^XC");
  ASSERT_TRUE(s.wait_text("qv-sh$ ")) << s.dump();
  s.keys("echo $((6*7)) >answer; exit<RET>");
  ASSERT_TRUE(s.wait_for([&] { return e2e::read_file(dir + "/answer") == "42\n"; })) << s.dump();
  // Back after the pause, with the whole screen redrawn.
  ASSERT_TRUE(s.wait_row(0, "abc", 8000)) << s.dump();
  ASSERT_TRUE(ready(s)) << s.dump();
  EXPECT_EQ(s.find("qv-sh$").first, -1) << s.dump();
}

TEST_F(ShellFixture, ShellCommandFromACommandLineDoesNotWait) {
  e2e::Session s(options());
  s.start();
  ASSERT_TRUE(ready(s)) << s.dump();
  s.keys("M-xexecute-command-line<RET>");
  ASSERT_TRUE(s.wait_text(": ")) << s.dump();
  s.keys("shell-command \"echo made >made.txt\"<RET>");
  ASSERT_TRUE(s.wait_for([&] { return e2e::file_exists(dir + "/made.txt"); })) << s.dump();
  ASSERT_TRUE(ready(s)) << s.dump();
  s.settle();
  EXPECT_EQ(s.find("(End)").first, -1) << s.dump();
  s.keys("z");  // goes straight into the text
  ASSERT_TRUE(s.wait_row(0, "z")) << s.dump();
}

TEST_F(ShellFixture, ExecuteProgramAlwaysWaits) {
  e2e::Session s(options());
  s.start();
  ASSERT_TRUE(ready(s)) << s.dump();
  s.keys("^X$");
  ASSERT_TRUE(s.wait_text("!")) << s.dump();
  s.keys("echo ran<RET>");
  ASSERT_TRUE(s.wait_text("(End)")) << s.dump();
  EXPECT_GE(s.find("ran").first, 0);
  s.keys("<RET>");
  ASSERT_TRUE(ready(s)) << s.dump();
}

TEST_F(ShellFixture, TheScreenTakenBackLaterIsRedrawn) {
  // execute-program leaves the terminal's own screen; the next file write
  // takes the editor's screen back, which the terminal shows empty.
  e2e::write_file(dir + "/t.txt", "first\nsecond\n");
  e2e::Session s(options());
  s.start({"t.txt"});
  ASSERT_TRUE(s.wait_row(0, "first")) << s.dump();
  s.keys("^X$");
  ASSERT_TRUE(s.wait_text("!")) << s.dump();
  s.keys("echo ran<RET>");
  ASSERT_TRUE(s.wait_text("(End)")) << s.dump();
  s.keys("<RET>");
  ASSERT_TRUE(s.wait_row(1, "second")) << s.dump();
  s.keys("x^X^S");
  ASSERT_TRUE(s.wait_text("-- Quarvel 4.0.15: t.txt")) << s.dump();  // saved
  s.settle();
  EXPECT_EQ(s.row(0), "xfirst") << s.dump();
  EXPECT_EQ(s.row(1), "second") << s.dump();
}

TEST_F(ShellFixture, PipeCommandShowsOutputInAViewBufferAndLeavesNoWorkFile) {
  e2e::write_file(dir + "/command", "the user's own file\n");
  e2e::Session s(options());
  s.start();
  ASSERT_TRUE(ready(s)) << s.dump();
  struct Run {
    const char* cmd;
    const char* first_row;
  } runs[] = {{"printf 'x\\n'", "x"}, {"printf 'a\\nb\\n'", "a"}};  // twice: still one buffer
  for (const auto& r : runs) {
    s.step("^X@");
    ASSERT_TRUE(s.wait_text("@")) << s.dump();
    s.type(r.cmd);
    s.keys("<RET>");
    ASSERT_TRUE(s.wait_row(0, r.first_row)) << s.dump();
    ASSERT_TRUE(s.wait_text("Quarvel 4.0.15: command (View)")) << s.dump();
  }
  s.settle();
  // The window onto "command" shows the two lines of the second run only,
  // and there is one such window, next to the one onto "main".
  auto [row, col] = s.find("Quarvel 4.0.15: command (View)");
  EXPECT_EQ(s.row(1), "b");
  for (int r = 2; r < row; ++r) EXPECT_EQ(s.row(r), "") << r << "\n" << s.dump();
  int command_lines = 0, main_lines = 0;
  for (const auto& line : s.screen()) {
    command_lines += line.find("Quarvel 4.0.15: command") != std::string::npos;
    main_lines += line.find("Quarvel 4.0.15: main") != std::string::npos;
  }
  EXPECT_EQ(command_lines, 1) << s.dump();
  EXPECT_EQ(main_lines, 1) << s.dump();
  EXPECT_EQ(e2e::read_file(dir + "/command"), "the user's own file\n");
  EXPECT_TRUE(tmp_files().empty());
}

TEST_F(ShellFixture, FilterBufferReplacesTextKeepsFileNameAndMarksChanged) {
  e2e::write_file(dir + "/notes.txt", "hello\nworld\n");
  e2e::Session s(options());
  s.start({"notes.txt"});
  ASSERT_TRUE(s.wait_row(0, "hello")) << s.dump();
  s.keys("^X#");
  ASSERT_TRUE(s.wait_text("#")) << s.dump();
  s.keys("tr a-z A-Z<RET>");
  ASSERT_TRUE(s.wait_row(0, "HELLO")) << s.dump();
  EXPECT_EQ(s.row(1), "WORLD");
  ASSERT_TRUE(s.wait_text("-* Quarvel 4.0.15: notes.txt")) << s.dump();
  EXPECT_TRUE(tmp_files().empty());
  s.keys("^X^S");  // saved to the file it came from
  ASSERT_TRUE(s.wait_for([&] { return e2e::read_file(dir + "/notes.txt") == "HELLO\nWORLD\n"; }))
      << s.dump();
}

TEST_F(ShellFixture, FilterThatCannotRunLeavesTheBuffer) {
  e2e::write_file(dir + "/notes.txt", "keep me\n");
  e2e::Session s(options());
  s.start({"notes.txt"});
  ASSERT_TRUE(s.wait_row(0, "keep me")) << s.dump();
  s.keys("^X#");
  ASSERT_TRUE(s.wait_text("#")) << s.dump();
  s.keys("qv-no-such-command-here<RET>");
  ASSERT_TRUE(s.wait_row(0, "keep me")) << s.dump();
  ASSERT_TRUE(s.wait_row(23, "(Execution failed)")) << s.dump();
  s.settle();
  EXPECT_EQ(s.row(23), "(Execution failed)");  // still shown once the editor waits
  EXPECT_TRUE(tmp_files().empty());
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

TEST_F(ShellFixture, RestrictedModeRefusesAllButSuspend) {
  e2e::Session s(options());
  s.start({"-r"});
  ASSERT_TRUE(ready(s)) << s.dump();
  for (const char* k : {"^X!", "^X$", "^X@", "^X#", "^XC"}) {
    s.keys("^L");
    s.keys(k);
    ASSERT_TRUE(s.wait_text("(That command is RESTRICTED)")) << k << "\n" << s.dump();
    s.keys("^L");
    ASSERT_TRUE(s.wait_for([&] { return s.find("RESTRICTED").first == -1; })) << s.dump();
  }
}

}  // namespace
