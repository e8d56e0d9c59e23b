// Reading one line through the line layer.
#include "files/files.h"

#include <climits>
#include <cstdlib>

#include "display/display.h"

namespace qv {

namespace {

// Gives fline room for at least one more byte. The size grows by doubling (in
// multiples of FLINE_QUANTUM) so that a very long line costs linear time.
bool grow_fline() {
  if (flen > INT_MAX / 2) return false;
  int nsize = flen * 2;
  char* p = static_cast<char*>(std::realloc(fline, static_cast<size_t>(nsize)));
  if (p == nullptr) return false;  // the old buffer stays as fline
  fline = p;
  flen = nsize;
  return true;
}

}  // namespace

int ffgetline() {
  if (eofflag) return IO_EOF;
  // One long line must not keep a large buffer for the rest of the file.
  if (fline != nullptr && flen > FLINE_QUANTUM) {
    std::free(fline);
    fline = nullptr;
  }
  if (fline == nullptr) {
    flen = FLINE_QUANTUM;
    fline = static_cast<char*>(std::malloc(FLINE_QUANTUM));
    if (fline == nullptr) {
      flen = 0;
      return IO_NO_MEMORY;
    }
  }
  // NUL bytes are kept like any other byte: dropping them would corrupt the file
  // when it is written back. Every byte is taken singly, so -n (nullflag) reads
  // exactly as the default does.
  int i = 0;
  int c;
  while ((c = getc_unlocked(ffp)) != EOF && c != '\n') {
    fline[i++] = static_cast<char>(c);
    if (i == flen && !grow_fline()) return IO_NO_MEMORY;
  }
  if (c == EOF) {
    if (std::ferror(ffp)) {
      mlwrite("File read error");
      return IO_ERROR;
    }
    if (i == 0) return IO_EOF;
    eofflag = TRUE;
  }
  fline[i] = '\0';
  flinelen = i;
  if (cryptflag) crypt(fline, i);
  return IO_OK;
}

}  // namespace qv
