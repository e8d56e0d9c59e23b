// Security of the real editor: restricted mode refuses every file and shell
// command (no file appears, no process runs), typed file names are never run
// by a shell, planted symbolic links are not followed, and startup files in
// untrusted places do not run.
#include <dirent.h>
#include <gtest/gtest.h>

#include <set>

#include "e2e/harness.h"

namespace {

constexpr int MSG = 23;

struct Dir : e2e::TempDir {
  Dir() : TempDir("qvsec") {}
};

using e2e::entries;

// Children of pid now (from /proc; empty when it has none).
std::string children_of(pid_t pid) {
  const std::string p = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children";
  std::string c = e2e::read_file(p);
  c.erase(c.find_last_not_of(' ') + 1);
  return c;
}

// The editor in dir with HOME elsewhere (an empty directory of its own).
struct Editor {
  Dir home;
  e2e::Session s;
  explicit Editor(const Dir& d) : s(options(d, home)) {}
  static e2e::Options options(const Dir& d, const Dir& home) {
    e2e::Options o;
    o.cwd = d.path;
    o.env = {{"HOME", home.path}, {"SHELL", "/bin/sh"}};
    return o;
  }
  bool cleared() {
    s.keys("^L");
    return s.wait_row(MSG, "");
  }
};

TEST(RestrictedMode, EveryFileAndShellCommandRefusesAndLeavesNoTrace) {
  Dir d;
  e2e::write_file(d.at("f.txt"), "text\n");
  Editor e(d);
  e.s.start({"-r", "f.txt"});
  ASSERT_TRUE(e.s.wait_row(0, "text")) << e.s.dump();
  const std::set<std::string> before = entries(d.path);  // the file and its lock

  // By name, each command refuses before it asks for anything.
  const char* commands[] = {"find-file", "read-file", "insert-file", "view-file",
                            "write-file", "change-file-name", "shell-command", "pipe-command",
                            "filter-buffer", "execute-program", "i-shell"};
  for (const char* name : commands) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(e.cleared()) << e.s.dump();
    e.s.keys("M-X");
    e.s.type(name);
    e.s.keys("<RET>");
    ASSERT_TRUE(e.s.wait_row(MSG, "(That command is RESTRICTED)")) << e.s.dump();
  }
  // From command lines, with every argument given, and the variable that
  // would name another file for save-file.
  const char* lines[] = {"shell-command \"touch ran1\"", "pipe-command \"touch ran2\"",
                         "filter-buffer \"touch ran3\"", "execute-program \"touch ran4\"",
                         "write-file \"written.txt\"", "find-file \"new.txt\"",
                         "change-file-name \"renamed.txt\"", "set $cfname \"escaped.txt\""};
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    ASSERT_TRUE(e.cleared()) << e.s.dump();
    e.s.keys("M-Xexecute-command-line<RET>");
    ASSERT_TRUE(e.s.wait_text(": ")) << e.s.dump();
    e.s.type(line);
    e.s.keys("<RET>");
    ASSERT_TRUE(e.s.wait_row(MSG, "(That command is RESTRICTED)")) << e.s.dump();
  }
  EXPECT_EQ(children_of(e.s.pid()), "");
  // save-file still works, on the file the user named when starting.
  e.s.keys("x^X^S");
  ASSERT_TRUE(e.s.wait_row(MSG, "(Wrote 1 line)")) << e.s.dump();
  EXPECT_EQ(e2e::read_file(d.at("f.txt")), "xtext\n");
  EXPECT_EQ(entries(d.path), before);
  e.s.keys("^X^C");
  EXPECT_EQ(e.s.wait_exit(), 0);
  EXPECT_EQ(entries(d.path), std::set<std::string>{"f.txt"});
}

TEST(FileNameCompletion, ShellTextInATypedNameRunsNothing) {
  Dir d;
  e2e::write_file(d.at("present.txt"), "p\n");
  Editor e(d);
  e.s.start();
  ASSERT_TRUE(e.s.wait_text("Quarvel")) << e.s.dump();
  const char* typed[] = {"$(touch pwned1)", "`touch pwned2`", "x;touch pwned3", "x|touch pwned4",
                         "$(touch pwned5)*", "pres$(touch pwned6)"};
  for (const char* t : typed) {
    SCOPED_TRACE(t);
    ASSERT_TRUE(e.cleared()) << e.s.dump();
    e.s.keys("^X^F");
    ASSERT_TRUE(e.s.wait_text("Find file: ")) << e.s.dump();
    e.s.type(t);
    e.s.keys("<TAB><TAB>^G");
    ASSERT_TRUE(e.s.wait_row(MSG, "(Aborted)")) << e.s.dump();
  }
  EXPECT_EQ(children_of(e.s.pid()), "");
  EXPECT_EQ(entries(d.path), std::set<std::string>{"present.txt"});
  // Completion itself still works after all that.
  ASSERT_TRUE(e.cleared()) << e.s.dump();
  e.s.keys("^X^Fpre<TAB><RET>");
  ASSERT_TRUE(e.s.wait_row(0, "p")) << e.s.dump();
  e.s.keys("^X^C");
  EXPECT_EQ(e.s.wait_exit(), 0);
}

TEST(PlantedLinks, ALockFileThatIsASymbolicLinkIsNeverFollowed) {
  struct Case {
    const char* what;
    bool target_exists;
  };
  for (const Case& c : {Case{"to a file of the user", true}, Case{"dangling", false}}) {
    SCOPED_TRACE(c.what);
    Dir d;
    e2e::write_file(d.at("f.txt"), "text\n");
    if (c.target_exists) e2e::write_file(d.at("victim"), "precious\n");
    ASSERT_EQ(::symlink(d.at("victim").c_str(), d.at("f.txt.lock~").c_str()), 0);
    Editor e(d);
    e.s.start({"f.txt"});
    // No lock can be made there: the file is edited without one, and the
    // link is neither followed nor removed.
    ASSERT_TRUE(e.s.wait_text("(No lock: LOCK ERROR: not a regular file")) << e.s.dump();
    ASSERT_TRUE(e.s.wait_row(0, "text")) << e.s.dump();
    e.s.keys("typed^X^S");
    ASSERT_TRUE(e.s.wait_row(MSG, "(Wrote 1 line)")) << e.s.dump();
    e.s.keys("^U1^X^C");
    EXPECT_EQ(e.s.wait_exit(), 1);
    EXPECT_EQ(e2e::read_file(d.at("f.txt")), "typedtext\n");
    if (c.target_exists) {
      EXPECT_EQ(e2e::read_file(d.at("victim")), "precious\n");
    } else {
      EXPECT_FALSE(e2e::file_exists(d.at("victim")));
    }
    struct stat st;
    ASSERT_EQ(::lstat(d.at("f.txt.lock~").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
  }
}

TEST(StartupTrust, ADefaultStartupFileOutsideHomeRunsOnlyWhenTrustedAndThenRestricted) {
  const std::string script =
      "insert-string \"startup ran\"\n"
      "shell-command \"touch ran-shell\"\n"
      "write-file \"written.txt\"\n"
      "set $cfname \"escaped.txt\"\n"
      "save-file\n";
  struct Case {
    const char* what;
    int mode;
    bool other_owner;
    bool distrusted;  // else it runs, restricted
  };
  const Case cases[] = {
      {"writable by others", 0666, false, true},
      {"writable by the group", 0664, false, true},
      {"another user's", 0644, true, true},
      {"the user's own", 0644, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.other_owner && geteuid() != 0) {
      continue;  // only root can give a file away
    }
    Dir d;
    e2e::write_file(d.at(".ovrexrc"), script);
    ::chmod(d.at(".ovrexrc").c_str(), static_cast<mode_t>(c.mode));
    if (c.other_owner) {
      ASSERT_EQ(::chown(d.at(".ovrexrc").c_str(), 65534, 65534), 0);
    }
    Editor e(d);
    e.s.start();
    if (c.distrusted) {
      // Not run at all (its refusal message goes with the first redraw).
      ASSERT_TRUE(e.s.wait_text("Quarvel 4.0.15: main")) << e.s.dump();
      e.s.settle();
      EXPECT_EQ(e.s.row(0), "");
    } else {
      ASSERT_TRUE(e.s.wait_row(0, "startup ran")) << e.s.dump();
    }
    e.s.settle();
    e.s.keys("^U1^X^C");
    e.s.wait_exit();
    EXPECT_EQ(entries(d.path), std::set<std::string>{".ovrexrc"});
  }
}

}  // namespace
