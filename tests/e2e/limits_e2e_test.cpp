// Large files, long paths, the questions asked before a file on disk is
// overwritten, the reasons given when a file cannot be read, and the end of
// the options, end to end with the real binary on a pty.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "e2e/harness.h"

namespace {

constexpr int MSG = 23;  // the message line of a 24-row screen

// Redraws (^L empties the message line) and waits until that is seen, so that
// the next message cannot be confused with the last one.
bool cleared(e2e::Session& s) {
  s.keys("^L");
  return s.wait_row(MSG, "");
}

class LimitsE2E : public ::testing::Test {
 protected:
  void SetUp() override { dir = e2e::make_temp_dir("qvlimits"); }
  void TearDown() override { e2e::remove_tree(dir); }
  std::string path(const std::string& name) const { return dir + "/" + name; }
  // The session runs in dir, with dir as its home (startup file ".ovrexrc").
  e2e::Options opts() const { return e2e::home_in(dir); }
  std::string dir;
};

TEST_F(LimitsE2E, AFileOfThreeHundredThousandLinesIsWholeToTheLastLine) {
  std::string big;
  for (int i = 1; i <= 300000; ++i) big += "line " + std::to_string(i) + (i == 300000 ? " needle" : "") + "\n";
  e2e::write_file(path("big.txt"), big);
  e2e::Session s(opts());
  s.start({"big.txt"});
  ASSERT_TRUE(s.wait_row(0, "line 1", 20000)) << s.dump();
  ASSERT_TRUE(s.wait_text("(Read 300000 lines)")) << s.dump();
  EXPECT_EQ(s.dump().find("Truncated"), std::string::npos) << s.dump();
  s.keys("M->^P^X=");
  ASSERT_TRUE(s.wait_for([&] { return s.row(MSG).rfind("Line 300000/300001 ", 0) == 0; })) << s.dump();
  s.keys("M-<LT>^Sneedle<ESC>^X=");
  ASSERT_TRUE(s.wait_for([&] { return s.row(MSG).rfind("Line 300000/300001 Col 18/18", 0) == 0; }))
      << s.dump();
  // A change undone by hand: the save writes every line back as it was.
  s.keys("x^H^X^S");
  ASSERT_TRUE(s.wait_row(MSG, "(Wrote 300000 lines)", 20000)) << s.dump();
  EXPECT_EQ(e2e::read_file(path("big.txt")), big);
  s.keys("^X^C");
  EXPECT_EQ(s.wait_exit(), 0);
}

TEST_F(LimitsE2E, APathOfThreeHundredCharactersOpensSavesAndLocks) {
  std::string sub = dir;
  while (sub.size() + 61 < 290) {
    sub += "/" + std::string(60, 'd');
    ASSERT_EQ(::mkdir(sub.c_str(), 0755), 0);
  }
  const std::string file = sub + "/" + std::string(300 - sub.size() - 1, 'f');
  ASSERT_EQ(file.size(), 300u);
  e2e::write_file(file, "far away\n");
  e2e::Session s(opts());
  s.start();
  ASSERT_TRUE(s.wait_text("Quarvel")) << s.dump();
  s.keys("^X^F");
  s.type(file);
  s.keys("<RET>");
  ASSERT_TRUE(s.wait_row(0, "far away")) << s.dump();
  EXPECT_TRUE(e2e::file_exists(file + ".lock~"));
  s.keys("x^X^S");
  ASSERT_TRUE(s.wait_row(MSG, "(Wrote 1 line)")) << s.dump();
  EXPECT_EQ(e2e::read_file(file), "xfar away\n");
  s.keys("^X^C");
  EXPECT_EQ(s.wait_exit(), 0);
  EXPECT_FALSE(e2e::file_exists(file + ".lock~"));
}

TEST_F(LimitsE2E, WriteFileAsksBeforeReplacingAnotherFile) {
  e2e::write_file(path("a.txt"), "mine\n");
  e2e::write_file(path("other.txt"), "theirs\n");
  e2e::Session s(opts());
  s.start({"a.txt"});
  ASSERT_TRUE(s.wait_row(0, "mine")) << s.dump();
  s.keys("x^X^Wother.txt<RET>");
  ASSERT_TRUE(s.wait_row(MSG, "File exists, overwrite (y/n)?")) << s.dump();
  s.keys("n");
  ASSERT_TRUE(s.wait_row(MSG, "(Aborted)")) << s.dump();
  EXPECT_EQ(e2e::read_file(path("other.txt")), "theirs\n");
  // Still changed: the mode line keeps its "*" once the screen has caught up.
  EXPECT_TRUE(s.wait_for([&] { return s.row(22).rfind("-* ", 0) == 0; })) << s.row(22);
  s.keys("^X^Wother.txt<RET>");
  ASSERT_TRUE(s.wait_row(MSG, "File exists, overwrite (y/n)?")) << s.dump();
  s.keys("y");
  ASSERT_TRUE(s.wait_row(MSG, "(Wrote 1 line)")) << s.dump();
  EXPECT_EQ(e2e::read_file(path("other.txt")), "xmine\n");
  // Its own file again: nothing has changed it, so nothing is asked.
  ASSERT_TRUE(cleared(s)) << s.dump();
  s.keys("y^X^Wother.txt<RET>");
  ASSERT_TRUE(s.wait_row(MSG, "(Wrote 1 line)")) << s.dump();
  EXPECT_EQ(e2e::read_file(path("other.txt")), "xymine\n");
  s.keys("^X^C");
  EXPECT_EQ(s.wait_exit(), 0);
}

TEST_F(LimitsE2E, SaveAsksWhenAnotherProgramChangedTheFile) {
  e2e::write_file(path("f.txt"), "read\n");
  e2e::Session s(opts());
  s.start({"f.txt"});
  ASSERT_TRUE(s.wait_row(0, "read")) << s.dump();
  s.keys("x");
  ASSERT_TRUE(s.wait_row(0, "xread")) << s.dump();
  e2e::write_file(path("f.txt"), "changed elsewhere\n");
  for (const char* keys : {"^X^S", "^X^Wf.txt<RET>"}) {
    SCOPED_TRACE(keys);
    ASSERT_TRUE(cleared(s)) << s.dump();
    s.keys(keys);
    ASSERT_TRUE(s.wait_row(MSG, "File changed on disk, overwrite (y/n)?")) << s.dump();
    s.keys("n");
    ASSERT_TRUE(s.wait_row(MSG, "(Aborted)")) << s.dump();
    EXPECT_EQ(e2e::read_file(path("f.txt")), "changed elsewhere\n");
  }
  s.keys("^X^S");
  ASSERT_TRUE(s.wait_row(MSG, "File changed on disk, overwrite (y/n)?")) << s.dump();
  s.keys("y");
  ASSERT_TRUE(s.wait_row(MSG, "(Wrote 1 line)")) << s.dump();
  EXPECT_EQ(e2e::read_file(path("f.txt")), "xread\n");
  // Once written, the file is the buffer's again.
  ASSERT_TRUE(cleared(s)) << s.dump();
  s.keys("z^X^S");
  ASSERT_TRUE(s.wait_row(MSG, "(Wrote 1 line)")) << s.dump();
  EXPECT_EQ(e2e::read_file(path("f.txt")), "xzread\n");
  s.keys("^X^C");
  EXPECT_EQ(s.wait_exit(), 0);
}

// An unreadable file says why, is marked truncated, and write-file to it asks
// the truncated-file question. Run as a user who may write the file but not
// read it.
TEST_F(LimitsE2E, AnUnreadableFileSaysWhyAndWritingItBackAsks) {
  ::chmod(dir.c_str(), 0777);
  const std::string fn = path("secret.txt");
  e2e::write_file(fn, "hidden\n");
  ::chmod(fn.c_str(), 0200);
  e2e::Options o = opts();
  std::vector<std::string> args{"secret.txt"};
  if (geteuid() == 0) {
    ASSERT_EQ(::chown(fn.c_str(), 65534, 65534), 0);
    o.program = "/usr/bin/setpriv";
    args = {"--reuid=65534", "--regid=65534", "--clear-groups", QV_BINARY, "secret.txt"};
  }
  e2e::Session s(o);
  s.start(args);
  ASSERT_TRUE(s.wait_text("(Cannot read file: Permission denied)")) << s.dump();
  ASSERT_TRUE(s.wait_text("(Truncated)")) << s.dump();
  s.keys("x^X^Wsecret.txt<RET>");
  ASSERT_TRUE(s.wait_row(MSG, "Truncated file ... write it out (y/n)?")) << s.dump();
  s.keys("n");
  ASSERT_TRUE(s.wait_row(MSG, "(Aborted)")) << s.dump();
  s.keys("^U1^X^C");
  EXPECT_EQ(s.wait_exit(), 1);
  ::chmod(fn.c_str(), 0644);
  EXPECT_EQ(e2e::read_file(fn), "hidden\n");
}

// The same commands in a startup file ask nothing: a startup file never waits.
TEST_F(LimitsE2E, AStartupFileOverwritesWithoutAsking) {
  e2e::write_file(path("a.txt"), "a\n");
  e2e::write_file(path("other.txt"), "theirs\n");
  e2e::write_file(path(".ovrexrc"),
                  "find-file a.txt\n"
                  "insert-string \"1\"\n"
                  "write-file other.txt\n"
                  "insert-string \"2\"\n"
                  "shell-command \"echo elsewhere >other.txt\"\n"
                  "save-file\n"
                  "insert-string \"3\"\n"
                  "shell-command \"echo elsewhere >other.txt\"\n"
                  "write-file other.txt\n");
  ::chmod(path(".ovrexrc").c_str(), 0600);
  e2e::Session s(opts());
  s.start();
  ASSERT_TRUE(s.wait_row(0, "123a")) << s.dump();
  s.settle();
  EXPECT_EQ(s.dump().find("(y/n)"), std::string::npos) << s.dump();
  EXPECT_EQ(e2e::read_file(path("other.txt")), "123a\n");
  s.keys("^X^C");
  EXPECT_EQ(s.wait_exit(), 0);
}

TEST_F(LimitsE2E, DoubleDashEndsTheOptions) {
  e2e::write_file(path("-x.txt"), "dash\n");
  e2e::write_file(path("+3"), "plus\n");
  e2e::Session s(opts());
  s.start({"--", "-x.txt", "+3"});
  ASSERT_TRUE(s.wait_row(0, "dash")) << s.dump();
  ASSERT_TRUE(s.wait_text("-x.txt")) << s.dump();
  s.keys("^X^B");
  ASSERT_TRUE(s.wait_text("+3")) << s.dump();
  s.keys("^X^C");
  EXPECT_EQ(s.wait_exit(), 0);
}

TEST_F(LimitsE2E, HelpTellsTheTruthAboutTheOptions) {
  e2e::Session s(opts());
  s.start({"--help"});
  ASSERT_TRUE(s.wait_text("NUL bytes in files are always kept")) << s.dump();
  ASSERT_TRUE(s.wait_text("--          end of the options")) << s.dump();
  EXPECT_EQ(s.wait_exit(), 0);
  // After "--", "--help" is a file name.
  e2e::Session t(opts());
  t.start({"--", "--help"});
  ASSERT_TRUE(t.wait_text("(New file)")) << t.dump();
  t.keys("^X^C");
  EXPECT_EQ(t.wait_exit(), 0);
}

}  // namespace
