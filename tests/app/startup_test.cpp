#include <gtest/gtest.h>

#include <cstring>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app.h"
#include "core/core.h"
#include "input/input.h"
#include "support/editor.h"
#include "support/memterm.h"

namespace qv {
namespace {

using qvtest::message;

char home[] = "/tmp/qv_home_XXXXXX";
bool have_home = false;
// The test's HOME goes when the process ends.
struct HomeCleanup {
  ~HomeCleanup() {
    std::error_code ec;
    if (have_home) std::filesystem::remove_all(home, ec);
  }
} home_cleanup;

// Runs the start-up with these arguments on the in-memory terminal, with HOME
// a directory of the test's own (empty unless the test puts files there),
// after the previous start-up of the test is freed.
void start_with(std::vector<std::string> args) {
  editor_reset();
  if (!have_home) {
    ASSERT_NE(mkdtemp(home), nullptr);
    have_home = true;
  }
  setenv("HOME", home, 1);
  qvtest::install_memterm();
  args.insert(args.begin(), "quarvel");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  editor_start(static_cast<int>(args.size()), argv.data());
}

TEST(StartupTest, WithoutFilesTheMainBufferStays) {
  start_with({});
  EXPECT_STREQ(curbp->name, "main");
  EXPECT_EQ(curwp->rows, 22);
  EXPECT_EQ(getbind(0x543), quit);
  EXPECT_EQ(discmd, TRUE);
  EXPECT_TRUE(qvtest::lists_intact());
}

TEST(StartupTest, FileArgumentsBecomeBuffersReadWhenShown) {
  char dir[] = "/tmp/qv_files_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string one = std::string(dir) + "/one.txt";
  FILE* fp = std::fopen(one.c_str(), "w");
  std::fputs("first\nsecond\n", fp);
  std::fclose(fp);
  start_with({"-v", one, "-e", std::string(dir) + "/two.txt", "-r", "-N"});
  EXPECT_STREQ(curbp->name, "one.txt");
  EXPECT_EQ(qvtest::buffer_text(), "first\nsecond\n");
  EXPECT_NE(curbp->modes & MODE_VIEW, 0);
  EXPECT_EQ(bfind("main", FALSE, 0), nullptr);  // the first file took its place
  buffer* two = bfind("two.txt", FALSE, 0);
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two->active, FALSE);
  EXPECT_EQ(two->modes & MODE_VIEW, 0);
  EXPECT_EQ(restflag, TRUE);
  EXPECT_EQ(nullflag, TRUE);
  EXPECT_TRUE(qvtest::lists_intact());
  std::remove(one.c_str());
  rmdir(dir);
}

TEST(StartupTest, OverlongArgumentsAreCutToTheirFieldsOrRefused) {
  const std::string longname = "/tmp/" + std::string(PATH_MAX, 'n');
  start_with({"-k" + std::string(300, 'k'), "-s" + std::string(300, 'p'), "/tmp/qv_none/x",
              longname, "/tmp/qv_none/y"});  // files after the first are read only when shown
  // A file name cut to fit would name another file: no buffer is made for it.
  EXPECT_EQ(bfind(std::string(15, 'n').c_str(), FALSE, 0), nullptr);
  buffer* bp = bfind("y", FALSE, 0);
  ASSERT_NE(bp, nullptr);
  EXPECT_EQ(bp->active, FALSE);
  EXPECT_EQ(std::string(pat), std::string(PAT_LEN - 1, 'p'));
  EXPECT_NE(bp->modes & MODE_CRYPT, 0);
  EXPECT_EQ(std::strlen(bp->crypt_key), static_cast<size_t>(CRYPT_KEY_LEN - 1));
}

TEST(StartupTest, AnOverlongFileNameIsRefusedWithAMessage) {
  start_with({"/tmp/" + std::string(PATH_MAX, 'n')});
  EXPECT_STREQ(curbp->name, "main");
  EXPECT_EQ(qvtest::message().rfind("(File name too long: /tmp/nnn", 0), 0u) << qvtest::message();
}

TEST(StartupTest, KeyIsStoredEncipheredWithItself) {
  start_with({"-ksecret", "/tmp/qv_no_such_dir/a", "/tmp/qv_no_such_dir/b"});
  buffer* a = bfind("a", FALSE, 0);
  buffer* b = bfind("b", FALSE, 0);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_STRNE(b->crypt_key, "secret");
  EXPECT_STREQ(a->crypt_key, b->crypt_key);  // each enciphered exactly once
}

TEST(StartupTest, GotoAndSearchMessages) {
  struct Case { std::vector<std::string> args; const char* shown; };
  const Case cases[] = {
      {{"-g2", "-sx"}, "(Can not search and goto at the same time!)"},
      {{"-g"}, "(Bogus goto argument)"},
      {{"+0"}, "(Bogus goto argument)"},
      {{"-x", "-", "-Q"}, "(F1 or M-? help, ^X^C leave)"},  // unknown options are ignored: a start without a file
  };
  for (const Case& c : cases) {
    start_with(c.args);
    EXPECT_EQ(message(), c.shown) << c.args[0];
    EXPECT_STREQ(curbp->name, "main");
  }
}

TEST(StartupTest, GotoLineOfTheFirstFile) {
  char path[] = "/tmp/qv_goto_XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, "a\nb\nc\n", 6), 6);
  close(fd);
  start_with({"+3", path});
  EXPECT_EQ(qvtest::dot_line_no(), 3);
  std::remove(path);
}

void write(const std::string& path, const char* text) {
  FILE* fp = std::fopen(path.c_str(), "w");
  ASSERT_NE(fp, nullptr);
  std::fputs(text, fp);
  std::fclose(fp);
}

TEST(StartupTest, WhichStartupFilesRun) {
  struct Case { std::vector<std::string> args; int fillcol; };
  const std::string own = std::string("/tmp/qv_own_rc_") + std::to_string(getpid());
  write(own, "set $fillcol 44\n");
  const Case cases[] = {
      {{}, 33},                                // the default startup file
      {{"@" + own}, 44},                       // an "@" file instead of it
      {{"@/tmp/qv_no_such_startup_file"}, 72}, // even one that does not exist
      {{"-a"}, 72},                            // so does -a without "error.cmd"
  };
  for (const Case& c : cases) {
    start_with({});  // makes HOME
    write(std::string(home) + "/.ovrexrc", "set $fillcol 33\n");
    fillcol = 72;
    start_with(c.args);
    EXPECT_EQ(fillcol, c.fillcol) << (c.args.empty() ? "" : c.args[0]);
  }
  std::remove(own.c_str());
  std::remove((std::string(home) + "/.ovrexrc").c_str());
}

}  // namespace
}  // namespace qv
