/*
 * Turns the text of a session script into a list of directive records and plays them against an
 * editor on a terminal. Parsing covers the whole script first, so an unknown directive, a wrong
 * argument count or a bad key stops the case before any directory is made. The run then alternates
 * between single actions, which change the settings or drive the session, and groups of
 * consecutive checks, which are polled together until they hold or time out. The first failure
 * ends the run, but the closing comparison of the directories still takes place.
 */
#include "e2e/case_script.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "e2e/harness.h"
#include "support/keys.h"

namespace e2e {

namespace {

namespace fs = std::filesystem;

// Directives and the number of arguments each takes (-1: any number, -2: one or more).
const std::map<std::string, int>& arities() {
  // Counts leave out the directive itself. The table is one static object, so an iterator from one
  // call may be compared with end() from another, as parse_session does.
  static const std::map<std::string, int> table = {
      {"size", 2},    {"term", 1},  {"terminfo", 1}, {"env", 2},     {"chmod", 2},
      {"timeout", 1}, {"start", -1}, {"keys", -2},   {"exit", 1},    {"row", 2},
      {"row-has", 2}, {"see", 1},   {"gone", 1},     {"cursor", 2},  {"reverse", 2},
      {"output", 1},  {"file", 2},  {"files", -1},   {"running", 0}, {"rows", 1},
      {"at", 3},      {"row-lacks", 2}, {"tmp-files", -1},
  };
  return table;
}

// Decides whether run() polls a line or executes it once. A check missing from this list would go
// to act(), match no branch there and pass untested.
bool is_check(const std::string& d) {
  return d == "row" || d == "row-has" || d == "see" || d == "gone" || d == "cursor" || d == "reverse" ||
         d == "output" || d == "file" || d == "files" || d == "running" || d == "rows" || d == "at" ||
         d == "row-lacks" || d == "tmp-files";
}

// Throws the type that run_case catches around parsing, with the line number in front.
[[noreturn]] void syntax(int number, const std::string& why) {
  throw std::invalid_argument("line " + std::to_string(number) + ": " + why);
}

// The words of a directive line, quotes and escapes resolved, up to a comment.
std::vector<std::string> words(const std::string& text, int number) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ' || text[i] == '\t') {
      ++i;
    } else if (text[i] == '#') {
      // Reached only where a word could begin, so a#b stays one word while a #b drops the rest of
      // the line.
      break;
    } else if (text[i] == '"') {
      // A backslash skips two characters, so \" does not close the word. A backslash at the very
      // end carries close past the size, hence the >= in the test below.
      size_t close = i + 1;
      while (close < text.size() && text[close] != '"') close += text[close] == '\\' ? 2 : 1;
      if (close >= text.size()) syntax(number, "unclosed quote");
      // The key script reader knows the escapes; a quoted word is its text.
      out.push_back(qvtest::key_bytes(text.substr(i, close + 1 - i)));
      i = close + 1;
    } else {
      // An unquoted word runs to the next blank and is taken literally: backslashes and quotes
      // inside it have no special meaning.
      const size_t end = text.find_first_of(" \t", i);
      out.push_back(text.substr(i, end == std::string::npos ? std::string::npos : end - i));
      i = end == std::string::npos ? text.size() : end;
    }
  }
  return out;
}

// The whole argument must be a decimal number, sign allowed: "-2" gives -2, while "12x" leaves end
// at the x and is refused.
int number_arg(const case_line& l, size_t i) {
  const std::string& a = l.args.at(i);
  char* end = nullptr;
  const long v = std::strtol(a.c_str(), &end, 10);
  if (a.empty() || *end != '\0') syntax(l.number, "\"" + a + "\" is not a number");
  return static_cast<int>(v);
}

// One case being run: the fixture, the session and where the script stands.
class case_run {
 public:
  explicit case_run(const std::string& dir) : dir_(dir), script_(dir + "/session") {
    copy_into(dir + "/work", work_.path);
    copy_into(dir + "/home", home_.path);
    opt_.cwd = work_.path;
  }

  void run(const std::vector<case_line>& lines) {
    // Takes the script in order. For keys, row, see, keys it makes one action, one checkpoint of
    // two checks and another action.
    for (size_t i = 0; i < lines.size();) {
      if (is_check(lines[i].directive)) {
        size_t end = i;
        while (end < lines.size() && is_check(lines[end].directive)) ++end;
        if (!checkpoint(lines, i, end)) return;
        i = end;
      } else {
        if (!act(lines[i])) return;
        ++i;
      }
    }
  }

  // What must hold once the sessions are over.
  void finish() {
    // The session goes first, so that the directories are examined only after it has been
    // destroyed.
    s_.reset();
    const fs::path expect = dir_ + "/expect";
    std::error_code ec;
    // Without an expect folder the error code leaves the iterator at its end and nothing is
    // compared. Only files named under expect are looked at; extra work files need a files check.
    for (const auto& e : fs::recursive_directory_iterator(expect, ec)) {
      if (!e.is_regular_file()) continue;
      const std::string name = fs::relative(e.path(), expect).string();
      EXPECT_EQ(read_file(work_.at(name)), read_file(e.path().string()))
          << script_ << ": the work file " << name << " differs from expect/" << name;
    }
    EXPECT_EQ(entries(tmp_.path), std::set<std::string>{}) << script_ << ": files left in TMPDIR";
  }

 private:
  // Copies a folder of the case; the files get mode 0644 whatever the
  // checkout gave them (a case that needs another mode says so with chmod).
  static void copy_into(const std::string& from, const std::string& to) {
    std::error_code ec;
    // The work and home folders are optional; the directory then simply starts empty.
    if (!fs::is_directory(from, ec)) return;
    fs::copy(from, to, fs::copy_options::recursive, ec);
    if (ec) throw std::runtime_error("cannot copy " + from + ": " + ec.message());
    for (const auto& e : fs::recursive_directory_iterator(to, ec))
      ::chmod(e.path().c_str(), e.is_directory() ? 0755 : 0644);
  }

  std::string expand(std::string s) const {
    const std::pair<const char*, const std::string*> vars[] = {
        {"$WORK", &work_.path}, {"$HOME", &home_.path}, {"$TMP", &tmp_.path}};
    for (const auto& [name, value] : vars) {
      // The search resumes behind the inserted path, so a path that contained the name itself
      // could not loop. Names match as plain prefixes: $TMPDIR becomes the TMPDIR path followed by
      // DIR.
      for (size_t at = s.find(name); at != std::string::npos; at = s.find(name, at + value->size()))
        s.replace(at, std::string(name).size(), *value);
    }
    return s;
  }

  // Reports at the script's own file and line rather than at this source, and returns false so
  // that callers can write return fail(...).
  bool fail(const case_line& l, const std::string& what) {
    ADD_FAILURE_AT(script_.c_str(), l.number) << what << (s_ ? "\nThe screen:\n" + s_->dump() : "");
    return false;
  }

  // Negative rows count from the bottom: with 24 rows, -1 gives 23 and -2 gives 22.
  int row_of(const case_line& l, size_t i) const {
    const int n = number_arg(l, i);
    return n < 0 ? opt_rows() + n : n;
  }
  // A started session keeps the size it was given; a later size line changes only opt_, which the
  // next start copies.
  int opt_rows() const { return s_ ? s_->options().rows : opt_.rows; }

  // Setting up and running lines; false when the case cannot go on.
  bool act(const case_line& l) {
    const std::string& d = l.directive;
    if (d == "size") {
      opt_.rows = number_arg(l, 0);
      opt_.cols = number_arg(l, 1);
    } else if (d == "term") {
      opt_.unset_term = l.args[0] == "-";
      opt_.term = l.args[0];
      // Forgets an earlier terminfo line, which would otherwise still apply to the next start.
      opt_.terminfo.clear();
    } else if (d == "terminfo") {
      opt_.term = opt_.terminfo = l.args[0];
    } else if (d == "env") {
      env_[l.args[0]] = expand(l.args[1]);
    } else if (d == "chmod") {
      // Base 8, so "644" means rw-r--r--.
      const long mode = std::strtol(l.args[0].c_str(), nullptr, 8);
      std::string path = expand(l.args[1]);
      // A path made absolute by $HOME or $TMP is kept; others are taken under the work directory.
      if (path.empty() || path[0] != '/') path = work_.at(path);
      if (::chmod(path.c_str(), static_cast<mode_t>(mode)) != 0) return fail(l, "chmod " + path + " failed");
    } else if (d == "timeout") {
      timeout_ = number_arg(l, 0);
    } else if (d == "start") {
      return start(l);
    } else if (!s_) {
      // The directives above need no session and may precede start; those below use s_.
      return fail(l, d + " before start");
    } else if (d == "keys") {
      // Taken before sending, since output that arrived between the two calls would otherwise be
      // missed by a later output check.
      mark_ = s_->mark();
      s_->send(qvtest::key_bytes(l.rest));
    } else if (d == "exit") {
      // A negative status means the wait ran out. The session object stays, so later checks can
      // still read its last screen.
      const int status = s_->wait_exit(timeout_);
      if (status != number_arg(l, 0))
        return fail(l, status < 0 ? "the editor did not end" : "the editor ended with " + std::to_string(status));
    }
    return true;
  }

  bool start(const case_line& l) {
    if (s_ && s_->running()) return fail(l, "start while the editor still runs");
    Options o = opt_;
    o.env = {{"HOME", home_.path}, {"TMPDIR", tmp_.path}, {"PATH", "/usr/bin:/bin"}, {"SHELL", "/bin/sh"}};
    for (const auto& [k, v] : env_) o.env.push_back({k, v});
    std::vector<std::string> args;
    for (const auto& a : l.args) args.push_back(expand(a));
    s_ = std::make_unique<Session>(o);
    s_->start(args);
    // The new session's output begins at 0, so an output check before the first keys covers
    // everything since the start.
    mark_ = 0;
    return true;
  }

  // Whether one check holds now; *what says what it asks for.
  bool holds(const case_line& l, std::string* what) {
    const std::string& d = l.directive;
    auto ask = [&](const std::string& text) { *what = text; };
    if (d == "file") {
      ask("the work file " + l.args[0] + " holds \"" + l.args[1] + "\"; it holds \"" +
          read_file(work_.at(l.args[0])) + "\"");
      // Existence is tested separately, so that an absent file cannot pass for one expected to be
      // empty.
      return file_exists(work_.at(l.args[0])) && read_file(work_.at(l.args[0])) == l.args[1];
    }
    if (d == "files" || d == "tmp-files") {
      const std::string& dir = d == "files" ? work_.path : tmp_.path;
      // Sets make the order and repetition of names irrelevant; no names at all demands an empty
      // directory.
      const std::set<std::string> want(l.args.begin(), l.args.end());
      std::string have;
      for (const auto& n : entries(dir)) have += " " + n;
      ask(std::string(d == "files" ? "the work directory" : "TMPDIR") +
          " holds exactly the files named; it holds" + (have.empty() ? " nothing" : have));
      return entries(dir) == want;
    }
    // The file checks above work without a session; the rest read its screen, output or state.
    if (!s_) {
      ask(d + " before start");
      return false;
    }
    Session& s = *s_;
    if (d == "row" || d == "row-has" || d == "row-lacks") {
      const int r = row_of(l, 0);
      const char* how = d == "row" ? " shows \"" : d == "row-has" ? " contains \"" : " does not contain \"";
      ask("row " + std::to_string(r) + how + l.args[1] + "\"");
      if (d == "row") return s.row(r) == l.args[1];
      // One search serves both: row-has wants it found, row-lacks wants it not found.
      return (s.row(r).find(l.args[1]) != std::string::npos) == (d == "row-has");
    }
    if (d == "at") {
      const int r = row_of(l, 0);
      const int c = number_arg(l, 1);
      ask("\"" + l.args[2] + "\" at row " + std::to_string(r) + ", column " + std::to_string(c));
      // Compares only as many characters as the text has; whatever follows on the row is ignored.
      return s.row_raw(r).compare(static_cast<size_t>(c), l.args[2].size(), l.args[2]) == 0;
    }
    if (d == "see" || d == "gone") {
      ask(std::string("\"") + l.args[0] + (d == "see" ? "\" on the screen" : "\" gone from the screen"));
      return (s.find(l.args[0]).first >= 0) == (d == "see");
    }
    if (d == "cursor") {
      const auto [r, c] = s.cursor();
      ask("the cursor at " + l.args[0] + "," + l.args[1] + "; it is at " + std::to_string(r) + "," +
          std::to_string(c));
      return r == row_of(l, 0) && c == number_arg(l, 1);
    }
    if (d == "reverse") {
      const int r = row_of(l, 0);
      ask("row " + std::to_string(r) + " in reverse video: " + l.args[1]);
      // One character per column, R for reverse video and a blank otherwise, so a partly reversed
      // row satisfies neither all nor none.
      const std::string want(static_cast<size_t>(s.options().cols), l.args[1] == "all" ? 'R' : ' ');
      return s.reverse_row(r) == want;
    }
    if (d == "output") {
      ask("\"" + l.args[0] + "\" in the output since the last keys");
      return s.since(mark_).find(l.args[0]) != std::string::npos;
    }
    if (d == "running") {
      ask("the editor still running");
      return s.running();
    }
    // rows
    const int first = row_of(l, 0);
    bool all = true;
    std::string want;
    // Goes on after a mismatch so that the message lists the whole block.
    for (size_t i = 0; i < l.block.size(); ++i) {
      want += "|" + l.block[i] + "\n";
      all = all && s.row(first + static_cast<int>(i)) == l.block[i];
    }
    ask("rows from " + std::to_string(first) + " show\n" + want);
    return all;
  }

  // Waits until the checks [from, to) hold together; false (after reporting
  // each that does not) at the timeout.
  bool checkpoint(const std::vector<case_line>& lines, size_t from, size_t to) {
    std::string what;
    auto all = [&] {
      for (size_t i = from; i < to; ++i)
        if (!holds(lines[i], &what)) return false;
      return true;
    };
    // With no session nothing can change by waiting, so the checks are tried once.
    const bool ok = s_ ? s_->wait_for(all, timeout_) : all();
    if (ok) return true;
    // Asks each check again, because the polling stopped at the first that failed and the report
    // should name them all.
    for (size_t i = from; i < to; ++i)
      if (!holds(lines[i], &what)) fail(lines[i], "not seen: " + what);
    return false;
  }

  std::string dir_;                    // the case folder
  std::string script_;                 // its session file, for failure messages
  TempDir work_{"qvwork"};             // the editor's current directory
  TempDir home_{"qvhome"};             // its HOME
  TempDir tmp_{"qvtmp"};               // its TMPDIR
  Options opt_;                        // the next session's terminal
  std::map<std::string, std::string> env_;  // extra environment of the next session
  int timeout_ = DEFAULT_TIMEOUT_MS;   // bound of each wait
  // Declared after the directories, so it is destroyed before them.
  std::unique_ptr<Session> s_;         // the present session, if started
  size_t mark_ = 0;                    // output position at the last keys
};

}  // namespace

std::vector<case_line> parse_session(const std::string& text) {
  std::vector<case_line> out;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    const size_t first = line.find_first_not_of(" \t");
    // Handled before words() so that quotes, # and backslashes in the expected row stay literal.
    // Blank and comment lines add no record, so they may stand between rows and its block.
    if (first != std::string::npos && line[first] == '|') {
      if (out.empty() || out.back().directive != "rows") syntax(number, "a \"|\" line outside rows");
      std::string row = line.substr(first + 1);
      // Drops trailing blanks; for an all-blank row npos + 1 wraps to 0 and the row becomes empty.
      row.erase(row.find_last_not_of(' ') + 1);
      out.back().block.push_back(row);
      continue;
    }
    std::vector<std::string> w = words(line, number);
    if (w.empty()) continue;
    case_line l{number, w[0], {w.begin() + 1, w.end()}, {}, {}};
    const auto arity = arities().find(l.directive);
    if (arity == arities().end()) syntax(number, "unknown directive \"" + l.directive + "\"");
    const int n = arity->second;
    const int got = static_cast<int>(l.args.size());
    if ((n >= 0 && got != n) || (n == -2 && got == 0))
      syntax(number, l.directive + " takes " + (n == -2 ? std::string("keys") : std::to_string(n) + " arguments"));
    if (l.directive == "keys") {
      // The keys keep their raw text, because splitting into words would lose their spacing and
      // quoting.
      l.rest = line.substr(line.find("keys") + 4);
      try {
        // The result is discarded: this only makes a bad key fail here, with its line number,
        // instead of in mid-session.
        qvtest::key_bytes(l.rest);
      } catch (const std::invalid_argument& e) {
        syntax(number, e.what());
      }
    }
    out.push_back(std::move(l));
  }
  // Can be judged only after the loop, since a block is filled by the lines that follow its
  // directive.
  for (const auto& l : out)
    if (l.directive == "rows" && l.block.empty()) syntax(l.number, "rows without \"|\" lines");
  return out;
}

void run_case(const std::string& dir) {
  if (!file_exists(dir + "/session")) FAIL() << dir << ": no session file";
  std::vector<case_line> lines;
  try {
    lines = parse_session(read_file(dir + "/session"));
  } catch (const std::invalid_argument& e) {
    FAIL() << dir << "/session: " << e.what();
  }
  case_run c(dir);
  c.run(lines);
  c.finish();
}

}  // namespace e2e
