// The terminal entries made for the tests (terminfo sources under
// tests/e2e/terminfo), compiled for the driver tests that run on a pty.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace qvtest {

// Compiles the test entry <name>.ti with tic into a fresh directory and returns
// it, for TERMINFO; a tic that fails fails the test.
inline std::string compile_entry(const std::string& name) {
  char tmpl[] = "/tmp/qvtiXXXXXX";
  const char* made = mkdtemp(tmpl);
  if (made == nullptr) {
    ADD_FAILURE() << "mkdtemp failed";
    return "";
  }
  const std::string dir = made;
  const std::string src = std::string(QV_TERMINFO_SRC_DIR) + "/" + name + ".ti";
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, 1);
      dup2(null, 2);
    }
    execlp("tic", "tic", "-x", "-o", dir.c_str(), src.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int st = 0;
  if (pid < 0 || waitpid(pid, &st, 0) < 0 || !WIFEXITED(st) || WEXITSTATUS(st) != 0) {
    ADD_FAILURE() << "tic failed for " << name;
  }
  return dir;
}

}  // namespace qvtest
