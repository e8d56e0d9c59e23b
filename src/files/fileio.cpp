// The line layer's state, opening and closing files.
#include "files/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "display/display.h"

namespace qv {

FILE* ffp = nullptr;
char* fline = nullptr;
int flen = 0;
int flinelen = 0;
int eofflag = FALSE;
int cryptflag = FALSE;
long long ffwsize = -1;

namespace {
bool writing = false;  // ffp was opened by ffwopen
// Whole files go through here: a system call per 4 KiB would cost more than the
// copying. One file is open at a time, so one buffer serves all of them.
char stream_buffer[FILE_BUFFER_SIZE];
}  // namespace

FILE* open_stream(const char* fn, bool write) {
  // Close-on-exec: the shell commands must not inherit an open text file.
  // Without O_NONBLOCK, opening a named pipe waits for its other end, and the
  // editor would hang with no way to interrupt it.
  const int mode = write ? O_WRONLY | O_CREAT | O_TRUNC : O_RDONLY;
  const int fd = ::open(fn, mode | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  // Once open, reads and writes block as usual, so a pipe with a partner is
  // read or written to its end.
  const int flags = ::fcntl(fd, F_GETFL);
  FILE* fp = nullptr;
  if (flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0) fp = ::fdopen(fd, write ? "w" : "r");
  if (fp == nullptr) ::close(fd);
  return fp;
}

namespace {

// A character or block device other than /dev/null has no end to read to
// (/dev/zero) or may act on being opened (a tape): it is not read as a file.
bool refused_device(const struct stat& st) {
  if (!S_ISCHR(st.st_mode) && !S_ISBLK(st.st_mode)) return false;
  struct stat null_st;
  return ::stat("/dev/null", &null_st) != 0 || null_st.st_rdev != st.st_rdev || !S_ISCHR(st.st_mode);
}

// Why a file that opened (or is about to) cannot be read, or 0.
int refusal(const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return EISDIR;  // a directory opens, but has no lines to give
  if (refused_device(st)) return ENOTSUP;
  return 0;
}

}  // namespace

int ffropen(const char* fn) {
  struct stat st;
  if (::stat(fn, &st) == 0 && refusal(st) != 0) {
    errno = refusal(st);
    return IO_NOT_FOUND;
  }
  FILE* fp = open_stream(fn, false);
  if (fp == nullptr) return IO_NOT_FOUND;
  // The file looked at may have been replaced before it was opened.
  if (::fstat(::fileno(fp), &st) != 0 || refusal(st) != 0) {
    const int err = refusal(st) != 0 ? refusal(st) : errno;
    std::fclose(fp);
    errno = err;
    return IO_NOT_FOUND;
  }
  // A regular file always has its next bytes at hand; a pipe, a socket or a
  // terminal may keep a read waiting for its writer.
  line_reader_start(::fileno(fp), !S_ISREG(st.st_mode));
  ffp = fp;
  writing = false;
  eofflag = FALSE;
  return IO_OK;
}

int ffwopen(const char* fn) {
  FILE* fp = replace_open(fn);
  if (fp == nullptr) {
    mlwrite_reason("Cannot open file for writing", errno);
    return IO_ERROR;
  }
  std::setvbuf(fp, stream_buffer, _IOFBF, FILE_BUFFER_SIZE);
  ffp = fp;
  writing = true;
  eofflag = FALSE;
  return IO_OK;
}

void files_reset() {
  if (ffp != nullptr) {
    // A write left open is given up: the file on disk stays as it was.
    FILE* fp = ffp;
    ffp = nullptr;
    if (writing) replace_close(fp, FALSE);
    else std::fclose(fp);
  }
  writing = false;
  std::free(fline);
  fline = nullptr;
  flen = flinelen = 0;
  eofflag = FALSE;
  cryptflag = FALSE;
  dosflag = FALSE;
  flinemax = FLINE_MAX;
  ffwsize = -1;
  crypt(nullptr, 0);
  lock_forget();
}

int ffclose() {
  std::free(fline);
  fline = nullptr;
  flen = 0;
  flinelen = 0;
  eofflag = FALSE;
  if (ffp == nullptr) return IO_OK;
  if (!writing) line_reader_start(-1, false);
  FILE* fp = ffp;
  ffp = nullptr;
  if (!writing) {
    if (std::fclose(fp) != 0) {
      mlwrite_reason("Error closing file", errno);
      return IO_ERROR;
    }
    return IO_OK;
  }
  writing = false;
  // A write error has been reported by ffputline and left the stream's error
  // indicator set: the new contents must not replace the file then.
  bool write_failed = std::ferror(fp) != 0;
  errno = 0;
  if (replace_close(fp, !write_failed) != STATUS_TRUE) {
    if (!write_failed) mlwrite_reason("Error closing file", errno);
    return IO_ERROR;
  }
  return write_failed ? IO_ERROR : IO_OK;
}

int fexist(const char* fname) {
  FILE* fp = open_stream(fname, false);
  if (fp == nullptr) return FALSE;
  std::fclose(fp);
  return TRUE;
}

}  // namespace qv
