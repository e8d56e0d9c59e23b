// Saving without ever destroying the file on disk: the new contents go to a
// temporary file beside the target, which replaces the target only once it is
// complete and on disk. A full disk or an I/O error thus leaves the original.
#include "files/files.h"

#include <fcntl.h>
#include <sys/stat.h>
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

// A temporary file beside target with the permissions (and owner) that target
// has, or that a newly created target would get. -1 when that cannot be done.
int make_temp(const std::string& target, const struct stat* st, std::string& temp) {
  size_t slash = target.rfind('/');
  std::string dir = slash == std::string::npos ? "." : target.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  if (base.empty()) return -1;
  if (slash == std::string::npos) dir += "/";
  temp = dir + "." + base.substr(0, TEMP_BASE_CHARS) + ".qvXXXXXX";
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return -1;
  bool ok = true;
  if (st != nullptr) {
    // An owner or group that cannot be kept would change who the file belongs to.
    if ((st->st_uid != ::geteuid() || st->st_gid != ::getegid()) &&
        ::fchown(fd, st->st_uid, st->st_gid) != 0) {
      ok = false;
    }
    // After fchown, which may clear set-id bits.
    if (ok && ::fchmod(fd, st->st_mode & 07777) != 0) ok = false;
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
  return open_in_place(fn);
}

int replace_close(FILE* fp, int keep) {
  if (!pending.active) {
    bool ok = keep && std::fflush(fp) == 0 && !std::ferror(fp);
    // Written in itself: what is left of the old text past the new goes now.
    if (ok && pending.in_place) {
      const long end = std::ftell(fp);
      ok = end >= 0 && ::ftruncate(::fileno(fp), end) == 0;
    }
    pending = replacement{};
    if (std::fclose(fp) != 0) ok = false;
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
  return STATUS_TRUE;
}

}  // namespace qv
