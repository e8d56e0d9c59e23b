// What the undo history costs, in this process on the in-memory terminal:
//   type    - 5,000 characters typed (100 lines of 49 letters and a newline),
//             each run through execute with the step boundary the command
//             loop draws, with recording on and off;
//   replace - replace-string of a word that occurs 50,000 times in a
//             100,000-line text of about 6 MB, recording on and off;
//   undo    - one undo of that replace (recording on);
//   held    - the bytes the history holds after the replace, against twice
//             the changed bytes (deleted and inserted) plus 64 bytes a step.
// Runs with recording on and off alternate; times are the CPU time of this
// thread (other work on the machine moves them less than the wall clock), as
// medians with min and max.
//
//   bench_undo [runs]   (default 31)
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/app.h"
#include "core/core.h"
#include "core/undo.h"
#include "input/input.h"
#include "macro/macro.h"
#include "support/editor.h"

namespace {


constexpr int LINES = 100000;
constexpr int TYPED_LINES = 100;
constexpr int TYPED_PER_LINE = 49;
const char* const OLD_WORD = "alpha";
const char* const NEW_WORD = "omega";

double cpu_ms() {
  timespec ts;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

double ms_since(double t0) { return cpu_ms() - t0; }

struct figures {
  std::vector<double> v;
  double median() const {
    std::vector<double> s = v;
    std::sort(s.begin(), s.end());
    return s[s.size() / 2];
  }
  double min() const { return *std::min_element(v.begin(), v.end()); }
  double max() const { return *std::max_element(v.begin(), v.end()); }
};

void print(const char* what, const figures& f) {
  std::printf("  %-22s %9.3f ms  [%.3f-%.3f]\n", what, f.median(), f.min(), f.max());
}

std::string big_text() {
  std::string text;
  char buf[128];
  for (int i = 1; i <= LINES; ++i) {
    std::snprintf(buf, sizeof buf, "%06d the quick brown fox jumps over the lazy dog, %s line\n", i,
                  i % 2 == 0 ? OLD_WORD : "other");
    text += buf;
  }
  return text;
}

// Types the 5,000 characters into an empty buffer as the command loop runs them.
double type_text() {
  qvtest::set_text("");
  const int newline_key = qv::KC_CONTROL | 'M';
  const double t0 = cpu_ms();
  for (int l = 0; l < TYPED_LINES; ++l) {
    for (int i = 0; i < TYPED_PER_LINE; ++i) {
      const int c = 'a' + (l + i) % 26;
      qv::undo_boundary(qv::self_inserts(c));
      qv::execute(c, qv::FALSE, 1);
    }
    qv::undo_boundary(false);
    qv::execute(newline_key, qv::FALSE, 1);
  }
  return ms_since(t0);
}

// Whether curbp holds text, compared line by line: a copy of the whole text
// would be a large allocation between the runs, which moves the times of
// the runs after it.
bool holds(const std::string& text) {
  size_t at = 0;
  const qv::line* header = qv::curbp->header;
  for (const qv::line* lp = lforw(header); lp != header; lp = lforw(lp)) {
    const size_t n = static_cast<size_t>(llength(lp));
    if (text.size() - at < n + 1 || text.compare(at, n, ltext(lp), n) != 0 || text[at + n] != '\n') return false;
    at += n + 1;
  }
  return at == text.size();
}

double replace_all(const std::string& text) {
  qvtest::set_text(text);
  qv::undo_boundary(false);
  const std::string cline = std::string("replace-string ") + OLD_WORD + " " + NEW_WORD;
  const double t0 = cpu_ms();
  qv::docmd(cline.c_str());
  return ms_since(t0);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 31;
  qvtest::start_editor();
  const std::string text = big_text();
  figures type_on, type_off, replace_on, replace_off, undo_ms;
  size_t held = 0;
  long steps = 0;
  for (int r = 0; r < runs; ++r) {
    for (int on : {r % 2, 1 - r % 2}) {
      qv::undo_enabled = on;
      (on ? type_on : type_off).v.push_back(type_text());
      (on ? replace_on : replace_off).v.push_back(replace_all(text));
      if (on) {
        held = qv::undo_held(qv::curbp);
        steps = qv::undo_count(qv::curbp);
        qv::undo_boundary(false);
        const double t0 = cpu_ms();
        qv::undo(qv::FALSE, 1);
        undo_ms.v.push_back(ms_since(t0));
        if (!holds(text)) {
          std::fprintf(stderr, "undo did not give back the text\n");
          return 1;
        }
      }
    }
  }
  const long matches = LINES / 2;
  const long changed = matches * static_cast<long>(std::strlen(OLD_WORD) + std::strlen(NEW_WORD));
  std::printf("undo history, median of %d runs [min-max]\n", runs);
  print("type 5,000, recording", type_on);
  print("type 5,000, off", type_off);
  std::printf("  %-22s %9.3f\n", "ratio", type_on.median() / type_off.median());
  print("replace 50,000, rec.", replace_on);
  print("replace 50,000, off", replace_off);
  std::printf("  %-22s %9.3f\n", "ratio", replace_on.median() / replace_off.median());
  print("undo the replace", undo_ms);
  std::printf("  %-22s %9.3f\n", "undo / replace", undo_ms.median() / replace_on.median());
  std::printf("  history after the replace: %zu bytes in %ld step(s); changed bytes %ld;\n", held, steps,
              changed);
  std::printf("  limit 2 x changed + 64 x steps = %ld; held / limit %.3f\n", 2 * changed + 64 * steps,
              static_cast<double>(held) / static_cast<double>(2 * changed + 64 * steps));
  return 0;
}
