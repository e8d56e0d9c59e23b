// Faults around the real editor: signals and a vanished terminal while several
// buffers are changed and one of them cannot be saved, a full disk and a
// read-only directory during save, write-file, quick-exit and the signal
// saves. The text on disk is never truncated or damaged, nothing is left
// behind, and every buffer that can be saved is.
#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <set>

#include "e2e/harness.h"

namespace {

constexpr int MSG = 23;  // the message line of a 24-row screen

// Opened up again before it is removed: a test makes parts of it read-only.
struct Dir : e2e::TempDir {
  Dir() : TempDir("qvfault") {}
  ~Dir() { chmod_tree(); }
  void chmod_tree() const {
    ::chmod(path.c_str(), 0755);
    ::chmod(at("ro").c_str(), 0755);
  }
};

using e2e::entries;

bool is_directory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// a, b and c read and changed; then b's file is replaced by a directory, and
// `end` ends the session some way. No file is written, no lock is left, and
// the changes of a and c come back at the next start on them.
void three_changed_end_keeps_journals(const std::function<void(e2e::Session&)>& end, const char* how) {
  SCOPED_TRACE(how);
  Dir d;
  e2e::TempDir state("qvstate");
  e2e::write_file(d.at("a"), "alpha\n");
  e2e::write_file(d.at("b"), "beta\n");
  e2e::write_file(d.at("c"), "gamma\n");
  e2e::Options o = e2e::home_in(d.path);
  o.env.push_back({"XDG_STATE_HOME", state.path});
  {
    e2e::Session s(o);
    s.start({"a", "b", "c"});
    ASSERT_TRUE(s.wait_row(0, "alpha")) << s.dump();
    s.keys("A");
    ASSERT_TRUE(s.wait_row(0, "Aalpha")) << s.dump();
    s.keys("^X^Fb<RET>");
    ASSERT_TRUE(s.wait_row(0, "beta")) << s.dump();
    s.keys("B");
    ASSERT_TRUE(s.wait_row(0, "Bbeta")) << s.dump();
    s.keys("^X^Fc<RET>");
    ASSERT_TRUE(s.wait_row(0, "gamma")) << s.dump();
    s.keys("C");
    ASSERT_TRUE(s.wait_row(0, "Cgamma")) << s.dump();
    s.settle();
    ASSERT_EQ(::unlink(d.at("b").c_str()), 0);
    ASSERT_EQ(::mkdir(d.at("b").c_str(), 0755), 0);
    end(s);
    EXPECT_EQ(s.wait_exit(), 0) << s.dump();
  }
  EXPECT_EQ(e2e::read_file(d.at("a")), "alpha\n");
  EXPECT_EQ(e2e::read_file(d.at("c")), "gamma\n");
  EXPECT_TRUE(is_directory(d.at("b")));
  EXPECT_EQ(entries(d.path), (std::set<std::string>{"a", "b", "c"}));  // no locks, no temporaries
  for (const auto& [file, text] : {std::pair{"a", "Aalpha"}, std::pair{"c", "Cgamma"}}) {
    e2e::Session s(o);
    s.start({file});
    ASSERT_TRUE(s.wait_text("Recover unsaved changes of ")) << s.dump();
    s.keys("y");
    ASSERT_TRUE(s.wait_row(0, text)) << s.dump();
  }
}

TEST(FaultSignals, EveryWayOfEndingKeepsTheJournalsAndWritesNoFile) {
  three_changed_end_keeps_journals([](e2e::Session& s) { kill(s.pid(), SIGHUP); }, "hang-up");
  three_changed_end_keeps_journals([](e2e::Session& s) { kill(s.pid(), SIGTERM); }, "termination");
  for (int signo : {SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGPWR}) {
    three_changed_end_keeps_journals([signo](e2e::Session& s) { kill(s.pid(), signo); }, strsignal(signo));
  }
  three_changed_end_keeps_journals(
      [](e2e::Session& s) {
        // The terminal goes away: the pty's master is closed (its number then
        // reads the end of /dev/null, so the session sees the end of output).
        const int fd = s.master_fd();
        const int nul = ::open("/dev/null", O_RDONLY);
        ASSERT_GE(nul, 0);
        ASSERT_EQ(::dup2(nul, fd), fd);
        ::close(nul);
      },
      "terminal closed");
}

// A 512-byte file size limit (SIGXFSZ ignored): any save of more fails.
e2e::Options size_limited(const Dir& d) {
  e2e::Options o = e2e::home_in(d.path);
  o.program = "/bin/sh";
  return o;
}

std::vector<std::string> limited_args(const std::vector<std::string>& files) {
  std::vector<std::string> args{"-c", "ulimit -f 1; trap '' XFSZ; exec \"$0\" \"$@\"", QV_BINARY};
  args.insert(args.end(), files.begin(), files.end());
  return args;
}

// Redraws (^L empties the message line) and waits until that is seen, so that
// the next message cannot be confused with the last one.
bool cleared(e2e::Session& s) {
  s.keys("^L");
  return s.wait_row(MSG, "");
}

bool save_failed(e2e::Session& s) {
  return s.wait_for([&] {
    const std::string m = s.row(MSG);
    return m == "Write I/O error: File too large" || m == "Error closing file: File too large";
  });
}

TEST(FaultFullDisk, SaveWriteFileQuickExitAndTheSignalSaveNeverTruncate) {
  for (int signo : {SIGHUP, SIGTERM}) {
    SCOPED_TRACE(signo);
    Dir d;
    const std::string original = "keep me\n", other = "other file\n";
    e2e::write_file(d.at("full.txt"), original);
    e2e::write_file(d.at("other.txt"), other);
    e2e::Session s(size_limited(d));
    s.start(limited_args({"full.txt"}));
    ASSERT_TRUE(s.wait_row(0, "keep me")) << s.dump();
    const std::string line(100, 'z');
    for (int i = 0; i < 8; ++i) s.type(line + "\r");
    ASSERT_TRUE(s.wait_text("keep me")) << s.dump();
    s.settle();

    s.keys("^X^S");
    ASSERT_TRUE(save_failed(s)) << s.dump();
    EXPECT_EQ(e2e::read_file(d.at("full.txt")), original);

    ASSERT_TRUE(cleared(s)) << s.dump();
    s.keys("^X^Wother.txt<RET>");
    ASSERT_TRUE(s.wait_row(MSG, "File exists, overwrite (y/n)?")) << s.dump();
    s.keys("y");
    ASSERT_TRUE(save_failed(s)) << s.dump();
    EXPECT_EQ(e2e::read_file(d.at("other.txt")), other);

    ASSERT_TRUE(cleared(s)) << s.dump();
    s.keys("M-Z");  // quick-exit: the failed save keeps the editor running
    ASSERT_TRUE(save_failed(s)) << s.dump();
    ASSERT_TRUE(cleared(s)) << s.dump();
    EXPECT_FALSE(s.exited());
    EXPECT_EQ(e2e::read_file(d.at("full.txt")), original);

    kill(s.pid(), signo);  // the save fails again; the exit goes on
    EXPECT_EQ(s.wait_exit(), 0) << s.dump();
    EXPECT_EQ(e2e::read_file(d.at("full.txt")), original);
    EXPECT_EQ(e2e::read_file(d.at("other.txt")), other);
    EXPECT_EQ(entries(d.path), (std::set<std::string>{"full.txt", "other.txt"}));
  }
}

// The editor as an unprivileged user (root ignores permissions) in a directory
// it cannot write, on a file it cannot write.
TEST(FaultReadOnly, SaveWriteFileQuickExitAndTheSignalSaveChangeNothing) {
  Dir d;
  ::chmod(d.path.c_str(), 0755);
  const std::string ro = d.at("ro");
  ASSERT_EQ(::mkdir(ro.c_str(), 0755), 0);
  const std::string original = "read only\n";
  e2e::write_file(ro + "/f.txt", original);
  ::chmod((ro + "/f.txt").c_str(), 0444);
  ::chmod(ro.c_str(), 0555);
  e2e::Options o = e2e::home_in(d.path);
  o.cwd = ro;
  std::vector<std::string> args{"f.txt"};
  if (geteuid() == 0) {
    o.program = "/usr/bin/setpriv";
    args = {"--reuid=65534", "--regid=65534", "--clear-groups", QV_BINARY, "f.txt"};
  }
  e2e::Session s(o);
  s.start(args);
  ASSERT_TRUE(s.wait_row(0, "read only")) << s.dump();
  s.keys("x");
  ASSERT_TRUE(s.wait_row(0, "xread only")) << s.dump();
  const char* attempts[] = {"^X^S", "^X^Wnew.txt<RET>", "M-Z"};
  for (const char* keys : attempts) {
    SCOPED_TRACE(keys);
    ASSERT_TRUE(cleared(s)) << s.dump();
    s.keys(keys);
    ASSERT_TRUE(s.wait_row(MSG, "Cannot open file for writing: Permission denied")) << s.dump();
    EXPECT_FALSE(s.exited());
  }
  kill(s.pid(), SIGHUP);
  EXPECT_EQ(s.wait_exit(), 0) << s.dump();
  EXPECT_EQ(e2e::read_file(ro + "/f.txt"), original);
  EXPECT_EQ(entries(ro), std::set<std::string>{"f.txt"});
}

}  // namespace

namespace {

// The real editor in a small address space: yanking a megabyte at a time
// until memory runs out reports it, keeps the text and the editor running.
// (AddressSanitizer reserves far more address space than any such limit.)
TEST(FaultMemory, YankingUntilMemoryRunsOutKeepsTheEditorAndItsText) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "an address space limit cannot work under AddressSanitizer";
#else
  Dir d;
  e2e::write_file(d.at("m.txt"), std::string(1000, 'm') + "\nlast line\n");
  e2e::Options o = e2e::home_in(d.path);
  o.program = "/bin/sh";
  e2e::Session s(o);
  s.start({"-c", "ulimit -v 200000; exec \"$0\" m.txt", QV_BINARY});
  ASSERT_TRUE(s.wait_text("mmmm")) << s.dump();
  // Copy the long line and its line end, then yank it a thousand times a turn.
  s.keys("M-.^NM-W");
  bool out = false;
  for (int turn = 0; turn < 400 && !out; ++turn) {
    ASSERT_TRUE(cleared(s)) << s.dump();
    const size_t m = s.mark();
    s.keys("^U1000^Y^X=");  // the position report shows once the yank is done
    ASSERT_TRUE(s.wait_for([&] { return s.row(MSG).rfind("Line ", 0) == 0; }, 30000)) << s.dump();
    out = s.since(m).find("(OUT OF MEMORY)") != std::string::npos;
    ASSERT_FALSE(s.exited()) << s.dump();
  }
  ASSERT_TRUE(out) << "memory never ran out\n" << s.dump();
  // Still working: to the start, and the original text is there.
  s.keys("^G^L");
  ASSERT_TRUE(s.wait_row(MSG, "")) << s.dump();
  s.keys("M-<LT>");
  ASSERT_TRUE(s.wait_row(0, std::string(79, 'm') + "$")) << s.dump();
  // The last line is still in the text (the yank may have stopped inside a
  // line, so it may no longer stand alone): a search finds it.
  const size_t m = s.mark();
  s.keys("^Slast line<ESC>^X=");
  ASSERT_TRUE(s.wait_for([&] { return s.row(MSG).rfind("Line ", 0) == 0; }, 30000)) << s.dump();
  EXPECT_EQ(s.since(m).find("Not found"), std::string::npos) << s.dump();
  s.keys("^U1^X^C");
  EXPECT_EQ(s.wait_exit(10000), 1) << s.dump();
  EXPECT_EQ(e2e::read_file(d.at("m.txt")), std::string(1000, 'm') + "\nlast line\n");
#endif
}

}  // namespace
