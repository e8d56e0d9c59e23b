// Reading lines through the line layer: one line at a time (ffgetline), and a
// whole file into a buffer with its line ends recognised (read_file_lines).
#include "files/files.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "display/display.h"

namespace qv {

long long flinemax = FLINE_MAX;

namespace {

// The open file is read through this buffer rather than through the stream,
// so that a read can look for the abort key between two pieces and so that a
// line can be stopped at flinemax instead of taking all memory first.
char piece[FILE_BUFFER_SIZE];
size_t piece_at = 0;        // next byte of piece to take
size_t piece_end = 0;       // bytes of piece filled
long pieces_read = 0;       // pieces read from the open file

constexpr int POLL_SLICE_MS = 20;  // longest wait for a slow file between two looks at the keyboard

// Fills piece from the open file: the count of bytes, 0 at its end, -1 after an
// error (errno set), -2 when the abort key stopped the read. The abort key is
// looked for before every piece but the first, and whenever a slow file (read
// without waiting) has nothing yet, between short waits for it; so what a
// file holds when it is opened is always read.
ssize_t fill_piece() {
  const int fd = ::fileno(ffp);
  if (pieces_read > 0 && interrupted()) return -2;
  for (;;) {
    const ssize_t n = ::read(fd, piece, sizeof piece);
    if (n >= 0) {
      ++pieces_read;
      return n;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return -1;
    if (interrupted()) return -2;
    struct pollfd p = {fd, POLLIN, 0};
    ::poll(&p, 1, POLL_SLICE_MS);
  }
}

// Makes room for need bytes in fline (need is at most flinemax + 1); false
// when memory is out. The room doubles, up to what the longest line needs.
bool fline_room(size_t need) {
  if (need <= static_cast<size_t>(flen)) return true;
  const size_t most = static_cast<size_t>(flinemax < INT_MAX ? flinemax + 1 : INT_MAX);
  if (need > most) return false;
  size_t size = static_cast<size_t>(flen);
  while (size < need) size = size > most / 2 ? most : size * 2;
  if (size < need) return false;
  char* grown = static_cast<char*>(std::realloc(fline, size));
  if (grown == nullptr) return false;
  fline = grown;
  flen = static_cast<int>(size);
  return true;
}

}  // namespace

void line_reader_start(int fd, bool slow) {
  piece_at = piece_end = 0;
  pieces_read = 0;
  if (!slow) return;
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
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
  }
  // NUL bytes are kept (dropping them would corrupt the file when it is
  // written back). The lines are the same with -n (nullflag): only the way the
  // file is scanned could differ, and this one scans a whole piece at once.
  size_t len = 0;
  for (;;) {
    if (piece_at == piece_end) {
      errno = 0;
      const ssize_t n = fill_piece();
      if (n == -2) return IO_ABORTED;
      if (n < 0) {
        mlwrite_reason("File read error", errno);
        return IO_ERROR;
      }
      if (n == 0) {
        if (len == 0) return IO_EOF;
        eofflag = TRUE;  // a last line without a newline
        break;
      }
      piece_at = 0;
      piece_end = static_cast<size_t>(n);
    }
    const char* from = piece + piece_at;
    const size_t avail = piece_end - piece_at;
    const char* nl = static_cast<const char*>(std::memchr(from, '\n', avail));
    const size_t take = nl != nullptr ? static_cast<size_t>(nl - from) : avail;
    if (static_cast<long long>(len + take) > flinemax) return IO_TOO_LONG;
    if (!fline_room(len + take + 1)) return IO_NO_MEMORY;
    std::memcpy(fline + len, from, take);
    len += take;
    piece_at += take + (nl != nullptr ? 1 : 0);
    if (nl != nullptr) break;
  }
  fline[len] = '\0';
  flinelen = static_cast<int>(len);
  if (cryptflag) crypt(fline, flinelen);
  return IO_OK;
}

namespace {

// A new unlinked line holding the n bytes of text, with exactly their room (a
// line read from a file); null after "(OUT OF MEMORY)".
line* line_of(const char* text, int n) {
  line* lp = lalloc_exact(n);
  if (lp != nullptr) lfill(lp, 0, text, n);
  return lp;
}

// Releases a ring of unlinked lines made here and its head.
void free_ring(line* ring) {
  for (line* lp = lforw(ring); lp != ring;) {
    line* next = lforw(lp);
    line_store_free(lp);
    lp = next;
  }
  line_store_free(ring);
}

// Gives each line of the ring headed by ring its CR back, in a new ring; the
// old lines are released. False when memory is out (the old ring is kept).
bool give_back_crs(line*& ring) {
  line* fresh = lalloc(0);
  if (fresh == nullptr) return false;
  char* scratch = nullptr;
  for (line* lp = lforw(ring); lp != ring; lp = lforw(lp)) {
    const int n = llength(lp);
    char* grown = static_cast<char*>(std::realloc(scratch, static_cast<size_t>(n) + 1));
    line* np = nullptr;
    if (grown != nullptr) {
      scratch = grown;
      std::memcpy(scratch, ltext(lp), static_cast<size_t>(n));
      scratch[n] = '\r';
      np = line_of(scratch, n + 1);
    }
    if (np == nullptr) {
      std::free(scratch);
      free_ring(fresh);
      return false;
    }
    llink(np, fresh);
  }
  std::free(scratch);
  free_ring(ring);
  ring = fresh;
  return true;
}

}  // namespace

int read_file_lines(line* at, long& nline, bool& dos) {
  // The lines are gathered in a ring of their own and put into the buffer at
  // the end: whether a CR before a line end belongs to the line end is only
  // known once the whole file has been seen. While every line end so far was
  // CR LF the CRs are left out; the first bare LF after them brings them back.
  line* ring = lalloc(0);
  if (ring == nullptr) return IO_NO_MEMORY;
  long crlf = 0;        // lines that ended in CR LF
  bool bare_lf = false;  // a line ended in a LF without a CR
  int s;
  while ((s = ffgetline()) == IO_OK) {
    int n = flinelen;
    const bool ended = !eofflag;
    const bool cr = ended && n > 0 && fline[n - 1] == '\r';
    if (ended && !cr && !bare_lf) {
      bare_lf = true;
      if (crlf > 0 && !give_back_crs(ring)) {
        s = IO_NO_MEMORY;
        break;
      }
    }
    if (cr) {
      ++crlf;
      if (!bare_lf) --n;
    }
    line* lp = line_of(fline, n);
    if (lp == nullptr) {
      s = IO_NO_MEMORY;
      break;
    }
    llink(lp, ring);
    ++nline;
  }
  // A read that stopped early keeps the line ends it saw as they were (or, when
  // memory is too short for that, says they were CR LF, which a save restores).
  dos = crlf > 0 && !bare_lf;
  if (s != IO_EOF && dos && give_back_crs(ring)) dos = false;
  for (line* lp = lforw(ring); lp != ring;) {
    line* next = lforw(lp);
    lputline(lp, at);
    lp = next;
  }
  line_store_free(ring);
  return s;
}

}  // namespace qv
