// Whole sessions with the real editor that need more than keys: the hang-up
// and termination signals, a terminal that goes away, and bad command-line
// arguments. (Plain sessions of keys and checks are cases under cases/.)
#include <gtest/gtest.h>

#include "e2e/harness.h"

namespace {

// Termination writes no file: the change stays in the journal, and the next
// start on the file offers it back.
TEST(CoreSession, TerminationWritesNoFileAndTheNextStartRecovers) {
  for (int signo : {SIGTERM, SIGHUP}) {
    e2e::TempDir d("qvcore");
    e2e::write_file(d.path + "/a", "alpha\n");
    e2e::write_file(d.path + "/b", "beta\n");
    e2e::Options o = e2e::home_in(d.path);
    o.env.push_back({"XDG_STATE_HOME", d.path + "/state"});
    {
      e2e::Session s(o);
      s.start({"a", "b"});
      ASSERT_TRUE(s.wait_text("alpha")) << s.dump();
      s.keys("A");
      ASSERT_TRUE(s.wait_text("Aalpha")) << s.dump();
      s.settle();
      kill(s.pid(), signo);  // the editor is waiting for a key
      EXPECT_EQ(s.wait_exit(), 0);
    }
    EXPECT_EQ(e2e::read_file(d.path + "/a"), "alpha\n");
    EXPECT_EQ(e2e::read_file(d.path + "/b"), "beta\n");
    EXPECT_FALSE(e2e::file_exists(d.path + "/a.lock~"));
    e2e::Session s(o);
    s.start({"a"});
    ASSERT_TRUE(s.wait_text("Recover unsaved changes of ")) << s.dump();
    s.keys("y");
    ASSERT_TRUE(s.wait_text("(Recovered 1 changes)")) << s.dump();
    ASSERT_TRUE(s.wait_text("Aalpha")) << s.dump();
  }
}

// Reads the pty until its output contains text; false after about five seconds.
bool read_until(int fd, std::string* out, const std::string& text) {
  for (int waited = 0; out->find(text) == std::string::npos; ) {
    struct pollfd p {fd, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) {
      if ((waited += 100) > 5000) return false;
      continue;
    }
    char buf[4096];
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) return false;
    out->append(buf, static_cast<size_t>(n));
  }
  return true;
}

TEST(CoreSession, ARealHangUpWritesNoFileAndKeepsTheJournal) {
  e2e::TempDir d("qvcore");
  e2e::write_file(d.path + "/a", "alpha\n");
  int master = -1;
  struct winsize ws {24, 80, 0, 0};
  const pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (chdir(d.path.c_str()) != 0) _exit(126);
    setenv("TERM", "xterm", 1);
    setenv("HOME", d.path.c_str(), 1);
    setenv("XDG_STATE_HOME", (d.path + "/state").c_str(), 1);
    execl(QV_BINARY, QV_BINARY, "a", static_cast<char*>(nullptr));
    _exit(127);
  }
  std::string out;
  ASSERT_TRUE(read_until(master, &out, "alpha"));
  out.clear();  // the X must come from the redisplay of the typed key
  ASSERT_EQ(write(master, "X", 1), 1);
  ASSERT_TRUE(read_until(master, &out, "X"));
  close(master);  // the terminal goes away: the editor gets a hang-up and dead reads
  int st = 0;
  // The journal is synced, which can take long on a loaded machine.
  for (int i = 0; i < 3000 && waitpid(pid, &st, WNOHANG) == 0; ++i) usleep(10000);
  ASSERT_TRUE(WIFEXITED(st));
  EXPECT_EQ(WEXITSTATUS(st), 0);
  EXPECT_EQ(e2e::read_file(d.path + "/a"), "alpha\n");
  EXPECT_FALSE(e2e::file_exists(d.path + "/a.lock~"));
  e2e::Options o = e2e::home_in(d.path);
  o.env.push_back({"XDG_STATE_HOME", d.path + "/state"});
  e2e::Session s(o);
  s.start({"a"});
  ASSERT_TRUE(s.wait_text("Recover unsaved changes of ")) << s.dump();
  s.keys("y");
  ASSERT_TRUE(s.wait_text("Xalpha")) << s.dump();
}

TEST(CoreSession, BadArgumentsDoNoHarm) {
  e2e::TempDir d("qvcore");
  e2e::Session s(e2e::home_in(d.path));
  s.start({"-x", "-", "-k" + std::string(400, 'k'), "-s" + std::string(400, 's'),
           std::string(PATH_MAX + 10, 'f'), "@" + d.path + "/missing"});
  // The file name too long for its field is refused, not cut into another name.
  ASSERT_TRUE(s.wait_text("Quarvel 4.0.15: main")) << s.dump();
  s.keys("^X^B");
  ASSERT_TRUE(s.wait_text("Global Modes")) << s.dump();
  EXPECT_EQ(s.dump().find("fffffffffffffff"), std::string::npos) << s.dump();
  s.keys("^X^C");
  EXPECT_EQ(s.wait_exit(), 0);
}

}  // namespace
