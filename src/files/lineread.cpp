// Reading one line through the line layer.
#include "files/files.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "display/display.h"

namespace qv {

namespace {

size_t fline_capacity = 0;  // what getdelim knows as the size of fline

// ffgetline_view's buffer: bytes [pos, end) of the file are read and not yet
// given out; it grows for a line longer than itself and shrinks back after.
constexpr size_t VIEW_CHUNK = 256 * 1024;
char* view = nullptr;
size_t view_cap = 0;
size_t view_pos = 0;
size_t view_end = 0;
bool view_eof = false;  // the stream gave its end

}  // namespace

void ffview_release() {
  std::free(view);
  view = nullptr;
  view_cap = view_pos = view_end = 0;
  view_eof = false;
}

int ffgetline_view(char** text, int* len) {
  if (eofflag) return IO_EOF;
  for (;;) {
    const size_t left = view_end - view_pos;
    char* p = view + view_pos;
    char* nl = left > 0 ? static_cast<char*>(std::memchr(p, '\n', left)) : nullptr;
    size_t n = nl != nullptr ? static_cast<size_t>(nl - p) : left;
    if (nl == nullptr && !view_eof) {
      // The line goes on past what is read: keep its start, read more.
      if (view_pos > 0 && left > 0) std::memmove(view, p, left);
      view_pos = 0;
      view_end = left;
      size_t want = view_cap;
      if (want == 0 || left == view_cap) want = want == 0 ? VIEW_CHUNK : view_cap * 2;
      else if (view_cap > VIEW_CHUNK && left < VIEW_CHUNK / 2) want = VIEW_CHUNK;  // after a long line
      if (want != view_cap) {
        if (want < view_cap && left > want) want = view_cap;
        char* grown = static_cast<char*>(std::realloc(view, want));
        if (grown == nullptr) return IO_NO_MEMORY;
        view = grown;
        view_cap = want;
      }
      errno = 0;
      const size_t got = fread_unlocked(view + view_end, 1, view_cap - view_end, ffp);
      view_end += got;
      if (got == 0) {
        if (std::ferror(ffp)) {
          mlwrite_reason("File read error", errno);
          return IO_ERROR;
        }
        view_eof = true;
      }
      continue;
    }
    if (nl == nullptr) {
      if (n == 0) return IO_EOF;
      eofflag = TRUE;  // a last line without a newline
    }
    if (n > static_cast<size_t>(INT_MAX)) return IO_NO_MEMORY;
    *text = p;
    *len = static_cast<int>(n);
    view_pos += n + (nl != nullptr ? 1 : 0);
    if (cryptflag) crypt(p, *len);
    return IO_OK;
  }
}

int ffgetline() {
  if (eofflag) return IO_EOF;
  // One long line must not keep a large buffer for the rest of the file.
  if (fline != nullptr && flen > FLINE_QUANTUM) {
    std::free(fline);
    fline = nullptr;
  }
  if (fline == nullptr) {
    fline = static_cast<char*>(std::malloc(FLINE_QUANTUM));
    if (fline == nullptr) {
      flen = 0;
      return IO_NO_MEMORY;
    }
    flen = FLINE_QUANTUM;
    fline_capacity = FLINE_QUANTUM;
  }
  // getdelim keeps NUL bytes (dropping them would corrupt the file when it is
  // written back) and grows fline geometrically, so a very long line costs
  // linear time. The lines are the same with -n (nullflag): only the way the
  // stream is scanned differs, and this one scans its buffer at once.
  errno = 0;
  ssize_t n = getdelim(&fline, &fline_capacity, '\n', ffp);
  flen = fline_capacity > static_cast<size_t>(INT_MAX) ? INT_MAX : static_cast<int>(fline_capacity);
  if (n < 0) {
    if (std::ferror(ffp)) {
      mlwrite_reason("File read error", errno);
      return IO_ERROR;
    }
    if (errno == ENOMEM || errno == EOVERFLOW) return IO_NO_MEMORY;
    return IO_EOF;
  }
  if (n > 0 && fline[n - 1] == '\n') {
    fline[--n] = '\0';
  } else {
    eofflag = TRUE;  // a last line without a newline
  }
  if (n > INT_MAX) return IO_NO_MEMORY;
  flinelen = static_cast<int>(n);
  if (cryptflag) crypt(fline, flinelen);
  return IO_OK;
}

}  // namespace qv
