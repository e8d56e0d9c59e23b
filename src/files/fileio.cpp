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

int ffropen(const char* fn) {
  FILE* fp = open_stream(fn, false);
  if (fp == nullptr) return IO_NOT_FOUND;
  // A directory opens, but has no lines to give.
  struct stat st;
  if (::fstat(::fileno(fp), &st) == 0 && S_ISDIR(st.st_mode)) {
    std::fclose(fp);
    errno = EISDIR;
    return IO_NOT_FOUND;
  }
  std::setvbuf(fp, stream_buffer, _IOFBF, FILE_BUFFER_SIZE);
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
