// Work files of pipes and filters and the quoting of their paths.
#include "shell/shell.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// An empty result can mean that the command printed nothing or that popen failed; the exit status
// is not passed on.
std::string run_shell(const std::string& cmd) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[256];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

TEST(ShellQuote, SurvivesTheShellUnchanged) {
  for (const char* text : {"plain", "with space", "it's", "$HOME `id` $(id) ;|&<>*?", "''", ""}) {
    // printf %s adds no newline and does not read the text as a format, so the output can be
    // compared byte for byte.
    std::string cmd = "printf %s " + qv::shell_quote(text);
    EXPECT_EQ(run_shell(cmd), text) << text;
  }
}

TEST(WorkFile, FreshPrivateFileInTmpdir) {
  char dir[] = "/tmp/qvwfXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  setenv("TMPDIR", dir, 1);
  char a[qv::FILE_NAME_LEN], b[qv::FILE_NAME_LEN];
  ASSERT_TRUE(qv::make_work_file("pipe", a));
  ASSERT_TRUE(qv::make_work_file("pipe", b));
  EXPECT_STRNE(a, b);
  EXPECT_EQ(std::string(a).rfind(std::string(dir) + "/qvpipe", 0), 0u) << a;
  // lstat does not follow a symbolic link, so the S_ISREG check below would fail if the name were
  // a link.
  struct stat st;
  ASSERT_EQ(lstat(a, &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(st.st_size, 0);
  EXPECT_EQ(st.st_mode & 077, 0u);  // nobody else may read the user's text
  unlink(a);
  unlink(b);
  rmdir(dir);
}

TEST(WorkFile, TooDeepOrMissingTmpdirFallsBackToTmp) {
  // With "/tmp/" in front this is FILE_NAME_LEN + 5 characters, too long for the name buffer even
  // before a file name is added.
  std::string deep = "/tmp/" + std::string(qv::FILE_NAME_LEN, 'd');
  for (const char* tmpdir : {deep.c_str(), ""}) {
    setenv("TMPDIR", tmpdir, 1);
    char p[qv::FILE_NAME_LEN];
    ASSERT_TRUE(qv::make_work_file("fin", p));
    EXPECT_EQ(std::string(p).rfind("/tmp/qvfin", 0), 0u) << p;
    EXPECT_LT(std::strlen(p), static_cast<size_t>(qv::FILE_NAME_LEN));
    unlink(p);
  }
}

// A TMPDIR that fits but does not exist is an error, not a case for the /tmp fallback, and the
// name comes back empty.
TEST(WorkFile, UnwritableTmpdirFails) {
  setenv("TMPDIR", "/nonexistent-qv-dir", 1);
  char p[qv::FILE_NAME_LEN];
  EXPECT_FALSE(qv::make_work_file("fin", p));
  EXPECT_STREQ(p, "");
}

}  // namespace
