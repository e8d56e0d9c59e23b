// Journals of unsaved changes on the real editor: recovery and its questions,
// journals that are damaged, planted or for another version of the file, and
// journals that cannot be written.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>

#include <string>
#include <vector>

#include "e2e/harness.h"

namespace {

// Rows count from 0, so this is the bottom row of 24; row 22, where the changed mark "-*" is
// looked for, lies just above it.
constexpr int MSG = 23;

// One test's world: the file f to edit and a separate state directory for the journals. Both last
// as long as the object, so a session started after a kill finds what the killed one left.
struct journal_case {
  e2e::TempDir dir{"qvjrn"};
  e2e::TempDir state{"qvjrnstate"};
  journal_case() { e2e::write_file(dir.path + "/f", "first\nsecond\n"); }
  e2e::Options options() const {
    e2e::Options o = e2e::home_in(dir.path);
    // Kept as the last entry: the full-disk test replaces env.back() to move the state directory
    // elsewhere.
    o.env.push_back({"XDG_STATE_HOME", state.path});
    return o;
  }
  std::string journal_dir() const { return state.path + "/quarvel"; }
  // The journal files there.
  std::vector<std::string> journals() const {
    // A directory that was never made gives an empty list, the same as one without journals.
    // readdir promises no order, so tests that use j[0] first assert that there is exactly one.
    std::vector<std::string> names;
    DIR* d = opendir(journal_dir().c_str());
    if (d == nullptr) return names;
    while (struct dirent* e = readdir(d)) {
      const std::string n = e->d_name;
      // The length test comes first: for a name under four characters, size() - 4 would wrap
      // around and substr would throw.
      if (n.size() > 4 && n.substr(n.size() - 4) == ".qvj") names.push_back(journal_dir() + "/" + n);
    }
    closedir(d);
    return names;
  }
  // A session on f that types each of keys (one command each) and is killed.
  void killed_after(const std::vector<std::string>& keys, const std::vector<std::string>& args = {"f"}) {
    e2e::Session s(options());
    s.start(args);
    // A failed ASSERT leaves only this helper; the calling test runs on. Without arguments there
    // is no file text to wait for, so the buffer name "main" stands in.
    ASSERT_TRUE(s.wait_text(args.empty() ? "main" : "first")) << s.dump();
    for (const std::string& k : keys) s.step(k);
    // SIGKILL cannot be caught, so the editor gets no chance to flush or tidy up: the next session
    // sees only what was already written.
    kill(s.pid(), SIGKILL);
    s.wait_exit();
  }
};

TEST(JournalE2E, DecliningKeepsTheJournalUntilTheFileIsSavedFromThatSession) {
  journal_case c;
  c.killed_after({"X"});
  // Round 0 declines and leaves without a change. Round 1 must be asked again, which shows the
  // journal survived, then declines, types Y and saves; the X from the killed session therefore
  // never reaches the file.
  for (int round = 0; round < 2; ++round) {
    e2e::Session s(c.options());
    s.start({"f"});
    ASSERT_TRUE(s.wait_text("Recover unsaved changes of ")) << s.dump();
    s.keys("n");
    ASSERT_TRUE(s.wait_row(0, "first")) << s.dump();
    if (round == 1) {
      s.step("Y");
      s.step("^X^S");
      ASSERT_TRUE(s.wait_text("(Wrote 2 lines)")) << s.dump();
    }
    s.keys("^X^C");
    s.wait_exit();
  }
  EXPECT_EQ(e2e::read_file(c.dir.path + "/f"), "Yfirst\nsecond\n");
  EXPECT_TRUE(c.journals().empty());
  e2e::Session s(c.options());
  s.start({"f"});
  ASSERT_TRUE(s.wait_row(0, "Yfirst")) << s.dump();
  // Gives a late question time to show before its absence is checked.
  s.settle(100);
  EXPECT_EQ(s.dump().find("Recover"), std::string::npos) << s.dump();
}

TEST(JournalE2E, RecoveryPutsDotAtTheLastChangeAndTheJournalGoesOn) {
  journal_case c;
  // The first step goes down to "second" and makes it "absecond", the next appends at its end:
  // "absecondcd".
  c.killed_after({"^Nab", "^Ecd"});
  {
    e2e::Session s(c.options());
    s.start({"f"});
    ASSERT_TRUE(s.wait_text("Recover unsaved changes of ")) << s.dump();
    s.keys("y");
    ASSERT_TRUE(s.wait_row(1, "absecondcd")) << s.dump();
    ASSERT_TRUE(s.wait_text(" changes)")) << s.dump();
    s.step("Z");  // at the last change: the end of line 2
    ASSERT_TRUE(s.wait_row(1, "absecondcdZ")) << s.dump();
    // Killed a second time, now after a recovery. One journal must then hold the old changes as
    // well as Z, or the last recovery would lose part of "absecondcdZ".
    kill(s.pid(), SIGKILL);
    s.wait_exit();
  }
  EXPECT_EQ(c.journals().size(), 1u);
  e2e::Session s(c.options());
  s.start({"f"});
  ASSERT_TRUE(s.wait_text("Recover unsaved changes of ")) << s.dump();
  s.keys("y");
  ASSERT_TRUE(s.wait_row(1, "absecondcdZ")) << s.dump();
  EXPECT_NE(s.row(22).find("-*"), std::string::npos) << s.dump();  // changed
}

TEST(JournalE2E, AJournalCutInAChangeGivesTheWholeChangesBeforeIt) {
  journal_case c;
  c.killed_after({"A", "B", "C"});
  const auto j = c.journals();
  ASSERT_EQ(j.size(), 1u);
  struct stat st;
  ASSERT_EQ(stat(j[0].c_str(), &st), 0);
  // Of the changes A, B and C only the last is damaged, so two are recovered and the row reads
  // "ABfirst".
  ASSERT_EQ(truncate(j[0].c_str(), st.st_size - 3), 0);  // into the last block
  e2e::Session s(c.options());
  s.start({"f"});
  ASSERT_TRUE(s.wait_text("Recover unsaved changes of ")) << s.dump();
  s.keys("y");
  ASSERT_TRUE(s.wait_text("(Recovered 2 changes)")) << s.dump();
  EXPECT_TRUE(s.wait_row(0, "ABfirst")) << s.dump();
}

TEST(JournalE2E, AJournalOfAnotherVersionIsKeptAndNotReplayed) {
  journal_case c;
  c.killed_after({"A"});
  e2e::write_file(c.dir.path + "/f", "first\nsecond\nappended by another program\n");
  e2e::Session s(c.options());
  s.start({"f"});
  // The wait looks for the middle of the message because the path at its end differs from run to
  // run; the start is checked separately below.
  ASSERT_TRUE(s.wait_for([&] {
    return s.row(MSG).find("is for another version of this file: kept as /") != std::string::npos;
  })) << s.dump();
  EXPECT_EQ(s.row(MSG).rfind("(Journal of ", 0), 0u) << s.dump();
  EXPECT_TRUE(s.wait_row(0, "first")) << s.dump();
  EXPECT_EQ(c.journals().size(), 1u);
}

TEST(JournalE2E, PlantedAndForeignJournalsAreNeverRead) {
  for (const char* how : {"link", "foreign"}) {
    SCOPED_TRACE(how);
    journal_case c;
    c.killed_after({"A"});
    const auto j = c.journals();
    ASSERT_EQ(j.size(), 1u);
    const std::string elsewhere = c.dir.path + "/elsewhere.qvj";
    if (std::string(how) == "link") {
      // The link leads to a genuine journal, so following it would bring up the question; its
      // absence shows the link was not followed.
      ASSERT_EQ(rename(j[0].c_str(), elsewhere.c_str()), 0);
      ASSERT_EQ(symlink(elsewhere.c_str(), j[0].c_str()), 0);
    } else {
      // The skip ends the whole test, but the link case has run by then.
      if (geteuid() != 0) GTEST_SKIP() << "needs root to give a file away";
      ASSERT_EQ(chown(j[0].c_str(), 65534, 65534), 0);
    }
    e2e::Session s(c.options());
    s.start({"f"});
    ASSERT_TRUE(s.wait_row(0, "first")) << s.dump();
    s.settle(200);
    EXPECT_EQ(s.dump().find("Recover"), std::string::npos) << s.dump();
    if (std::string(how) == "link") {
      struct stat st;
      // lstat looks at the link itself, where stat would follow it; this shows the link was
      // neither removed nor replaced.
      ASSERT_EQ(lstat(j[0].c_str(), &st), 0);
      EXPECT_TRUE(S_ISLNK(st.st_mode));
    }
  }
}

TEST(JournalE2E, ABufferWithoutAFileIsOfferedAtTheNextStart) {
  journal_case c;
  c.killed_after({"typed into main"}, {});
  e2e::Session s(c.options());
  s.start({});
  ASSERT_TRUE(s.wait_text("Recover unsaved buffer main of ")) << s.dump();
  s.keys("y");
  ASSERT_TRUE(s.wait_row(0, "typed into main")) << s.dump();
}

// A journal that cannot be written never stops the editing.
TEST(JournalE2E, WithoutAJournalTheEditingGoesOn) {
  struct where {
    const char* name;
    std::vector<std::pair<std::string, std::string>> env;
    const char* reason;
  };
  e2e::TempDir d("qvjrnoff");
  e2e::write_file(d.path + "/f", "first\n");
  e2e::write_file(d.path + "/plain", "a file where the directory should be\n");
  // Each reason is only the start of the message, since the second one goes on after its colon.
  const where cases[] = {
      {"no HOME", {{"HOME", ""}, {"XDG_STATE_HOME", ""}}, "(Journal off: no HOME)"},
      {"not a directory", {{"XDG_STATE_HOME", d.path + "/plain"}}, "(Journal off: Not a directory: "},
  };
  for (const where& w : cases) {
    SCOPED_TRACE(w.name);
    e2e::Options o;
    o.cwd = d.path;
    o.env = w.env;
    e2e::Session s(o);
    s.start({"f"});
    ASSERT_TRUE(s.wait_row(0, "first")) << s.dump();
    s.keys("X");
    ASSERT_TRUE(s.wait_for([&] { return s.row(MSG).rfind(w.reason, 0) == 0; })) << s.dump();
    s.step("YZ");
    ASSERT_TRUE(s.wait_row(0, "XYZfirst")) << s.dump();
    s.step("^X^S");
    ASSERT_TRUE(s.wait_text("(Wrote 1 line)")) << s.dump();
    EXPECT_EQ(e2e::read_file(d.path + "/f"), "XYZfirst\n");
    // Puts the text back for the next case, which waits for "first" in row 0 and would otherwise
    // find "XYZfirst".
    e2e::write_file(d.path + "/f", "first\n");
  }
}

TEST(JournalE2E, AFullDiskTurnsTheJournalOff) {
  journal_case c;
  const std::string small = c.dir.path + "/small";
  ASSERT_EQ(mkdir(small.c_str(), 0700), 0);
  if (mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0) GTEST_SKIP() << "cannot mount a tmpfs here";
  {
    e2e::Options o = c.options();
    o.env.back() = {"XDG_STATE_HOME", small};
    e2e::Session s(o);
    s.start({"f"});
    ASSERT_TRUE(s.wait_row(0, "first")) << s.dump();
    std::string paste = "\x1b[200~";
    // Each line is 51 bytes with its return, so the paste is about 102000 bytes against a disk of
    // 65536.
    for (int i = 0; i < 2000; ++i) paste += "a line of text that fills a small disk fast enough\r";
    paste += "\x1b[201~";
    s.send(paste);
    EXPECT_TRUE(s.wait_for([&] { return s.row(MSG) == "(Journal off: No space left on device)"; }, 10000))
        << s.dump();
    s.step("^X^S");
    // The 2000 pasted lines plus the two of f. The save succeeds because f lies outside the small
    // mount.
    EXPECT_TRUE(s.wait_text("(Wrote 2002 lines)")) << s.dump();
    s.keys("^X^C");
    s.wait_exit();
  }
  // The failed journal is not left behind to fill the disk.
  DIR* d = opendir((small + "/quarvel").c_str());
  // Names that begin with a dot, "." and ".." among them, are not counted, and a missing directory
  // also leaves 0.
  int left = 0;
  if (d != nullptr) {
    while (struct dirent* e = readdir(d)) left += e->d_name[0] != '.';
    closedir(d);
  }
  EXPECT_EQ(left, 0);
  // Comes after the session has ended and the directory is closed, since either could keep the
  // mount busy.
  umount(small.c_str());
}

TEST(JournalE2E, TheJournalDirectoryAndFilesAreTheUsersAlone) {
  journal_case c;
  c.killed_after({"A"});
  struct stat st;
  ASSERT_EQ(stat(c.journal_dir().c_str(), &st), 0);
  // The mask drops the file type bits that st_mode also carries.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  const auto j = c.journals();
  ASSERT_EQ(j.size(), 1u);
  ASSERT_EQ(stat(j[0].c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(JournalE2E, JournalOffBySetting) {
  journal_case c;
  e2e::write_file(c.dir.path + "/.ovrexrc", "set $journal FALSE\n");
  // The edit is left unsaved by the kill, the very case that leaves a journal when the setting is
  // on.
  c.killed_after({"A"});
  EXPECT_TRUE(c.journals().empty());
}

}  // namespace

namespace {

// A crash puts the terminal back (the journal is written already) and the
// signal ends the editor as it would have.
TEST(JournalE2E, ACrashPutsTheTerminalBackAndTheJournalIsThere) {
  for (int signo : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT}) {
    SCOPED_TRACE(strsignal(signo));
    journal_case c;
    {
      e2e::Session s(c.options());
      s.start({"f"});
      ASSERT_TRUE(s.wait_text("first")) << s.dump();
      s.step("A");
      struct termios raw;
      ASSERT_EQ(tcgetattr(s.master_fd(), &raw), 0);
      // Checks that line mode really was off while editing; otherwise finding it on after the
      // crash would prove nothing.
      EXPECT_EQ(raw.c_lflag & ICANON, 0u);
      kill(s.pid(), signo);
      // Death by a signal is reported as 128 plus its number, so SIGSEGV, 11, gives 139. A handler
      // that restored the terminal and then exited normally would fail here.
      EXPECT_EQ(s.wait_exit(), 128 + signo);
      struct termios back;
      ASSERT_EQ(tcgetattr(s.master_fd(), &back), 0);
      EXPECT_NE(back.c_lflag & ICANON, 0u);
      EXPECT_NE(back.c_lflag & ECHO, 0u);
    }
    e2e::Session s(c.options());
    s.start({"f"});
    ASSERT_TRUE(s.wait_text("Recover unsaved changes of ")) << s.dump();
    s.keys("y");
    ASSERT_TRUE(s.wait_row(0, "Afirst")) << s.dump();
  }
}

}  // namespace
