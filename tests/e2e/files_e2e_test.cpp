// Files end to end where a session needs more than keys: files too long to
// read whole, two sessions on one file (enciphered, or locked), signals and a
// full disk. (Plain sessions of keys and checks are cases under cases/.)
#include <gtest/gtest.h>

#include <memory>
#include <vector>
#include <pwd.h>
#include <unistd.h>

#include <filesystem>

#include "e2e/harness.h"

namespace {

constexpr int MSG = 23;  // the message line of a 24-row screen

class FilesE2E : public ::testing::Test {
 protected:
  void SetUp() override { dir = e2e::make_temp_dir("qvfiles"); }
  void TearDown() override { e2e::remove_tree(dir); }
  std::string path(const std::string& name) const { return dir + "/" + name; }
  e2e::Options opts() const {
    e2e::Options o;
    o.cwd = dir;
    return o;
  }
  std::string dir;
};

TEST_F(FilesE2E, KeyOptionWritesAnEncipheredFileThatReadsBack) {
  const std::string plain = "meet me at the usual place\n";
  {
    e2e::Session s(opts());
    s.start({"-ksesame", "secret.txt"});
    // The start-up read's message goes with the first full redraw.
    ASSERT_TRUE(s.wait_text("secret.txt (Crypt)")) << s.dump();
    s.type("meet me at the usual place");
    s.keys("^X^S");
    ASSERT_TRUE(s.wait_row(MSG, "(Wrote 1 line)")) << s.dump();
    s.keys("^X^C");
    EXPECT_EQ(s.wait_exit(), 0);
  }
  std::string disk = e2e::read_file(path("secret.txt"));
  ASSERT_EQ(disk.size(), plain.size());
  EXPECT_NE(disk, plain);
  {
    e2e::Session s(opts());
    s.start({"-ksesame", "secret.txt"});
    ASSERT_TRUE(s.wait_row(0, "meet me at the usual place")) << s.dump();
    s.keys("^X^C");
    EXPECT_EQ(s.wait_exit(), 0);
  }
}

TEST_F(FilesE2E, QuickExitSkipsATruncatedBufferAndAsksBeforeLeavingIt) {
  // A directory cannot be read: its buffer is truncated.
  ASSERT_EQ(::mkdir(path("big.txt").c_str(), 0755), 0);
  e2e::write_file(path("small.txt"), "s\n");
  e2e::Session s(opts());
  s.start({"big.txt", "small.txt"});
  ASSERT_TRUE(s.wait_text("(Cannot read file: Is a directory)")) << s.dump();
  s.keys("x");
  ASSERT_TRUE(s.wait_row(0, "x")) << s.dump();
  s.keys("^X^Fsmall.txt<RET>");
  ASSERT_TRUE(s.wait_row(0, "s")) << s.dump();
  s.keys("y");
  ASSERT_TRUE(s.wait_row(0, "ys")) << s.dump();
  s.keys("M-Z");
  ASSERT_TRUE(s.wait_row(MSG, "Modified buffers exist. Leave anyway (y/n)?")) << s.dump();
  EXPECT_EQ(e2e::read_file(path("small.txt")), "ys\n");
  s.keys("y");
  EXPECT_EQ(s.wait_exit(), 0);
  EXPECT_TRUE(std::filesystem::is_directory(path("big.txt")));
}

// A hang-up or termination leaves the file alone, even where a save would
// have asked nothing: the change waits in the journal.
TEST_F(FilesE2E, HangUpAndTerminationLeaveTheFileAloneAndExit) {
  for (int sig : {SIGHUP, SIGTERM}) {
    SCOPED_TRACE(sig);
    e2e::write_file(path("h.txt"), "h\n");
    e2e::Session s(opts());
    s.start({"h.txt"});
    ASSERT_TRUE(s.wait_row(0, "h")) << s.dump();
    s.keys("x");
    ASSERT_TRUE(s.wait_row(0, "xh")) << s.dump();
    kill(s.pid(), sig);
    EXPECT_EQ(s.wait_exit(), 0);
    EXPECT_EQ(e2e::read_file(path("h.txt")), "h\n");
    EXPECT_FALSE(e2e::file_exists(path("h.txt.lock~")));
  }
}

TEST_F(FilesE2E, SecondEditorIsAskedAboutTheLock) {
  e2e::write_file(path("shared.txt"), "shared\n");
  char host[65] = "";
  gethostname(host, 64);
  std::string holder = std::string(getpwuid(geteuid())->pw_name) + "@" + host;

  e2e::Session first(opts());
  first.start({"shared.txt"});
  ASSERT_TRUE(first.wait_row(0, "shared")) << first.dump();
  ASSERT_TRUE(e2e::file_exists(path("shared.txt.lock~")));
  EXPECT_EQ(e2e::read_file(path("shared.txt.lock~")), holder);

  e2e::Session second(opts());
  second.start({"shared.txt"});
  ASSERT_TRUE(second.wait_row(MSG, "File in use by " + holder + ", override? (y/n)?")) << second.dump();
  second.keys("n");
  // Declined: the file is shown for viewing only.
  ASSERT_TRUE(second.wait_row(0, "shared")) << second.dump();
  ASSERT_TRUE(second.wait_for([&] { return second.row(22).find("(View)") != std::string::npos; })) << second.dump();
  second.keys("x");
  ASSERT_TRUE(second.wait_row(MSG, "(Key illegal in VIEW mode)")) << second.dump();
  second.keys("^X^C");
  EXPECT_EQ(second.wait_exit(), 0);
  EXPECT_TRUE(e2e::file_exists(path("shared.txt.lock~")));  // the first still holds it

  first.keys("^X^C");
  EXPECT_EQ(first.wait_exit(), 0);
  EXPECT_FALSE(e2e::file_exists(path("shared.txt.lock~")));
}

// Editors started at once on one file: exactly one gets the lock, every
// other one is asked.
TEST_F(FilesE2E, OfThirtyEditorsStartedAtOnceExactlyOneGetsTheLock) {
  e2e::write_file(path("race.txt"), "race\n");
  std::vector<std::unique_ptr<e2e::Session>> sessions;
  for (int i = 0; i < 30; ++i) sessions.push_back(std::make_unique<e2e::Session>(opts()));
  for (auto& s : sessions) s->start({"race.txt"});
  int asked = 0, holders = 0;
  for (auto& s : sessions) {
    ASSERT_TRUE(s->wait_for([&] {
      return s->row(MSG).find("override?") != std::string::npos || s->row(0) == "race";
    }, 10000)) << s->dump();
    s->settle(50);
    if (s->row(MSG).find("override?") != std::string::npos) {
      ++asked;
    } else {
      ++holders;
    }
  }
  EXPECT_EQ(holders, 1);
  EXPECT_EQ(asked, 29);
}

// A file beside which no lock file can be made opens all the same, with its
// text and its name, and nothing is made there.
TEST_F(FilesE2E, AFileWhereNoLockCanBeMadeOpensWithoutOne) {
  e2e::Session s(opts());
  s.start({"/proc/self/maps"});
  ASSERT_TRUE(s.wait_text("Quarvel 4.0.15: maps")) << s.dump();
  ASSERT_TRUE(s.wait_for([&] { return s.row(0).find("-") != std::string::npos; })) << s.dump();
  EXPECT_FALSE(e2e::file_exists("/proc/self/maps.lock~"));
}

// Killing a buffer gives its lock back at once.
TEST_F(FilesE2E, KillingABufferReleasesItsLock) {
  e2e::write_file(path("k.txt"), "k\n");
  e2e::Session s(opts());
  s.start({"k.txt"});
  ASSERT_TRUE(s.wait_row(0, "k")) << s.dump();
  ASSERT_TRUE(e2e::file_exists(path("k.txt.lock~")));
  s.step("^Xbmain<RET>");
  s.step("^Xkk.txt<RET>");
  ASSERT_TRUE(s.wait_for([&] { return !e2e::file_exists(path("k.txt.lock~")); })) << s.dump();
}

TEST_F(FilesE2E, FullDiskSaveKeepsTheOriginal) {
  const std::string original = "keep me\n";
  e2e::write_file(path("full.txt"), original);
  e2e::Options o = opts();
  o.program = "/bin/sh";
  e2e::Session s(o);
  // A 1-block (512-byte) file size limit, SIGXFSZ ignored across the exec.
  std::string bin = QV_BINARY;
  s.start({"-c", "ulimit -f 1; trap '' XFSZ; exec \"$0\" full.txt", bin});
  ASSERT_TRUE(s.wait_text("keep me")) << s.dump();
  std::string line(100, 'z');
  for (int i = 0; i < 60; ++i) s.type(line + "\r");
  s.keys("^X^S");
  ASSERT_TRUE(s.wait_for([&] {
    std::string m = s.row(MSG);
    return m == "Write I/O error: File too large" || m == "Error closing file: File too large";
  })) << s.dump();
  EXPECT_EQ(e2e::read_file(path("full.txt")), original);
  EXPECT_NE(s.row(22).find('*'), std::string::npos) << s.row(22);  // still changed
  s.keys("^U1^X^C");
  EXPECT_EQ(s.wait_exit(), 1);
}

}  // namespace

// Another program changes the file: an unchanged buffer shows the change at
// the next keys (the file is looked at once a second at most), dot on its line;
// a changed buffer is told once and keeps its text.
TEST_F(FilesE2E, AFileChangedOnDiskIsReadAgainOrTold) {
  e2e::write_file(path("app.conf"), "x = 0\ny = 2\n");
  e2e::Session s(opts());
  s.start({"app.conf"});
  ASSERT_TRUE(s.wait_row(1, "y = 2")) << s.dump();
  s.press("^N ^E");  // dot at the end of the second line
  ASSERT_TRUE(s.wait_cursor(1, 5)) << s.dump();
  e2e::write_file(path("app.conf"), "x = 0\ny = 2\nx = 1\n");
  // A key that changes nothing, until the check has come round: within a
  // second. (The key after the one that read again clears the message.)
  // Each key is given time to be answered, so that the next one (which
  // clears the message) comes only when nothing was seen.
  const auto key_until = [&](const std::function<bool()>& seen) {
    for (int i = 0; i < 8; ++i) {
      s.press("^E");
      if (s.wait_for(seen, 400)) return true;
    }
    return false;
  };
  ASSERT_TRUE(key_until([&] { return s.row(2) == "x = 1"; })) << s.dump();
  EXPECT_TRUE(s.wait_row(MSG, "(File changed on disk: read again)")) << s.dump();
  EXPECT_TRUE(s.wait_cursor(1, 5)) << s.dump();
  EXPECT_TRUE(s.wait_text("-- Quarvel")) << "the buffer is unchanged: " << s.dump();
  // Undo takes the new text back as one step.
  s.press("^_");
  EXPECT_TRUE(s.wait_row(2, "")) << s.dump();
  EXPECT_TRUE(s.wait_row(1, "y = 2")) << s.dump();
  // Now a changed buffer: told once, its text kept.
  s.press("M-< typed");
  ASSERT_TRUE(s.wait_row(0, "typedx = 0")) << s.dump();
  e2e::write_file(path("app.conf"), "other\n");
  ASSERT_TRUE(key_until([&] { return s.row(MSG) == "File changed on disk"; })) << s.dump();
  // A second later, and later still, it is not said again.
  s.press("^E");
  s.settle(1200);
  s.press("^E");
  s.settle(200);
  EXPECT_NE(s.row(MSG), "File changed on disk") << s.dump();
  EXPECT_EQ(s.row(0), "typedx = 0") << s.dump();
  s.press("^U 1 ^X^C");
  EXPECT_EQ(s.wait_exit(), 1);
  EXPECT_EQ(e2e::read_file(path("app.conf")), "other\n");
}

// A named pipe whose writer stays open would keep the read waiting: ^G stops
// it, the lines read so far stay, the buffer is marked truncated.
TEST_F(FilesE2E, TheAbortKeyStopsTheReadOfAPipe) {
  ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
  // The writer holds the pipe open from before the editor opens it.
  const int keep_reader = ::open(path("fifo").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(keep_reader, 0);
  const int writer = ::open(path("fifo").c_str(), O_WRONLY | O_NONBLOCK);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(::write(writer, "first\nsecond\n", 13), 13);
  ::close(keep_reader);  // the data stays in the pipe for the editor
  e2e::Session s(opts());
  s.start({});
  ASSERT_TRUE(s.wait_text("main ()")) << s.dump();
  // Found from the keys, the read shows its message at once; ^G only once the
  // read is under way.
  s.press("^X^F fifo RET");
  ASSERT_TRUE(s.wait_text("(Reading file)")) << s.dump();
  s.press("^G");
  ASSERT_TRUE(s.wait_row(MSG, "(Aborted)")) << s.dump();
  EXPECT_TRUE(s.wait_row(0, "first")) << s.dump();
  EXPECT_TRUE(s.wait_row(1, "second")) << s.dump();
  EXPECT_TRUE(s.wait_text("fifo (Truncated)")) << s.dump();
  ::close(writer);
  s.press("^U 1 ^X^C");
  EXPECT_EQ(s.wait_exit(), 1);
}
