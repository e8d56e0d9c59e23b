// Bytes the editor sends to the terminal per keystroke, measured on the real
// binary behind a pty (TERM=xterm, 80x24): typing at the end of a line,
// paging down, and deleting a line. Prints one line per case.
#include <cstdio>
#include <string>

#include "e2e/harness.h"

namespace {

struct Result {
  const char* what;
  int keys;
  size_t bytes;
};

void report(const Result& r) {
  std::printf("%-34s %5d keys %8zu bytes %8.1f bytes/key\n", r.what, r.keys, r.bytes,
              r.keys ? static_cast<double>(r.bytes) / r.keys : 0.0);
}

}  // namespace

int main() {
  std::string dir = e2e::make_temp_dir("qvbench");
  std::string text;
  for (int i = 1; i <= 500; ++i) text += "line " + std::to_string(i) + " of the benchmark text\n";
  e2e::write_file(dir + "/bench.txt", text);

  e2e::Options o;
  o.cwd = dir;
  o.env = {{"HOME", dir}};
  e2e::Session s(o);
  s.start({"bench.txt"});
  if (!s.wait_row(0, "line 1 of the benchmark text")) {
    std::fprintf(stderr, "editor did not start:\n%s", s.dump().c_str());
    e2e::remove_tree(dir);
    return 1;
  }
  s.settle();

  // Typing at the end of the first line (after the first change of the buffer).
  s.keys("^E!");
  s.wait_row(0, "line 1 of the benchmark text!");
  s.settle();
  const int typed = 40;
  size_t m = s.mark();
  std::string expect = "line 1 of the benchmark text!";
  for (int i = 0; i < typed; ++i) {
    char c = static_cast<char>('a' + i % 26);
    expect += c;
    s.type(std::string(1, c));
    s.wait_for([&] { return s.output().size() > m && s.row(0) == expect.substr(0, 80); });
  }
  s.settle();
  report({"typing at the end of a line", typed, s.since(m).size()});

  // Paging down.
  const int pages = 10;
  m = s.mark();
  for (int i = 0; i < pages; ++i) {
    std::string top = s.row(0);
    s.keys("^V");
    s.wait_for([&] { return s.row(0) != top; });
    s.settle(30);
  }
  report({"next-page", pages, s.since(m).size()});

  // Deleting a line (kill to end of line twice: the text, then the line end).
  const int deletes = 10;
  s.keys("^U10^N");
  s.settle();
  m = s.mark();
  for (int i = 0; i < deletes; ++i) {
    std::string before = s.dump();
    s.keys("^A^K^K");
    s.wait_for([&] { return s.dump() != before; });
    s.settle(30);
  }
  report({"deleting a line (^A^K^K)", deletes, s.since(m).size()});

  s.keys("^U1^X^C");  // leave without saving
  s.wait_exit();
  e2e::remove_tree(dir);
  return 0;
}
