// The search for the editor's own files: order, skipped candidates and the
// trust rules for startup files.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "input/input.h"

namespace qv {
namespace {

// Checks the order in which flook tries places for a file, the candidates it passes over, and the
// reasons startup_distrust gives. The fixture builds a private tree with home, cwd, p1 and p2 and
// works from cwd; put() adds files to it. HOME and PATH are not restored afterwards, so a test
// that searches sets or unsets both itself.
class FlookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/qvflookXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    for (const char* d : {"/home", "/cwd", "/p1", "/p2"}) mkdir((root_ + d).c_str(), 0755);
    ASSERT_EQ(chdir((root_ + "/cwd").c_str()), 0);
  }
  void TearDown() override {
    // The tree is removed only once the process has left it.
    if (chdir("/") == 0) std::filesystem::remove_all(root_);
  }
  void put(const std::string& rel, mode_t mode = 0644) {
    std::ofstream(root_ + rel) << "; nothing\n";
    // The umask trims the mode of a newly created file, so chmod sets the exact bits.
    chmod((root_ + rel).c_str(), mode);
  }
  std::string root_;
};

TEST_F(FlookTest, SearchOrderHomeBareNamePathThenFixed) {
  setenv("HOME", (root_ + "/home").c_str(), 1);
  // The first hit is in p2, behind the empty entry, so that entry must not end the search.
  setenv("PATH", (root_ + "/p1::" + root_ + "/p2").c_str(), 1);
  const std::string name = "qv-flook-test-file";

  EXPECT_EQ(flook(name.c_str(), TRUE), nullptr);

  // Files are added from the lowest priority to the highest and none is removed, so each new one
  // has to win over those before it.
  put("/p2/" + name);
  ASSERT_NE(flook(name.c_str(), TRUE), nullptr);
  EXPECT_EQ(std::string(flook(name.c_str(), TRUE)), root_ + "/p2/" + name);

  put("/p1/" + name);
  EXPECT_EQ(std::string(flook(name.c_str(), TRUE)), root_ + "/p1/" + name);

  put("/cwd/" + name);  // the bare name comes before PATH
  EXPECT_EQ(std::string(flook(name.c_str(), TRUE)), name);

  put("/home/" + name);
  EXPECT_EQ(std::string(flook(name.c_str(), TRUE)), root_ + "/home/" + name);
  // Without the home flag the home directory is not tried.
  EXPECT_EQ(std::string(flook(name.c_str(), FALSE)), name);

  // Starts as FALSE, so the check below shows that flook_from set it.
  int from_home = FALSE;
  flook_from(name.c_str(), TRUE, &from_home);
  EXPECT_TRUE(from_home);
}

TEST_F(FlookTest, UnsetHomeAndOverlongCandidatesAreSkipped) {
  unsetenv("HOME");
  // This directory alone is 151 characters long; the search must go on to p1 behind it.
  const std::string longdir = "/" + std::string(150, 'd');
  setenv("PATH", (longdir + ":" + root_ + "/p1").c_str(), 1);
  put("/p1/qv-x");
  const char* got = flook("qv-x", TRUE);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(std::string(got), root_ + "/p1/qv-x");
  EXPECT_EQ(flook(std::string(200, 'n').c_str(), TRUE), nullptr);
}

TEST_F(FlookTest, StartupFilesWritableByOthersAreDistrusted) {
  put("/cwd/ok", 0644);
  // 0664 adds the write bit for the group and 0646 the one for everybody else; either is enough
  // for distrust.
  put("/cwd/groupw", 0664);
  put("/cwd/worldw", 0646);
  EXPECT_EQ(startup_distrust("ok"), nullptr);
  EXPECT_STREQ(startup_distrust("groupw"), "writable by others");
  EXPECT_STREQ(startup_distrust("worldw"), "writable by others");
  EXPECT_STREQ(startup_distrust("missing"), "cannot be examined");
}

}  // namespace
}  // namespace qv
