// Lock files on disk: "NAME.lock~" beside the file, holding "user@host".
#include "files/files.h"

#include "core/message.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace qv {

namespace {

constexpr int HOST_NAME_LEN = 64;
constexpr const char LOCK_SUFFIX[] = ".lock~";

char lock_text[LOCK_TEXT_LEN + 1];  // holder text returned by dolock
int taken_fd = -1;                  // the lock file dolock took last, open and locked, until claimed
char taken_name[LOCK_NAME_LEN];     // its name

// Builds the lock file name, beside the file's resolved name (a link and its
// target share one lock); false (errno ENAMETOOLONG) when it does not fit.
bool lock_name(char* out, const char* fname) {
  char resolved[PATH_MAX];
  if (::realpath(fname, resolved) != nullptr) fname = resolved;
  int n = std::snprintf(out, LOCK_NAME_LEN, "%s%s", fname, LOCK_SUFFIX);
  if (n < 0 || n >= LOCK_NAME_LEN) {
    errno = ENAMETOOLONG;
    return false;
  }
  return true;
}

// "user@host" of the effective user; the password entry names the user.
void owner_text(char* out, size_t size) {
  char host[HOST_NAME_LEN + 1] = "";
  if (::gethostname(host, HOST_NAME_LEN) != 0) host[0] = '\0';
  host[HOST_NAME_LEN] = '\0';
  struct passwd* pw = ::getpwuid(::geteuid());
  if (pw != nullptr && pw->pw_name != nullptr) {
    std::snprintf(out, size, "%s@%s", pw->pw_name, host);
  } else {
    std::snprintf(out, size, "%ld@%s", static_cast<long>(::geteuid()), host);
  }
}

const char* not_regular(const struct stat& st) {
  errno = S_ISDIR(st.st_mode) ? EISDIR : S_ISLNK(st.st_mode) ? ELOOP : EINVAL;
  return "LOCK ERROR: not a regular file";
}

}  // namespace

const char* dolock(const char* fname) {
  char lname_buf[LOCK_NAME_LEN];
  if (!lock_name(lname_buf, fname)) return "LOCK ERROR: cannot access lock file";
  struct stat st;
  if (::lstat(lname_buf, &st) == 0 && !S_ISREG(st.st_mode)) return not_regular(st);
  // O_NOFOLLOW: a link put in place after the check cannot redirect the write.
  mode_t mask = ::umask(0);
  int fd = ::open(lname_buf, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0666);
  int open_errno = errno;
  ::umask(mask);
  if (fd < 0) {
    errno = open_errno;
    // Edited without a lock: no lock file may be made there, or the file's own
    // name is as long as the system allows and leaves no room for ".lock~".
    if (errno == EACCES || errno == EROFS || errno == ENAMETOOLONG) return nullptr;
    return "LOCK ERROR: cannot access lock file";
  }
  if (::fstat(fd, &st) == 0 && !S_ISREG(st.st_mode)) {
    ::close(fd);
    return not_regular(st);
  }
  // The editor that made a lock file holds an advisory lock on it while it
  // runs; the kernel drops it when that editor dies. Where advisory locks do
  // not work (some network file systems) the text alone decides.
  const bool advisory = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  const bool held = !advisory && errno == EWOULDBLOCK;
  struct stat now;
  if (advisory && (::lstat(lname_buf, &now) != 0 || ::fstat(fd, &st) != 0 || now.st_ino != st.st_ino ||
                   now.st_dev != st.st_dev)) {
    // Removed or replaced by its holder between the open and the lock: again.
    ::close(fd);
    return dolock(fname);
  }
  ssize_t n = ::read(fd, lock_text, LOCK_TEXT_LEN);
  // A holder that has made the file but not yet written its name.
  for (int tries = 0; held && n == 0 && tries < 50; ++tries) {
    ::usleep(10000);
    n = ::pread(fd, lock_text, LOCK_TEXT_LEN, 0);
  }
  if (n > 0 && !advisory) {
    ::close(fd);
    lock_text[n] = '\0';
    return lock_text;
  }
  if (n > 0) {
    // Nobody holds it: left by an editor that is gone.
    char holder[LOCK_TEXT_LEN + 1];
    int k = 0;
    for (; k < n; ++k) {
      const unsigned char c = static_cast<unsigned char>(lock_text[k]);
      holder[k] = c < 32 || c == 127 ? '?' : static_cast<char>(c);
    }
    holder[k] = '\0';
    mlwrite("(Stale lock of %s taken over)", holder);
  }
  char owner[LOCK_TEXT_LEN + HOST_NAME_LEN];
  owner_text(owner, sizeof owner);
  if (::ftruncate(fd, 0) != 0) {
    // The text of another stays; the lock is still ours by the advisory lock.
  }
  ssize_t ignored = ::pwrite(fd, owner, std::strlen(owner), 0);
  (void)ignored;
  if (!advisory) {
    ::close(fd);
    return nullptr;
  }
  if (taken_fd >= 0) ::close(taken_fd);
  taken_fd = fd;
  std::memcpy(taken_name, lname_buf, sizeof taken_name);
  return nullptr;
}

int lock_claim(char* name) {
  const int fd = taken_fd;
  taken_fd = -1;
  if (fd >= 0 && name != nullptr) std::memcpy(name, taken_name, LOCK_NAME_LEN);
  return fd;
}

void lock_drop(int fd, const char* name) {
  if (fd < 0) return;
  // Only the lock file this editor holds goes: one that replaced it is another's.
  struct stat a, b;
  if (::lstat(name, &a) == 0 && ::fstat(fd, &b) == 0 && a.st_ino == b.st_ino && a.st_dev == b.st_dev) {
    ::unlink(name);
  }
  ::close(fd);
}

const char* undolock(const char* fname) {
  char lname_buf[LOCK_NAME_LEN];
  if (!lock_name(lname_buf, fname)) return "LOCK ERROR: cannot remove lock file";
  if (::unlink(lname_buf) == 0) return nullptr;
  if (errno == EACCES || errno == EPERM || errno == ENOENT || errno == EROFS || errno == ENAMETOOLONG)
    return nullptr;
  return "LOCK ERROR: cannot remove lock file";
}

}  // namespace qv
