// The editor as the Debian package installs it. QV_PACKAGE_ROOT names a root
// holding the unpacked package, the libraries the editor links and a vt100
// entry, nothing else; the editor runs there as /usr/bin/quarvel (chroot, in
// a user namespace when not run as root), so that it can find only what the
// package brought. Run by package_test.sh once the package is unpacked.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "e2e/harness.h"

namespace {

std::string package_root() {
  const char* root = std::getenv("QV_PACKAGE_ROOT");
  return root != nullptr ? root : "";
}

// The full path of program, looked for along our PATH and the system
// directories (the session's own PATH is the one the editor gets).
std::string find_program(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string dirs = std::string(path != nullptr ? path : "") + ":/usr/sbin:/sbin:/usr/bin:/bin";
  for (size_t start = 0; start <= dirs.size();) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string candidate = dirs.substr(start, end - start) + "/" + program;
    if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return program;
}

// A vt100 session without a home directory; the program is the launcher
// that installed_args gives its arguments.
e2e::Options installed_options() {
  e2e::Options o;
  o.term = "vt100";
  o.program = find_program(geteuid() == 0 ? "chroot" : "unshare");
  o.env = {{"HOME", "/nonexistent"}, {"PATH", "/usr/bin:/bin"}};
  return o;
}

// The launcher's arguments that run root's /usr/bin/quarvel with args.
std::vector<std::string> installed_args(const std::string& root, const std::vector<std::string>& args = {}) {
  std::vector<std::string> argv{root, "/usr/bin/quarvel"};
  if (geteuid() != 0) argv.insert(argv.begin(), {"-r", "chroot"});
  argv.insert(argv.end(), args.begin(), args.end());
  return argv;
}

// Line n (from 1) of the help file in the source tree.
std::string source_help_line(int n) {
  const std::string text = e2e::read_file(QV_SOURCE_DIR "/share/ovrex.hlp");
  size_t start = 0;
  for (int i = 1; i < n; ++i) start = text.find('\n', start) + 1;
  return text.substr(start, text.find('\n', start) - start);
}

class InstalledEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    root = package_root();
    ASSERT_FALSE(root.empty()) << "QV_PACKAGE_ROOT must name the unpacked package";
    ASSERT_TRUE(e2e::file_exists(root + "/usr/bin/quarvel")) << root;
  }
  std::string root;
};

TEST_F(InstalledEditor, MetaQuestionShowsThePackagedHelpFile) {
  e2e::Session s(installed_options());
  s.start(installed_args(root));
  ASSERT_TRUE(s.wait_text("Quarvel " QV_VERSION)) << s.dump();
  s.keys("M-?");
  ASSERT_TRUE(s.wait_text(source_help_line(2))) << s.dump();
  EXPECT_TRUE(s.wait_text(source_help_line(3))) << s.dump();
  EXPECT_TRUE(s.wait_text("ovrex.hlp")) << s.dump();
  EXPECT_TRUE(s.wait_text("(View)")) << s.dump();
  s.keys("^X^C");
  EXPECT_EQ(s.wait_exit(), 0);
}

// The same root without the help file: the editor finds none, so the help
// shown above can only have been the package's.
TEST_F(InstalledEditor, WithoutThePackagedHelpFileNoneIsFound) {
  const std::string help = root + "/usr/lib/ovrex.hlp";
  const std::string away = help + ".away";
  ASSERT_EQ(std::rename(help.c_str(), away.c_str()), 0);
  struct Restore {
    std::string from, to;
    ~Restore() { std::rename(from.c_str(), to.c_str()); }
  } restore{away, help};
  e2e::Session s(installed_options());
  s.start(installed_args(root));
  ASSERT_TRUE(s.wait_text("Quarvel " QV_VERSION)) << s.dump();
  s.keys("M-?");
  EXPECT_TRUE(s.wait_row(23, "(Help file is not online)")) << s.dump();
  s.keys("^X^C");
  EXPECT_EQ(s.wait_exit(), 0);
}

TEST_F(InstalledEditor, EditsAndSavesAFile) {
  e2e::write_file(root + "/tmp/note.txt", "first line\n");
  e2e::Session s(installed_options());
  s.start(installed_args(root, {"/tmp/note.txt"}));
  ASSERT_TRUE(s.wait_text("first line")) << s.dump();
  s.keys("added ^X^S");
  ASSERT_TRUE(s.wait_row(23, "(Wrote 1 line)")) << s.dump();
  s.keys("^X^C");
  EXPECT_EQ(s.wait_exit(), 0);
  EXPECT_EQ(e2e::read_file(root + "/tmp/note.txt"), "added first line\n");
}

}  // namespace
