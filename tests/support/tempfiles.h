// Helpers for tests that touch files: a private temporary directory, whole-file reads
// and writes, and running a piece of a test in a child process (with a file
// size limit, or as an unprivileged user so that permissions apply to root too).
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace qvtest {

// A fresh directory /tmp/<tag>XXXXXX, removed with everything in it at the end.
struct TempDir {
  std::string path;
  explicit TempDir(const char* tag = "qvfiles") {
    std::string tmpl = std::string("/tmp/") + tag + "XXXXXX";
    char* p = ::mkdtemp(tmpl.data());
    path = p ? p : "";
    ::chmod(path.c_str(), 0755);  // an unprivileged child must reach it
  }
  ~TempDir() {
    std::error_code ec;
    // Read-only directories made by a test would stop the removal.
    for (auto& e : std::filesystem::recursive_directory_iterator(path, ec)) {
      if (e.is_directory(ec)) ::chmod(e.path().c_str(), 0755);
    }
    std::filesystem::remove_all(path, ec);
  }
  std::string file(const std::string& name) const { return path + "/" + name; }
  // Names in the directory, sorted.
  std::vector<std::string> entries() const {
    std::vector<std::string> out;
    for (auto& e : std::filesystem::directory_iterator(path)) out.push_back(e.path().filename());
    std::sort(out.begin(), out.end());
    return out;
  }
};

inline void write_bytes(const std::string& fn, const std::string& bytes) {
  std::ofstream out(fn, std::ios::binary | std::ios::trunc);
  out << bytes;
}

inline std::string read_bytes(const std::string& fn) {
  std::ifstream in(fn, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A lock file holding text that a running editor holds: the advisory lock on
// it is taken (through a descriptor of its own) while the object lives.
struct held_lock {
  int fd = -1;
  held_lock(const std::string& fn, const std::string& text) {
    write_bytes(fn, text);
    fd = ::open(fn.c_str(), O_RDWR | O_CLOEXEC);
    if (fd >= 0) ::flock(fd, LOCK_EX);
  }
  ~held_lock() {
    if (fd >= 0) ::close(fd);
  }
  held_lock(const held_lock&) = delete;
  held_lock& operator=(const held_lock&) = delete;
};

inline bool file_exists(const std::string& fn) { return ::access(fn.c_str(), F_OK) == 0; }

inline bool is_root() { return ::geteuid() == 0; }

// The uid and gid a root test drops to ("nobody", else 65534).
inline void unprivileged_ids(uid_t& uid, gid_t& gid) {
  struct passwd* pw = ::getpwnam("nobody");
  uid = pw ? pw->pw_uid : 65534;
  gid = pw ? pw->pw_gid : 65534;
}

// Gives a path to the user a root test drops to (no-op when not root).
inline void give_to_child_user(const std::string& path) {
  if (!is_root()) return;
  uid_t uid;
  gid_t gid;
  unprivileged_ids(uid, gid);
  if (::chown(path.c_str(), uid, gid) != 0) std::perror("chown");
}

struct ChildOptions {
  bool unprivileged = false;   // drop root to "nobody" first
  long file_size_limit = -1;   // RLIMIT_FSIZE in bytes, with SIGXFSZ ignored
};

// Runs fn in a child process and returns its exit status (or 128 + signal).
inline int run_in_child(const ChildOptions& opt, const std::function<int()>& fn) {
  std::fflush(nullptr);
  pid_t pid = ::fork();
  if (pid == 0) {
    if (opt.unprivileged && is_root()) {
      uid_t uid;
      gid_t gid;
      unprivileged_ids(uid, gid);
      if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) ::_exit(90);
    }
    if (opt.file_size_limit >= 0) {
      ::signal(SIGXFSZ, SIG_IGN);
      struct rlimit rl;
      rl.rlim_cur = rl.rlim_max = static_cast<rlim_t>(opt.file_size_limit);
      if (::setrlimit(RLIMIT_FSIZE, &rl) != 0) ::_exit(91);
    }
    int rc = fn();
    std::fflush(nullptr);
    ::_exit(rc);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + WTERMSIG(status);
}

}  // namespace qvtest
