#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "app/app.h"
#include "core/core.h"
#include "display/display.h"
#include "files/files.h"
#include "support/editor.h"
#include "support/memterm.h"
#include "support/tempfiles.h"

namespace qv {
namespace {

using qvtest::message;
using qvtest::set_text;
using qvtest::start_editor;
using qvtest::type;

bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// A changed buffer with text and a file name in dir.
buffer* changed(const char* name, const std::string& dir, unsigned extra_flags = 0) {
  // Nothing is written to disk here, so a file that exists later must come from a save. A dir that
  // does not exist makes that save fail.
  buffer* bp = bfind(name, TRUE, 0);
  set_text(std::string(name) + " text\n", bp);
  strncpy(bp->file_name, (dir + "/" + name).c_str(), FILE_NAME_LEN - 1);
  bp->flags |= BUF_CHANGED | extra_flags;
  return bp;
}

TEST(QuitTest, ExitStatus) {
  start_editor();
  EXPECT_EXIT(quit(FALSE, 1), testing::ExitedWithCode(0), "");
  EXPECT_EXIT(quit(TRUE, 3), testing::ExitedWithCode(3), "");
  curbp->flags |= BUF_CHANGED;
  EXPECT_EXIT(quit(TRUE, 5), testing::ExitedWithCode(5), "");  // an argument never asks
  // The reply is queued inside the statement, so it exists only in the child that reads it.
  EXPECT_EXIT((type("y"), quit(FALSE, 1)), testing::ExitedWithCode(0), "");
}

TEST(QuitTest, LockFilesThatCannotBeReleasedEndWithStatusOne) {
  start_editor();
  // A directory in the lock file's place cannot be removed as a file.
  char dir[] = "/tmp/qv_lockXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string file = std::string(dir) + "/f";
  ASSERT_EQ(mkdir((file + ".lock~").c_str(), 0755), 0);
  lname[0] = strdup(file.c_str());
  numlocks = 1;
  // The failed release overrides the requested status 3.
  EXPECT_EXIT(quit(TRUE, 3), testing::ExitedWithCode(1), "");
  rmdir((file + ".lock~").c_str());
  rmdir(dir);
}

TEST(QuitTest, DecliningKeepsTheEditorRunning) {
  struct Case { const char* answer; int status; };
  for (const Case& c : {Case{"n", FALSE}, Case{"\x07", STATUS_ABORT}}) {
    start_editor();
    curbp->flags |= BUF_CHANGED;
    type(c.answer);
    EXPECT_EQ(quit(FALSE, 1), c.status);
    EXPECT_EQ(message(), "");
  }
}

// Only "a" is written. The invisible and the truncated buffer are passed over, and quickexit still
// returns TRUE after quit is declined.
TEST(QuickExitTest, SavesChangedVisibleCompleteBuffersThenAsks) {
  start_editor();
  const qvtest::TempDir tmp("qv_exit_");
  const std::string& dir = tmp.path;
  changed("a", dir);
  changed("i", dir, BUF_INVISIBLE);
  changed("t", dir, BUF_TRUNCATED);
  buffer* before = curbp;
  type("n");  // the truncated buffer makes quit ask
  EXPECT_EQ(quickexit(FALSE, 1), TRUE);
  EXPECT_EQ(curbp, before);
  EXPECT_EQ(qvtest::read_bytes(dir + "/a"), "a text\n");
  EXPECT_FALSE(exists(dir + "/i"));
  EXPECT_FALSE(exists(dir + "/t"));
  std::remove((dir + "/a").c_str());
  rmdir(dir.c_str());
}

TEST(QuickExitTest, AFailedSaveStopsAndKeepsTheCurrentBuffer) {
  start_editor();
  const qvtest::TempDir tmp("qv_exit_");
  const std::string& dir = tmp.path;
  // "b" comes before "c" in the buffer list, so its failed save stops the run before "c" is
  // reached.
  buffer* bad = changed("b", dir + "/missing");
  changed("c", dir);
  buffer* before = curbp;
  EXPECT_NE(quickexit(FALSE, 1), TRUE);
  EXPECT_EQ(curbp, before);
  EXPECT_NE(bad->flags & BUF_CHANGED, 0);
  EXPECT_FALSE(exists(dir + "/c"));
  rmdir(dir.c_str());
}

TEST(QuickExitTest, ExitsWhenNothingIsLeftChanged) {
  start_editor();
  const qvtest::TempDir tmp("qv_exit_");
  const std::string& dir = tmp.path;
  changed("a", dir);
  // Saving "a" leaves nothing changed, so quit ends with status 0 and needs no reply.
  EXPECT_EXIT(quickexit(FALSE, 1), testing::ExitedWithCode(0), "");
  EXPECT_EQ(qvtest::read_bytes(dir + "/a"), "a text\n");
  std::remove((dir + "/a").c_str());
  rmdir(dir.c_str());
}

// Every signal that would end the editor ends it at the next safe point with
// status 0, and no file is written: the changed buffers' files stay as they
// were on disk (their unsaved changes are in the journals).
TEST(ExitSignalTest, EndsAtTheNextSafePointWithStatusZeroAndWritesNoFile) {
  for (int signo : {SIGHUP, SIGTERM, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF,
                    SIGXCPU, SIGPWR}) {
    start_editor();
    const qvtest::TempDir tmp("qv_exit_");
    const std::string& dir = tmp.path;
    qvtest::write_bytes(dir + "/a", "old a\n");
    changed("a", dir);
    changed("c", dir);  // a file that is not there stays not there
    catch_exit_signals();
    EXPECT_EXIT(
        {
          std::raise(signo);
          thisflag = 0;  // the handler only noted it: the editor goes on here
          run_noted_signals();
          std::_Exit(101);  // not reached
        },
        testing::ExitedWithCode(0), "")
        << "signal " << signo;
    EXPECT_EQ(qvtest::read_bytes(dir + "/a"), "old a\n") << "signal " << signo;
    EXPECT_FALSE(exists(dir + "/c")) << "signal " << signo;
    std::remove((dir + "/a").c_str());
  }
  for (int signo : {SIGHUP, SIGTERM, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF,
                    SIGXCPU, SIGPWR}) {
    std::signal(signo, SIG_DFL);
  }
}

// A terminal that dies under the editor's output: the editor ends with the
// error number, and writes no file either.
TEST(ExitSignalTest, FailedTerminalOutputEndsWithTheErrorNumberAndWritesNoFile) {
  start_editor();
  const qvtest::TempDir tmp("qv_exit_");
  const std::string& dir = tmp.path;
  changed("a", dir);
  EXPECT_EXIT(
      {
        std::signal(SIGPIPE, SIG_IGN);
        int fds[2];
        if (pipe(fds) != 0) std::_Exit(100);
        close(fds[0]);  // nobody reads: writing fails with EPIPE
        dup2(fds[1], 1);
        ttputc('x');
        ttflush();
        run_noted_signals();
        std::_Exit(101);  // not reached
      },
      testing::ExitedWithCode(EPIPE), "");
  EXPECT_FALSE(exists(dir + "/a"));
}

TEST(ExitSignalTest, NothingHappensWithoutASignal) {
  start_editor();
  // An unsaved buffer would show a stray save by losing this flag.
  curbp->flags |= BUF_CHANGED;
  run_noted_signals();
  EXPECT_NE(curbp->flags & BUF_CHANGED, 0);
}

}  // namespace
}  // namespace qv
