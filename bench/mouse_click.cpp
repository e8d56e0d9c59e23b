// A mouse click against a key: the time from the bytes sent to the cursor
// standing where they put it, on the real binary behind a pty (TERM=xterm,
// 80x24, a 500-line file). The click is an SGR press and release on a text
// cell, alternating between two cells; the key is Down or Up, each from where
// a click left the cursor.
// Both are waited for the same way (the rendered cursor), so the round trip
// through the pty is the same for both. vim (mouse=a, ttymouse=sgr) and nano
// (--mouse) run the same two tasks, where installed, as anchors.
//
//   bench_mouse_click [COUNT]      (default 400 clicks and 400 keys)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "e2e/harness.h"

namespace {

struct Editor {
  const char* name;
  std::vector<std::string> argv;  // program first, the file name last
  const char* quit;               // bytes that leave it unchanged
};

std::string click(int row, int col) {
  const std::string at = std::to_string(col + 1) + ";" + std::to_string(row + 1);
  return "\x1b[<0;" + at + "M\x1b[<0;" + at + "m";
}

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  const size_t i = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[i];
}

// Microseconds from sending bytes to the cursor at (row, col); negative when
// it never got there.
double timed(e2e::Session& s, const std::string& bytes, int row, int col) {
  const auto t0 = std::chrono::steady_clock::now();
  s.send(bytes);
  if (!s.wait_cursor(row, col, 5000)) return -1;
  const auto t1 = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::micro>(t1 - t0).count();
}

struct Figures {
  std::vector<double> click, key;
};

bool run(const Editor& e, const std::string& dir, int rounds, Figures& f) {
  e2e::Options o;
  o.cwd = dir;
  o.env = {{"HOME", dir}};
  o.program = e.argv[0];
  e2e::Session s(o);
  s.start(std::vector<std::string>(e.argv.begin() + 1, e.argv.end()));
  if (!s.wait_text("line 3 of the benchmark text", 10000)) {
    std::fprintf(stderr, "%s did not start:\n%s", e.name, s.dump().c_str());
    return false;
  }
  s.settle(300);
  // Cells on text: (top + 2, 5) and (top + 9, 20), top the row of the first line.
  const int top = s.find("line 1 of the benchmark text").first;
  if (top < 0) {
    std::fprintf(stderr, "%s: no first line\n%s", e.name, s.dump().c_str());
    return false;
  }
  const int r1 = top + 2, c1 = 5, r2 = top + 9, c2 = 20;
  if (timed(s, click(r1 + 4, 2), r1 + 4, 2) < 0) {  // a cell of its own: no double click below
    std::fprintf(stderr, "%s: a click does not move the cursor\n%s", e.name, s.dump().c_str());
    return false;
  }
  s.settle(50);
  // Interleaved, so that a change in the machine's load meets both alike:
  // click on A, Down; click on B, Up. A key always starts where a click left
  // the cursor, and no two presses in a row hit one cell (a double click).
  struct Step {
    bool is_click;
    std::string bytes;
    int row, col;
  };
  const Step steps[] = {
      {true, click(r1, c1), r1, c1},
      {false, "\x1b[B", r1 + 1, c1},
      {true, click(r2, c2), r2, c2},
      {false, "\x1b[A", r2 - 1, c2},
  };
  for (int i = 0; i < rounds; ++i) {
    for (const Step& st : steps) {
      const double t = timed(s, st.bytes, st.row, st.col);
      if (t < 0) {
        std::fprintf(stderr, "%s: %s %d did not arrive\n%s", e.name, st.is_click ? "click" : "key", i,
                     s.dump().c_str());
        return false;
      }
      (st.is_click ? f.click : f.key).push_back(t);
    }
  }
  s.send(e.quit);
  s.wait_exit(3000);
  return true;
}

bool installed(const char* path) { return access(path, X_OK) == 0; }

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(10, std::atoi(argv[1])) / 2 : 200;  // two clicks and two keys each
  std::string dir = e2e::make_temp_dir("qvbenchmouse");
  std::string text;
  for (int i = 1; i <= 500; ++i) text += "line " + std::to_string(i) + " of the benchmark text\n";
  e2e::write_file(dir + "/bench.txt", text);

  std::vector<Editor> editors = {{"quarvel", {QV_BINARY, "bench.txt"}, "\x18\x03"}};
  if (installed("/usr/bin/vim"))
    editors.push_back({"vim", {"/usr/bin/vim", "-u", "NONE", "-N", "-n", "-i", "NONE", "-c", "set mouse=a ttymouse=sgr", "bench.txt"}, "\x1b:q!\r"});
  if (installed("/usr/bin/nano"))
    editors.push_back({"nano", {"/usr/bin/nano", "--ignorercfiles", "--mouse", "bench.txt"}, "\x18"});

  std::printf("%d clicks and %d keys each; microseconds from the bytes sent to the cursor on screen\n", 2 * rounds,
              2 * rounds);
  std::printf("%-8s %10s %10s %10s %10s %12s %12s\n", "editor", "click p50", "click p99", "key p50", "key p99",
              "p50 ratio", "p99 ratio");
  int status = 0;
  for (const Editor& e : editors) {
    Figures f;
    if (!run(e, dir, rounds, f)) {
      status = e.name == std::string("quarvel") ? 1 : status;
      continue;
    }
    const double cp50 = percentile(f.click, 0.5), cp99 = percentile(f.click, 0.99);
    const double kp50 = percentile(f.key, 0.5), kp99 = percentile(f.key, 0.99);
    std::printf("%-8s %10.0f %10.0f %10.0f %10.0f %12.2f %12.2f\n", e.name, cp50, cp99, kp50, kp99, cp50 / kp50,
                cp99 / kp99);
  }
  std::printf("(ratio: click / key of the same editor; at most 1.00 means a click is no slower than a key)\n");
  e2e::remove_tree(dir);
  return status;
}
