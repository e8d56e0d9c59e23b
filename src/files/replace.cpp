// Saving without ever destroying the file on disk: the new contents go to a
// temporary file beside the target, which replaces the target only once it is
// complete and on disk. A full disk or an I/O error thus leaves the original.
// A temporary file is ".NAME.qvXXXXXX" and holds an advisory lock while its
// save runs: one that nobody holds was left by a save that was killed, and the
// next save of that file removes it.
#include "files/files.h"

#include "files/journal_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>

namespace qv {

namespace {

constexpr int MAX_LINK_HOPS = 40;
constexpr size_t TEMP_BASE_CHARS = 200;  // keeps the temporary name within NAME_MAX

struct replacement {
  bool active = false;    // the open stream is a temporary file
  bool in_place = false;  // the open stream writes the target itself, from its start
  std::string target;     // the file it will replace
  std::string temp;       // the temporary file
  int copy = -1;          // in place: the copy of the old text in the journal directory
};
replacement pending;  // the file being written now: set when opened, cleared when closed

// The file that writing fn would really change: fn with symbolic links followed.
// False when the links do not end (a loop).
bool resolve_links(const char* fn, std::string& path) {
  path = fn;
  for (int hops = 0; hops < MAX_LINK_HOPS; ++hops) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    char buf[PATH_MAX];
    ssize_t n = ::readlink(path.c_str(), buf, sizeof buf - 1);
    if (n < 0) return false;
    buf[n] = '\0';
    size_t slash = path.rfind('/');
    if (buf[0] == '/' || slash == std::string::npos) {
      path = buf;
    } else {
      path = path.substr(0, slash + 1) + buf;
    }
  }
  return false;
}

mode_t creation_mask() {
  mode_t m = ::umask(0);
  ::umask(m);
  return m;
}

// Removes the temporary files of earlier saves of base in dir that were killed:
// files of ours of the temporary name that no running save holds.
void remove_left_temps(const std::string& dir, const std::string& prefix) {
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return;
  while (struct dirent* e = ::readdir(d)) {
    const std::string n = e->d_name;
    if (n.size() != prefix.size() + 6 || n.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string path = dir + n;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      ::unlink(path.c_str());
    }
    ::close(fd);
  }
  ::closedir(d);
}

// Copies the extended attributes of from (ACLs among them) to the open fd;
// false when one cannot be copied.
bool copy_attributes(const std::string& from, int fd) {
  const ssize_t n = ::listxattr(from.c_str(), nullptr, 0);
  if (n < 0) return errno == ENOTSUP;
  if (n == 0) return true;
  std::string names(static_cast<size_t>(n), '\0');
  const ssize_t got = ::listxattr(from.c_str(), names.data(), names.size());
  if (got < 0) return false;
  names.resize(static_cast<size_t>(got));
  for (size_t at = 0; at < names.size();) {
    const std::string name = names.c_str() + at;
    at += name.size() + 1;
    if (name.empty()) continue;
    const ssize_t len = ::getxattr(from.c_str(), name.c_str(), nullptr, 0);
    if (len < 0) return false;
    std::string value(static_cast<size_t>(len), '\0');
    const ssize_t vlen = ::getxattr(from.c_str(), name.c_str(), value.data(), value.size());
    if (vlen < 0 || ::fsetxattr(fd, name.c_str(), value.data(), static_cast<size_t>(vlen), 0) != 0) return false;
  }
  return true;
}

// A temporary file beside target with the permissions (and owner) that target
// has, or that a newly created target would get, and its extended attributes
// and ACL. -1 when that cannot be done.
int make_temp(const std::string& target, const struct stat* st, std::string& temp) {
  size_t slash = target.rfind('/');
  std::string dir = slash == std::string::npos ? "." : target.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  if (base.empty()) return -1;
  if (slash == std::string::npos) dir += "/";
  const std::string prefix = "." + base.substr(0, TEMP_BASE_CHARS) + ".qv";
  remove_left_temps(dir, prefix);
  temp = dir + prefix + "XXXXXX";
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return -1;
  bool ok = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  if (st != nullptr) {
    // An owner or group that cannot be kept would change who the file belongs to.
    if ((st->st_uid != ::geteuid() || st->st_gid != ::getegid()) &&
        ::fchown(fd, st->st_uid, st->st_gid) != 0) {
      ok = false;
    }
    // After fchown, which may clear set-id bits.
    if (ok && ::fchmod(fd, st->st_mode & 07777) != 0) ok = false;
    // The ACL after the mode, so that its mask stays the file's own.
    if (ok && !copy_attributes(target, fd)) ok = false;
  } else if (::fchmod(fd, 0666 & ~creation_mask()) != 0) {
    ok = false;
  }
  if (!ok) {
    ::close(fd);
    ::unlink(temp.c_str());
    return -1;
  }
  return fd;
}

FILE* open_replacement(const std::string& target) {
  struct stat st;
  bool exists = ::stat(target.c_str(), &st) == 0;
  if (exists) {
    // Several links or a special file lose their identity when replaced; a file
    // the user may not write must not be replaced behind its back either.
    if (!S_ISREG(st.st_mode) || st.st_nlink != 1) return nullptr;
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return nullptr;
  } else if (errno != ENOENT) {
    return nullptr;
  }
  std::string temp;
  int fd = make_temp(target, exists ? &st : nullptr, temp);
  if (fd < 0) return nullptr;
  FILE* fp = ::fdopen(fd, "w");
  if (fp == nullptr) {
    ::close(fd);
    ::unlink(temp.c_str());
    return nullptr;
  }
  pending.active = true;
  pending.target = target;
  pending.temp = temp;
  return fp;
}

// Writing a regular file in itself: the room the new text needs is reserved
// before a byte of the old is overwritten.
FILE* open_in_place(const char* fn) {
  struct stat st;
  if (ffwsize < 0 || ::stat(fn, &st) != 0 || !S_ISREG(st.st_mode)) return open_stream(fn, true);
  const int fd = ::open(fn, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  if (ffwsize > st.st_size) {
    const int e = ::posix_fallocate(fd, 0, static_cast<off_t>(ffwsize));
    if (e != 0) {
      // A failed reservation may have grown the file: give it its old size back
      // (nothing more can be done if that fails too).
      const bool restored = ::ftruncate(fd, st.st_size) == 0;
      static_cast<void>(restored);
      ::close(fd);
      errno = e;
      return nullptr;
    }
  }
  FILE* fp = ::fdopen(fd, "w");  // fdopen does not truncate
  if (fp == nullptr) {
    ::close(fd);
    return nullptr;
  }
  pending.in_place = true;
  return fp;
}

}  // namespace

FILE* replace_open(const char* fn) {
  pending = replacement{};
  std::string target;
  if (resolve_links(fn, target)) {
    if (FILE* fp = open_replacement(target)) return fp;
  }
  // Written in itself: the old text is kept, synced, until the new one is on disk.
  const int copy = journal_copy_before_write(fn);
  FILE* fp = open_in_place(fn);
  if (fp == nullptr) {
    journal_copy_done(copy);
    return nullptr;
  }
  pending.copy = copy;
  return fp;
}

int replace_close(FILE* fp, int keep) {
  if (!pending.active) {
    bool ok = keep && std::fflush(fp) == 0 && !std::ferror(fp);
    // Written in itself: what is left of the old text past the new goes now.
    if (ok && pending.in_place) {
      const long end = std::ftell(fp);
      ok = end >= 0 && ::ftruncate(::fileno(fp), end) == 0;
    }
    // On disk before the save is reported.
    struct stat st;
    if (ok && ::fstat(::fileno(fp), &st) == 0 && S_ISREG(st.st_mode) && ::fdatasync(::fileno(fp)) != 0) ok = false;
    const int copy = pending.copy;
    pending = replacement{};
    if (std::fclose(fp) != 0) ok = false;
    // A failed write leaves the copy: the file may be damaged.
    if (ok) {
      journal_copy_done(copy);
    } else if (copy >= 0) {
      ::close(copy);
    }
    return ok ? STATUS_TRUE : STATUS_FALSE;
  }
  replacement r = pending;
  pending = replacement{};
  // The data must be on disk before the name points at it; the file's own
  // metadata was set at creation, so fdatasync is enough.
  bool ok = keep && std::fflush(fp) == 0 && !std::ferror(fp) && ::fdatasync(::fileno(fp)) == 0;
  if (std::fclose(fp) != 0) ok = false;
  if (ok && ::rename(r.temp.c_str(), r.target.c_str()) != 0) ok = false;
  if (!ok) {
    int saved = errno;
    ::unlink(r.temp.c_str());
    errno = saved;
    return STATUS_FALSE;
  }
  // The new name is on disk too: a power cut cannot bring the old file back.
  const size_t slash = r.target.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : r.target.substr(0, slash);
  const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return STATUS_TRUE;
}

}  // namespace qv
