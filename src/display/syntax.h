// Syntax colouring: definitions in the format of nano's syntax files, the
// choice of a definition for a buffer, and the colouring of one line from the
// state at its start (which spans are open there).
//
// Where definitions are read, in this order (the first definition of a name
// wins): the editor's own (share/syntax/ of the installation or of the source
// tree), ~/.config/quarvel/syntax/*.nanorc, /usr/share/nano/*.nanorc.
//
// The state at the start of each line is kept per window for a contiguous run
// of lines from at most SYNTAX_LOOKBACK lines above the window's top to its
// bottom; a change re-checks the run and recomputes it from the first changed
// line down to the rows drawn. Where the run must start afresh (a jump to
// another part of the buffer), it starts SYNTAX_LOOKBACK lines above the top
// with no span open: a span opened further up is not seen there.
#pragma once

#include <regex.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "display/display.h"

namespace qv {

constexpr int SYNTAX_LOOKBACK = 500;  // lines looked back for the state of a window's top
constexpr int MAX_SPAN_RULES = 64;    // spans of one definition whose state is kept

// A POSIX extended regular expression, compiled once, freed with its owner.
class compiled_regex {
 public:
  compiled_regex() = default;
  compiled_regex(const compiled_regex&) = delete;
  compiled_regex& operator=(const compiled_regex&) = delete;
  compiled_regex(compiled_regex&& o) noexcept : re_(o.re_), ok_(o.ok_) { o.ok_ = false; }
  compiled_regex& operator=(compiled_regex&& o) noexcept {
    if (this != &o) {
      release();
      re_ = o.re_;
      ok_ = o.ok_;
      o.ok_ = false;
    }
    return *this;
  }
  ~compiled_regex() { release(); }
  // Compiles pattern (ERE, case folded when icase); false with *error set.
  bool compile(const char* pattern, bool icase, std::string* error);
  // The first match in the NUL-terminated text at or after from: [*start, *end).
  bool find(const char* text, int from, int* start, int* end) const;
  bool ok() const { return ok_; }

 private:
  void release();
  regex_t re_{};
  bool ok_ = false;
};

// The patterns are compiled when a buffer first uses the definition
// (prepare_syntax): of the many definitions read, most are never used.
struct syntax_rule {
  face f = 0;
  bool span = false;            // start/end across lines, else one pattern
  bool icase = false;           // icolor: case folded
  std::string start_pattern;    // the pattern, or the start of the span
  std::string end_pattern;      // the end of the span
  std::string origin;           // "<file> line <n>", for a message
  compiled_regex start;         // compiled start_pattern; a rule that failed to compile paints nothing
  compiled_regex end;           // compiled end_pattern
};

struct syntax_def {
  std::string name;
  std::vector<compiled_regex> files;    // file-name patterns
  std::vector<compiled_regex> headers;  // first-line patterns
  std::vector<syntax_rule> rules;       // in order: a later rule paints over an earlier one
  bool skip = false;                    // a second definition of a name: never used
  bool prepared = false;                // the rules' patterns are compiled
};

// Compiles d's rules (once); returns the first problem or "".
std::string prepare_syntax(syntax_def& d);

// Reads definitions from text (origin names it in messages) or from a file,
// appending to defs; returns the first problem ("<origin> line <n>: ...") or
// "". A bad line is left out, the rest is read. Only plain files are read
// (an include naming a fifo or a device is passed over), at most 1 MiB each,
// includes at most 4 deep; includes false passes every include over.
std::string read_syntax_text(const char* data, size_t len, const std::string& origin,
                             std::deque<syntax_def>& defs, bool includes = true);
std::string read_syntax_file(const std::string& path, std::deque<syntax_def>& defs);

// The state after line text (NUL-terminated, len bytes) that starts in state
// `in` (bit i: the i-th span rule of d is open); with faces non-null also
// paints each byte's face.
uint64_t syntax_scan(const syntax_def& d, const char* text, int len, uint64_t in, face* faces);

// The definition for a file name and first line, or null.
const syntax_def* syntax_for(const std::deque<syntax_def>& defs, const char* file_name, const char* first_line);

// Every definition read from the usual places (read once, at first use).
const std::deque<syntax_def>& syntax_defs();
// Forgets every definition and state, $syntax back to the terminal's
// default (display_reset); the next use reads them again.
void syntax_reset();

}  // namespace qv
