// The reader of syntax definitions in the format of nano's syntax files:
// "syntax", "header", "color"/"icolor" (one line or spans with start= and
// end=), "include" and "extendsyntax"; every other line is passed over.
#include "display/syntax.h"

#include <glob.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <algorithm>
#include <utility>

namespace qv {

namespace {

constexpr int MAX_INCLUDE_DEPTH = 4;  // includes within includes, so that a loop ends
constexpr size_t MAX_FILE_BYTES = 1 << 20;  // a larger syntax file is not read

// Counting the carriage return as a blank lets files with CRLF line ends work: a closing quote
// before "\r" still ends its string, and a line holding just "\r" is empty.
bool blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The words of one line: plain words, and quoted strings that end at a quote
// followed by a blank or the line's end (so a string may hold quotes).
struct token {
  std::string key;    // "start" or "end" for start="..." and end="...", else ""
  std::string text;
  bool quoted = false;
};

// Appends the words of ln to out, and returns false with error set at an unclosed string. For
// example, color red start="a"b" end="c" gives the plain words color and red, then a"b with key
// start and c with key end, both quoted.
bool split_line(const std::string& ln, std::vector<token>& out, std::string& error) {
  size_t i = 0;
  while (i < ln.size()) {
    while (i < ln.size() && blank(ln[i])) ++i;
    if (i >= ln.size()) break;
    token t;
    size_t eq = i;
    while (eq < ln.size() && !blank(ln[eq]) && ln[eq] != '=' && ln[eq] != '"') ++eq;
    // A key is split off where = is directly followed by a quote. Something like start=x stays one
    // plain word with an empty key, so a token with a key is also a quoted one.
    if (eq < ln.size() && ln[eq] == '=' && eq + 1 < ln.size() && ln[eq + 1] == '"') {
      t.key = ln.substr(i, eq - i);
      i = eq + 1;
    }
    if (ln[i] == '"') {
      size_t j = i + 1;
      while (j < ln.size() && !(ln[j] == '"' && (j + 1 == ln.size() || blank(ln[j + 1])))) ++j;
      if (j >= ln.size()) {
        error = "a string without its closing quote";
        return false;
      }
      t.text = ln.substr(i + 1, j - i - 1);
      t.quoted = true;
      i = j + 1;
    } else {
      size_t j = i;
      while (j < ln.size() && !blank(ln[j])) ++j;
      t.text = ln.substr(i, j - i);
      i = j;
    }
    out.push_back(std::move(t));
  }
  return true;
}

// Colour names: the eight, "bright"/"light" for the next eight, and the
// names of 256-colour palette entries nano knows.
struct named_colour {
  const char* name;
  int index;
};
constexpr named_colour COLOURS[] = {
    {"black", 0},    {"red", 1},     {"green", 2},   {"yellow", 3},  {"blue", 4},    {"magenta", 5},
    {"cyan", 6},     {"white", 7},   {"pink", 204},  {"purple", 163}, {"mauve", 134}, {"lagoon", 38},
    {"mint", 48},    {"lime", 148},  {"peach", 215}, {"orange", 208}, {"latte", 137}, {"rosy", 175},
    {"beet", 127},   {"plum", 98},   {"sea", 32},    {"sky", 111},   {"slate", 67},  {"teal", 35},
    {"sage", 107},   {"brown", 100}, {"ocher", 178}, {"sand", 186},  {"tawny", 136}, {"brick", 166},
    {"crimson", 161}, {"grey", 8},   {"gray", 8},
};

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One colour word into a colour; false when it names none.
bool read_colour(std::string w, uint32_t* out) {
  if (w.empty() || w == "normal" || w == "default") {
    *out = COLOUR_DEFAULT;
    return true;
  }
  if (w[0] == '#' && w.size() == 4) {
    uint32_t rgb = 0;
    for (size_t i = 1; i < 4; ++i) {
      const int d = hex_digit(w[i]);
      if (d < 0) return false;
      // Multiplying by 17 repeats the hex digit, so f becomes 0xff and 8 becomes 0x88: "#f80"
      // gives 0xFF8800.
      rgb = (rgb << 8) | static_cast<uint32_t>(d * 17);
    }
    *out = COLOUR_RGB | rgb;
    return true;
  }
  int add = 0;
  for (const char* prefix : {"bright", "light"}) {
    const size_t n = std::strlen(prefix);
    // The word must be longer than the prefix, so a bare "bright" is left whole and then fails the
    // table lookup.
    if (w.size() > n && w.compare(0, n, prefix) == 0) {
      w = w.substr(n);
      add = 8;
      break;
    }
  }
  for (const named_colour& c : COLOURS) {
    if (w != c.name) continue;
    // The prefix applies to the first eight colours: "brightred" is 1 + 8 = 9, while "brightpink"
    // is refused.
    if (add != 0 && c.index >= 8) return false;
    *out = palette_colour(c.index + add);
    return true;
  }
  return false;
}

// "[bold,][italic,][underline,]fg[,bg]" into a face.
bool read_face(const std::string& colours, face* out, std::string& error) {
  face attrs = 0;
  std::vector<std::string> parts;
  size_t at = 0;
  for (;;) {
    size_t comma = colours.find(',', at);
    parts.push_back(colours.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  // Attributes are taken from the front until the first word that is not one. In "bold,red,blue",
  // i stops at 1, so red is the foreground and blue the background. In "red,bold", bold is read as
  // a background and refused. With nothing left after the attributes, both colours stay default.
  size_t i = 0;
  for (; i < parts.size(); ++i) {
    if (parts[i] == "bold")
      attrs |= FACE_BOLD;
    else if (parts[i] == "underline")
      attrs |= FACE_UNDERLINE;
    else if (parts[i] == "reverse")
      attrs |= FACE_REVERSE;
    else if (parts[i] != "italic")
      break;
  }
  uint32_t fg = COLOUR_DEFAULT, bg = COLOUR_DEFAULT;
  if (i < parts.size() && !read_colour(parts[i], &fg)) {
    error = "no such colour: " + parts[i];
    return false;
  }
  if (i + 1 < parts.size() && !read_colour(parts[i + 1], &bg)) {
    error = "no such colour: " + parts[i + 1];
    return false;
  }
  if (i + 2 < parts.size()) {
    error = "too many colours: " + colours;
    return false;
  }
  *out = make_face(fg, bg, attrs);
  return true;
}

// Reads definitions into the caller's deque. text cuts the input into lines, line acts on each
// one, and an include goes through file back into text one level deeper. current_ is the syntax
// that rule lines attach to. Reading goes on after a bad line, and first_error keeps the first
// complaint. The deque must outlive the reader.
class reader {
 public:
  reader(std::deque<syntax_def>& defs, bool includes) : defs_(defs), includes_(includes) {}

  // Needs no terminating NUL, since len bounds the search, and a last line without a newline is
  // still read. current_ is not cleared on entry, so an included file's rules before its first
  // syntax line go to the syntax that was open at the include.
  void text(const char* data, size_t len, const std::string& origin, int depth) {
    size_t at = 0;
    int number = 0;
    while (at < len) {
      const char* nl = static_cast<const char*>(std::memchr(data + at, '\n', len - at));
      const size_t end = nl != nullptr ? static_cast<size_t>(nl - data) : len;
      ++number;
      line(std::string(data + at, end - at), origin, number, depth);
      at = end + 1;
    }
    current_ = nullptr;
  }

  void file(const std::string& path, int depth) {
    // Only a plain file: a fifo or a device named by an include would hang
    // the editor (even opening a fifo waits for a writer) or never end.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    // A file that cannot be opened is passed over without an error, so a missing one leaves
    // first_error empty.
    if (fd < 0) return;
    struct stat st;
    // The check is made on the open descriptor, not the path, so it holds for the very file that
    // is read afterwards.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      close(fd);
      return note(path, 0, "not a plain file");
    }
    std::FILE* fp = fdopen(fd, "rb");
    if (fp == nullptr) {
      // Once fdopen succeeds, fclose closes the descriptor too; when it fails, fd is still ours to
      // close.
      close(fd);
      return;
    }
    std::string data;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, fp)) > 0 && data.size() <= MAX_FILE_BYTES) data.append(buf, n);
    std::fclose(fp);
    // The loop above stops after the chunk that passes the limit, so data holds at most one buffer
    // more than that, and none of it is parsed.
    if (data.size() > MAX_FILE_BYTES) {
      note(path, 0, "too large to read");
      return;
    }
    // text ends by clearing current_. Putting it back lets rules after an include line still
    // belong to the syntax they were written under.
    syntax_def* saved = current_;
    text(data.data(), data.size(), path, depth);
    current_ = saved;
  }

  std::string first_error;

 private:
  // Later problems are dropped once one is kept. A number of 0 stands for the whole file and
  // leaves the line number out.
  void note(const std::string& origin, int number, const std::string& what) {
    if (!first_error.empty()) return;
    first_error = origin + (number > 0 ? " line " + std::to_string(number) : "") + ": " + what;
  }

  syntax_def* find(const std::string& name) {
    for (syntax_def& d : defs_)
      if (d.name == name) return &d;
    return nullptr;
  }

  void line(const std::string& ln, const std::string& origin, int number, int depth) {
    size_t lead = 0;
    while (lead < ln.size() && blank(ln[lead])) ++lead;
    // Comments are dropped before the line is split, so an unmatched quote inside one is no error.
    if (lead == ln.size() || ln[lead] == '#') return;  // a blank line or a comment
    std::vector<token> words;
    std::string error;
    if (!split_line(ln, words, error)) return note(origin, number, error);
    if (words.empty()) return;
    std::string key = words[0].text;
    size_t first = 1;
    syntax_def* target = current_;
    if (key == "extendsyntax") {
      if (words.size() < 3) return note(origin, number, "extendsyntax needs a name and a command");
      target = find(words[1].text);
      if (target == nullptr) return;  // extends a syntax not read (or read later): nothing
      key = words[2].text;
      // With extendsyntax, the colour or header arguments start one word after the command: in
      // extendsyntax c color red "x", key is color and words[3] is red.
      first = 3;
    }
    if (key == "syntax") return start_syntax(words, origin, number);
    if (key == "include") {
      if (words.size() < 2) return note(origin, number, "include needs a file");
      // The top file has depth 0, so files at depths 1 to 4 are read and an include inside one at
      // depth 4 is refused.
      if (depth >= MAX_INCLUDE_DEPTH) return note(origin, number, "includes nested too deep");
      if (!includes_) return;
      glob_t g;
      // The name is a glob pattern, so one line may read several files. A pattern that matches
      // nothing is not reported.
      if (glob(words[1].text.c_str(), 0, nullptr, &g) == 0) {
        for (size_t i = 0; i < g.gl_pathc; ++i) file(g.gl_pathv[i], depth + 1);
      }
      globfree(&g);
      return;
    }
    if (key != "color" && key != "icolor" && key != "header") return;  // magic, comment, linter, ...
    if (target == nullptr) return note(origin, number, key + " outside a syntax");
    if (target->skip) return;  // a later definition of a name already read
    if (key == "header") {
      // Each word is a regex of its own. A bad one ends the line, but those before it are already
      // stored.
      for (size_t i = first; i < words.size(); ++i) {
        compiled_regex re;
        if (!re.compile(words[i].text.c_str(), false, &error)) return note(origin, number, error);
        target->headers.push_back(std::move(re));
      }
      return;
    }
    colour_rule(*target, words, first, key == "icolor", origin, number);
  }

  void start_syntax(const std::vector<token>& words, const std::string& origin, int number) {
    if (words.size() < 2) return note(origin, number, "syntax needs a name");
    const std::string& name = words[1].text;
    defs_.emplace_back();
    // Growing a deque at its end does not move its elements, so this pointer stays good while more
    // definitions are added. It is set for a dropped duplicate too; otherwise the duplicate's
    // rules would land in the syntax before it.
    current_ = &defs_.back();
    current_->name = name;
    // The first definition of a name wins: a later one is read and dropped.
    if (std::count_if(defs_.begin(), defs_.end(), [&](const syntax_def& d) { return d.name == name; }) > 1)
      current_->skip = true;
    for (size_t i = 2; i < words.size(); ++i) {
      compiled_regex re;
      std::string error;
      if (!re.compile(words[i].text.c_str(), false, &error)) return note(origin, number, error);
      current_->files.push_back(std::move(re));
    }
  }

  // Makes one rule for each pattern or start/end pair on the line, all with the same face.
  // Patterns are kept as text here and compiled by prepare_syntax, unlike the header and file name
  // patterns, which are compiled as they are read.
  void colour_rule(syntax_def& d, const std::vector<token>& words, size_t first, bool icase,
                   const std::string& origin, int number) {
    std::string error;
    if (first >= words.size()) return note(origin, number, "a colour rule needs a colour");
    face f = 0;
    if (!read_face(words[first].text, &f, error)) return note(origin, number, error);
    if (first + 1 >= words.size()) return note(origin, number, "a colour rule needs a pattern");
    for (size_t i = first + 1; i < words.size(); ++i) {
      const token& t = words[i];
      if (!t.quoted) return note(origin, number, "a pattern must be quoted");
      syntax_rule rule;
      rule.f = f;
      rule.icase = icase;
      rule.origin = origin + " line " + std::to_string(number);
      if (t.key == "start") {
        if (i + 1 >= words.size() || words[i + 1].key != "end")
          return note(origin, number, "start= without end=");
        rule.start_pattern = t.text;
        rule.end_pattern = words[i + 1].text;
        rule.span = true;
        // Steps over the end= word just used. An end= with no start= before it reaches the branch
        // below and is reported as unknown.
        ++i;
      } else if (!t.key.empty()) {
        return note(origin, number, "unknown " + t.key + "=");
      } else {
        rule.start_pattern = t.text;
      }
      d.rules.push_back(std::move(rule));
    }
  }

  std::deque<syntax_def>& defs_;
  bool includes_;
  syntax_def* current_ = nullptr;
};

// A rough size of what the regex compiler makes of pattern: it copies the
// part a repetition applies to ("x+" holds x twice, "x{5}" five times), so
// stacked or nested repetitions ("a++++", "((a{99}){99}){99}") grow without
// bound and would take all memory. Saturates at a large value.
constexpr size_t PATTERN_COST_LIMIT = 4000;  // ten times the largest in nano's own files
size_t pattern_cost(const char* p) {
  const size_t cap = PATTERN_COST_LIMIT * 16;
  // Dividing the cap first tells whether a product would pass it, so the multiplication cannot
  // overflow.
  auto mul = [&](size_t a, size_t b) { return a != 0 && b > cap / a ? cap : a * b; };
  struct level {
    size_t total = 0;
    size_t last = 0;
  };
  // One level for each open group, with the outermost at the bottom. total is the cost of the
  // level so far, and last is the cost of the piece a following repetition applies to.
  std::vector<level> stack(1);
  auto atom = [&](size_t size) {
    stack.back().total = std::min(cap, stack.back().total + size);
    stack.back().last = size;
  };
  // total already holds the piece once, so times - 1 copies are added. For "(ab){3}" the group
  // costs 2, and the total goes from 2 to 2 + 2 * 2 = 6. last grows as well, so "x++" costs 4.
  auto repeat = [&](size_t times) {
    level& l = stack.back();
    l.total = std::min(cap, l.total + mul(l.last, times > 0 ? times - 1 : 0));
    l.last = mul(l.last, times);
  };
  int stacked = 0;  // repetition operators in a row
  while (*p != '\0') {
    const char c = *p++;
    const bool repetition = c == '*' || c == '+' || c == '?' || c == '{';
    stacked = repetition ? stacked + 1 : 0;
    if (stacked > 2) return cap;
    if (c == '\\') {
      // A back-reference makes matching exponential: refused like a cost.
      if (*p >= '1' && *p <= '9') return cap;
      // The escaped character is skipped with its backslash, so "\(" opens no group and "\+"
      // repeats nothing.
      if (*p != '\0') ++p;
      atom(1);
    } else if (c == '[') {
      if (*p == '^') ++p;
      // A ] that comes first, or right after ^, is a member of the set and does not close it.
      if (*p == ']') ++p;
      while (*p != '\0' && *p != ']') p += (p[0] == '[' && (p[1] == ':' || p[1] == '.' || p[1] == '=')) ? 2 : 1;
      if (*p == ']') ++p;
      atom(1);
    } else if (c == '(') {
      stack.emplace_back();
    } else if (c == ')' && stack.size() > 1) {
      // A closed group counts as a single piece in the level outside it, which is how nested
      // repetitions multiply: in "((a{99}){99}){99}" the second one already gives 9801.
      const size_t size = stack.back().total;
      stack.pop_back();
      atom(size > 0 ? size : 1);
    } else if (c == '+') {
      repeat(2);
    } else if (c == '{') {
      size_t m = 0, n = 0;
      bool comma = false;
      while (*p != '\0' && *p != '}') {
        if (*p == ',') comma = true;
        else if (*p >= '0' && *p <= '9') (comma ? n : m) = std::min<size_t>(cap, (comma ? n : m) * 10 + (*p - '0'));
        ++p;
      }
      if (*p == '}') ++p;
      // The larger bound counts, so "{2,5}" costs 5 copies and "{3,}" costs 3, as n stays 0. "{0}"
      // still counts as one.
      repeat(std::max<size_t>(1, std::max(m, n)));
    } else if (c != '*' && c != '?' && c != '|' && c != '^' && c != '$') {
      atom(1);
    }
  }
  size_t total = 0;
  // Groups left open are added in, so their contents count although no ) folded them.
  for (const level& l : stack) total = std::min(cap, total + l.total);
  return total;
}

}  // namespace

bool compiled_regex::compile(const char* pattern, bool icase, std::string* error) {
  release();
  // The cost is checked before regcomp is called, since regcomp itself is what would use up the
  // memory.
  if (pattern_cost(pattern) > PATTERN_COST_LIMIT) {
    if (error != nullptr) *error = std::string("pattern too costly to compile (stacked repetitions or back-references): \"") + pattern + "\"";
    return false;
  }
  const int rc = regcomp(&re_, pattern, REG_EXTENDED | (icase ? REG_ICASE : 0));
  // ok_ is still false here after release, so a failed pattern matches nothing in find and is not
  // passed to regfree.
  if (rc != 0) {
    char msg[128];
    regerror(rc, &re_, msg, sizeof msg);
    if (error != nullptr) *error = std::string("bad pattern \"") + pattern + "\": " + msg;
    return false;
  }
  ok_ = true;
  return true;
}

void compiled_regex::release() {
  if (ok_) regfree(&re_);
  ok_ = false;
}

// Looks for the first match at or after from, which must not lie past the end of text. REG_NOTBOL
// keeps ^ from matching in the middle of a line. regexec counts from text + from, so from is added
// back: with from 4, an offset of 2 becomes 6.
bool compiled_regex::find(const char* text, int from, int* start, int* end) const {
  if (!ok_) return false;
  regmatch_t m;
  if (regexec(&re_, text + from, 1, &m, from > 0 ? REG_NOTBOL : 0) != 0) return false;
  *start = from + static_cast<int>(m.rm_so);
  *end = from + static_cast<int>(m.rm_eo);
  return true;
}

std::string prepare_syntax(syntax_def& d) {
  if (d.prepared) return "";
  // Set before compiling, so a syntax is compiled once and its error is returned once; later calls
  // give an empty string even if rules failed.
  d.prepared = true;
  std::string first;
  for (syntax_rule& r : d.rules) {
    std::string error;
    bool ok = r.start.compile(r.start_pattern.c_str(), r.icase, &error);
    // The end pattern is compiled for spans whose start compiled. A rule that fails stays in the
    // list, and the rest are still compiled.
    if (ok && r.span) ok = r.end.compile(r.end_pattern.c_str(), r.icase, &error);
    if (!ok && first.empty()) first = r.origin + ": " + error;
  }
  return first;
}

// Returns the first error, or an empty string. Definitions read before or after an error stay in
// defs. With includes false, include lines are ignored.
std::string read_syntax_text(const char* data, size_t len, const std::string& origin,
                             std::deque<syntax_def>& defs, bool includes) {
  reader r(defs, includes);
  r.text(data, len, origin, 0);
  return r.first_error;
}

std::string read_syntax_file(const std::string& path, std::deque<syntax_def>& defs) {
  reader r(defs, true);
  r.file(path, 0);
  return r.first_error;
}

}  // namespace qv
