// Help, describe-key, apropos and the startup trust rules on the real editor.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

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

// Run from the build tree, with no help file along the usual search, M-?
// finds the one of the source tree.
TEST(HelpE2E, TheBuiltEditorFindsItsHelpFile) {
  Dirs d;
  e2e::Session s(d.options());
  s.start();
  ASSERT_TRUE(s.wait_text("Quarvel 4.0.15"));
  s.keys("M-?");
  ASSERT_TRUE(s.wait_text("Quarvel 4.0.15 help")) << s.dump();
  ASSERT_TRUE(s.wait_text("ovrex.hlp (View)")) << s.dump();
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

TEST(HelpE2E, StartupFileInTheWorkingDirectoryRunsRestrictedOrNotAtAll) {
  Dirs d;
  // Trusted enough to run, but file commands are refused while it runs.
  e2e::write_file(d.cwd + "/.ovrexrc", "write-message \"rc ran\"\nfind-file made-by-rc\n");
  chmod((d.cwd + "/.ovrexrc").c_str(), 0644);
  {
    e2e::Session s(d.options());
    s.start();
    ASSERT_TRUE(s.wait_row(23, "(That command is RESTRICTED)")) << s.dump();
    s.keys("^X^C");
    EXPECT_EQ(s.wait_exit(), 0);
    EXPECT_FALSE(e2e::file_exists(d.cwd + "/made-by-rc"));
  }
  // Writable by others: not run at all, and the editor says why.
  chmod((d.cwd + "/.ovrexrc").c_str(), 0666);
  {
    e2e::Session s(d.options());
    s.start();
    ASSERT_TRUE(s.wait_row(23, "(Startup file .ovrexrc not run: writable by others)")) << s.dump();
    s.keys("^X^C");
    EXPECT_EQ(s.wait_exit(), 0);
  }
  // A startup file named with "@" follows the same rule, and runs unrestricted
  // once it may be trusted.
  unlink((d.cwd + "/.ovrexrc").c_str());
  e2e::write_file(d.cwd + "/named.cmd", "write-message \"named ran\"\n");
  chmod((d.cwd + "/named.cmd").c_str(), 0666);
  {
    e2e::Session s(d.options());
    s.start({"@named.cmd"});
    ASSERT_TRUE(s.wait_row(23, "(Startup file named.cmd not run: writable by others)")) << s.dump();
    s.keys("^X^C");
    EXPECT_EQ(s.wait_exit(), 0);
  }
  e2e::write_file(d.cwd + "/named.cmd", "find-file made-by-named\n");
  chmod((d.cwd + "/named.cmd").c_str(), 0644);
  {
    e2e::Session s(d.options());
    s.start({"@named.cmd"});
    ASSERT_TRUE(s.wait_text("made-by-named")) << s.dump();
    s.keys("^X^C");
    EXPECT_EQ(s.wait_exit(), 0);
  }
  // The same file in HOME runs normally.
  e2e::write_file(d.home + "/.ovrexrc", "write-message \"home rc ran\"\n");
  {
    e2e::Session s(d.options());
    s.start();
    ASSERT_TRUE(s.wait_row(23, "home rc ran")) << s.dump();
    s.keys("^X^C");
    EXPECT_EQ(s.wait_exit(), 0);
  }
}

}  // namespace
