// Writing one line through the line layer.
#include "files/files.h"

#include <cerrno>

#include "display/display.h"

namespace qv {

int dosflag = FALSE;

int ffputline(const char* buf, int nbuf) {
  errno = 0;
  if (cryptflag) {
    // Each byte is enciphered in a scratch cell: the buffer's text stays plain.
    for (int i = 0; i < nbuf; ++i) {
      char cell = buf[i];
      crypt(&cell, 1);
      putc_unlocked(cell, ffp);
    }
  } else if (nbuf > 0) {
    fwrite_unlocked(buf, 1, static_cast<size_t>(nbuf), ffp);
  }
  // The line end is never enciphered and does not move the cipher.
  if (dosflag) putc_unlocked('\r', ffp);
  putc_unlocked('\n', ffp);
  if (std::ferror(ffp)) {
    mlwrite_reason("Write I/O error", errno);
    return IO_ERROR;
  }
  return IO_OK;
}

}  // namespace qv
