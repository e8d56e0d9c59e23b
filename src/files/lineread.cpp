// Reading one line through the line layer.
#include "files/files.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "display/display.h"

namespace qv {

namespace {

size_t fline_capacity = 0;  // what getdelim knows as the size of fline

}  // namespace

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
