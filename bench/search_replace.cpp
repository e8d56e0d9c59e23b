// Search and replace on a generated 100,000-line file of about 6 MB, in
// Quarvel and in vim (-u NONE), each on its own pty in this session:
//   search  - a forward search for the one word that stands on line 99,000,
//             timed from the keys to the screen showing that line;
//   replace - a replacement of a word that occurs 50,000 times, timed from the
//             keys to the count shown on the message line.
// Five runs per editor; medians with min and max, and the ratio Quarvel/vim
// (below 1 means Quarvel is faster). A second part times the scanners alone,
// in this process, over the same text.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/core.h"
#include "display/display.h"
#include "e2e/harness.h"
#include "search/search.h"

namespace {

using clock_type = std::chrono::steady_clock;

constexpr int LINES = 100000;
constexpr int RUNS = 5;
const char* const FIND_WORD = "zebra99000";
const char* const OLD_WORD = "alpha";
const char* const NEW_WORD = "omega";

std::string line_text(int i) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "%06d the quick brown fox jumps over the %s dog, %s line\n", i,
                i == 99000 ? FIND_WORD : "lazy", i % 2 == 0 ? OLD_WORD : "other");
  return buf;
}

std::string generated_text() {
  std::string text;
  text.reserve(6500000);
  for (int i = 1; i <= LINES; ++i) text += line_text(i);
  return text;
}

struct Stats {
  double median, min, max;
};

Stats stats(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return {v[v.size() / 2], v.front(), v.back()};
}

double ms_since(clock_type::time_point t0) {
  return std::chrono::duration<double, std::milli>(clock_type::now() - t0).count();
}

// Some text row (the message line excluded) holds word.
bool text_rows_hold(const e2e::Session& s, int rows, const std::string& word) {
  for (int r = 0; r < rows - 1; ++r) {
    if (s.row(r).find(word) != std::string::npos) return true;
  }
  return false;
}

struct Editor {
  const char* name;
  std::string program;
  std::vector<std::string> args;
  std::string search_keys;
  std::string replace_keys;
};

// One timed operation on a freshly started editor; -1 when it did not finish.
double run_once(const Editor& ed, const std::string& dir, bool replace, std::string* why) {
  e2e::Options o;
  o.cwd = dir;
  o.env = {{"HOME", dir}};
  o.program = ed.program;
  // A killed editor leaves its lock file behind; the next run must not ask.
  ::unlink((dir + "/big.txt.lock~").c_str());
  e2e::Session s(o);
  std::vector<std::string> args = ed.args;
  args.push_back("big.txt");
  s.start(args);
  if (!s.wait_text("000001 the quick", 30000)) {
    *why = "no first screen:\n" + s.dump();
    return -1;
  }
  s.settle(200);
  auto t0 = clock_type::now();
  if (replace) {
    s.keys(ed.replace_keys);
    bool ok = s.wait_for([&] { return s.row(o.rows - 1).find("substitutions") != std::string::npos; }, 60000);
    double t = ms_since(t0);
    if (!ok || s.row(o.rows - 1).find("50000 substitutions") == std::string::npos) {
      *why = "no substitution count:\n" + s.dump();
      return -1;
    }
    return t;
  }
  s.keys(ed.search_keys);
  bool ok = s.wait_for([&] { return text_rows_hold(s, o.rows, FIND_WORD); }, 60000);
  double t = ms_since(t0);
  if (!ok) {
    *why = "the found line never showed:\n" + s.dump();
    return -1;
  }
  return t;
}

bool session_part(const std::string& dir) {
  std::vector<Editor> editors = {
      {"quarvel", QV_BINARY, {}, std::string("^S") + FIND_WORD + "<ESC>",
       std::string("M-R") + OLD_WORD + "<ESC>" + NEW_WORD + "<ESC>"},
  };
  if (e2e::file_exists("/usr/bin/vim")) {
    editors.push_back({"vim", "/usr/bin/vim", {"-u", "NONE", "-N", "-n", "-i", "NONE"},
                       std::string("/") + FIND_WORD + "<RET>",
                       std::string(":%s/") + OLD_WORD + "/" + NEW_WORD + "/g<RET>"});
  } else {
    std::printf("vim is not installed (apt-get install vim): no ratios\n");
  }
  std::vector<Stats> results[2];
  bool all_ok = true;
  for (const Editor& ed : editors) {
    for (int op = 0; op < 2; ++op) {
      std::vector<double> times;
      for (int run = 0; run < RUNS; ++run) {
        std::string why;
        double t = run_once(ed, dir, op == 1, &why);
        if (t < 0) {
          std::printf("%s %s failed: %s\n", ed.name, op ? "replace" : "search", why.c_str());
          all_ok = false;
          break;
        }
        times.push_back(t);
      }
      if (times.size() != RUNS) {
        results[op].push_back({-1, -1, -1});
        continue;
      }
      Stats st = stats(times);
      results[op].push_back(st);
      std::printf("%-8s %-8s median %9.2f ms  min %9.2f  max %9.2f\n", ed.name, op ? "replace" : "search",
                  st.median, st.min, st.max);
    }
  }
  if (editors.size() == 2) {
    for (int op = 0; op < 2; ++op) {
      if (results[op][0].median < 0 || results[op][1].median < 0) continue;
      std::printf("ratio quarvel/vim %-8s %6.3f\n", op ? "replace" : "search",
                  results[op][0].median / results[op][1].median);
    }
  }
  return all_ok;
}

// ---- The scanners alone, in this process ----------------------------------------

qv::buffer bench_buffer;
qv::window bench_window;

void fill_buffer(const std::string& text) {
  qv::line* header = qv::lalloc(0);  // a ring of its own
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    qv::line* lp = qv::lalloc(static_cast<int>(end - start));
    qv::lfill(lp, 0, text.data() + start, static_cast<int>(end - start));
    qv::llink(lp, header);
    start = end + 1;
  }
  bench_buffer.header = header;
  bench_window.buf = &bench_buffer;
  qv::curbp = &bench_buffer;
  qv::curwp = &bench_window;
}

template <class F>
Stats time_runs(F&& f) {
  std::vector<double> times;
  for (int run = 0; run < RUNS; ++run) {
    auto t0 = clock_type::now();
    f();
    times.push_back(ms_since(t0));
  }
  return stats(times);
}

void scanner_part(const std::string& text) {
  fill_buffer(text);
  const double mb = static_cast<double>(text.size()) / 1e6;
  auto report = [&](const char* what, Stats st) {
    std::printf("in-process %-34s median %8.2f ms  (%6.0f MB/s)\n", what, st.median, mb / (st.median / 1000));
  };
  auto from_top = [] {
    qv::curwp->dot_line = qv::lforw(qv::curbp->header);
    qv::curwp->dot_offset = 0;
  };
  auto from_end = [] {
    qv::curwp->dot_line = qv::curbp->header;
    qv::curwp->dot_offset = 0;
  };
  report("plain forward, absent word", time_runs([&] { from_top(); qv::scanner("absentword", qv::SEARCH_FORWARD, qv::DOT_AT_END); }));
  qv::curbp->modes = qv::MODE_EXACT;
  report("plain forward exact, absent word", time_runs([&] { from_top(); qv::scanner("absentword", qv::SEARCH_FORWARD, qv::DOT_AT_END); }));
  qv::curbp->modes = 0;
  report("plain reverse, absent word", time_runs([&] { from_end(); qv::scanner("drowtnesba", qv::SEARCH_REVERSE, qv::DOT_AT_START); }));
  qv::curbp->modes = qv::MODE_MAGIC;
  qv::strncpy(qv::pat, "q[0-9]*z$", qv::PAT_LEN - 1);
  qv::compile_search_pattern();
  report("magic forward, absent q[0-9]*z$", time_runs([&] { from_top(); qv::mcscanner(qv::mcpat, qv::SEARCH_FORWARD, qv::DOT_AT_END); }));
  report("magic reverse, absent q[0-9]*z$", time_runs([&] { from_end(); qv::mcscanner(qv::tapcm, qv::SEARCH_REVERSE, qv::DOT_AT_START); }));
}

}  // namespace

int main() {
  std::string dir = e2e::make_temp_dir("qvsearch");
  std::string text = generated_text();
  e2e::write_file(dir + "/big.txt", text);
  std::printf("file: %d lines, %zu bytes\n", LINES, text.size());
  bool ok = session_part(dir);
  scanner_part(text);
  e2e::remove_tree(dir);
  return ok ? 0 : 1;
}
