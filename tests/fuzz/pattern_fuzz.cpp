// Random MAGIC patterns and replacements over random texts: the compiler must
// accept or refuse with a message, the scanners must leave dot inside the
// buffer with the match inside the text, forward and reverse, and a pattern
// without meta-characters must match exactly where the plain scanner does.
// Input: flags byte, pattern line, replacement line, then the text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/core.h"
#include "fuzz/fuzz_support.h"
#include "search/search.h"
#include "support/editor.h"

namespace {

std::string take_line(const std::string& in, size_t* pos) {
  size_t end = in.find('\n', *pos);
  if (end == std::string::npos) end = in.size();
  std::string s = in.substr(*pos, end - *pos);
  *pos = end < in.size() ? end + 1 : end;
  return s;
}

void to_start() {
  qv::curwp->dot_line = qv::lforw(qv::curbp->header);
  qv::curwp->dot_offset = 0;
}

void to_end() {
  qv::curwp->dot_line = qv::curbp->header;
  qv::curwp->dot_offset = 0;
}

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

// Characters from dot to the end of the buffer (each line end counts one).
long chars_after_dot() {
  long n = qv::llength(qv::curwp->dot_line) - qv::curwp->dot_offset;
  for (qv::line* lp = qv::curwp->dot_line; lp != qv::curbp->header; lp = qv::lforw(lp)) {
    if (lp != qv::curwp->dot_line) n += qv::llength(lp);
    n += 1;
  }
  return n - 1;  // the header's own line end is not text
}

struct Found {
  int status;
  qv::line* lp;
  int off;
  int len;
};

Found scan(bool magic, int direction) {
  if (direction == qv::SEARCH_FORWARD) {
    to_start();
  } else {
    to_end();
  }
  const int s = magic ? qv::mcscanner(direction == qv::SEARCH_FORWARD ? qv::mcpat : qv::tapcm,
                                      direction, qv::DOT_AT_START)
                      : qv::scanner(direction == qv::SEARCH_FORWARD ? qv::pat : qv::tap,
                                    direction, qv::DOT_AT_START);
  qvfuzz::check_invariants("a scan");
  if (s == qv::TRUE) {
    if (qv::matchlen < 0) fail("negative match length");
    if (qv::matchlen > chars_after_dot() + 1) fail("match runs past the end of the buffer");
  }
  return {s, qv::curwp->dot_line, qv::curwp->dot_offset, qv::matchlen};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 4096) return 0;
  const uint8_t flags = data[0];
  const std::string in(reinterpret_cast<const char*>(data) + 1, size - 1);
  size_t pos = 0;
  const std::string pattern = take_line(in, &pos);
  const std::string replacement = take_line(in, &pos);
  const std::string text = in.substr(pos);
  if (pattern.empty() || pattern.size() >= qv::PAT_LEN || replacement.size() >= qv::PAT_LEN) return 0;
  if (pattern.find('\0') != std::string::npos || replacement.find('\0') != std::string::npos) return 0;

  qvfuzz::fresh_editor(24, 80);
  qvtest::set_text(text);
  qv::curbp->modes |= qv::MODE_MAGIC;
  if (flags & 1) qv::curbp->modes |= qv::MODE_EXACT;
  qv::strncpy(qv::pat, pattern.c_str(), qv::PAT_LEN - 1);
  qv::rvstrcpy(qv::tap, qv::pat);
  qv::strncpy(qv::rpat, replacement.c_str(), qv::PAT_LEN - 1);
  qv::matchlen = static_cast<int>(pattern.size());

  const int compiled = qv::compile_search_pattern();
  const bool plain_only = compiled == qv::TRUE && qv::magical == 0;
  if (compiled == qv::TRUE) {
    Found fwd = scan(true, qv::SEARCH_FORWARD);
    Found rev = scan(true, qv::SEARCH_REVERSE);
    if ((fwd.status == qv::TRUE) != (rev.status == qv::TRUE) && plain_only)
      fail("forward and reverse scans disagree on whether a literal pattern occurs");
    if (plain_only) {
      qv::matchlen = static_cast<int>(pattern.size());
      Found pf = scan(false, qv::SEARCH_FORWARD);
      if (pf.status != fwd.status || (pf.status == qv::TRUE && (pf.lp != fwd.lp || pf.off != fwd.off)))
        fail("a literal pattern: the MAGIC scanner and the plain one disagree (forward)");
      Found pr = scan(false, qv::SEARCH_REVERSE);
      if (pr.status != rev.status || (pr.status == qv::TRUE && (pr.lp != rev.lp || pr.off != rev.off)))
        fail("a literal pattern: the MAGIC scanner and the plain one disagree (reverse)");
    }
    // Replace the first match, with the compiled replacement.
    fwd = scan(true, qv::SEARCH_FORWARD);
    if (fwd.status == qv::TRUE) {
      qv::savematch();
      if (qv::compile_replacement() == qv::TRUE) {
        qv::delins(qv::matchlen, qv::rpat, qv::TRUE);
        qvfuzz::check_invariants("a replacement");
      }
      qv::rmcclear();
    }
  }
  if (compiled != qv::TRUE && (qv::mcpat[0].kind != qv::PE_END || qv::tapcm[0].kind != qv::PE_END))
    fail("a refused pattern left compiled elements behind");
  qv::mcclear();
  // The plain scanners on any pattern.
  qv::matchlen = static_cast<int>(pattern.size());
  scan(false, qv::SEARCH_FORWARD);
  scan(false, qv::SEARCH_REVERSE);
  return 0;
}
