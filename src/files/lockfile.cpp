// Lock files on disk: "NAME.lock~" beside the file, holding "user@host".
#include "files/files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace qv {

namespace {

constexpr int HOST_NAME_LEN = 64;
constexpr const char LOCK_SUFFIX[] = ".lock~";

char lock_text[LOCK_TEXT_LEN + 1];  // holder text returned by dolock

// Builds the lock file name; false (errno ENAMETOOLONG) when it does not fit.
bool lock_name(char* out, const char* fname) {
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
  ssize_t n = ::read(fd, lock_text, LOCK_TEXT_LEN);
  if (n > 0) {
    ::close(fd);
    lock_text[n] = '\0';
    return lock_text;
  }
  char owner[LOCK_TEXT_LEN + HOST_NAME_LEN];
  owner_text(owner, sizeof owner);
  ::lseek(fd, 0, SEEK_SET);
  ssize_t ignored = ::write(fd, owner, std::strlen(owner));
  (void)ignored;
  ::close(fd);
  return nullptr;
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
