// Opening and saving a large file: the real quarvel binary against
// `vim -u NONE` on the same generated file (100,000 lines, about 6.6 MB), each
// run on its own pseudo-terminal. Reports the median wall time from start until
// the first screen shows, the time of a write of the whole file, and the peak
// resident memory, with quarvel/vim ratios.
//
//   bench_file_open_save [path/to/quarvel] [runs]   (default: the built binary, 5 runs)
#include <pty.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#ifndef QV_BINARY
#define QV_BINARY "./quarvel"
#endif

namespace {

using clock_type = std::chrono::steady_clock;

constexpr int LINES = 100000;

struct Editor {
  const char* name;
  std::vector<std::string> argv;   // program and arguments
  std::string save_keys;           // write the whole file
  std::string saved_marker;        // shown once the write is done
  std::string quit_keys;
};

struct Result {
  double open_ms = 0, save_ms = 0;
  long peak_kb = 0;
  bool ok = false;
};

// Reads the pty until the output so far contains marker; false on timeout or EOF.
bool wait_output(int fd, std::string& seen, const std::string& marker, int timeout_ms = 60000) {
  auto deadline = clock_type::now() + std::chrono::milliseconds(timeout_ms);
  while (seen.find(marker) == std::string::npos) {
    int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                    deadline - clock_type::now()).count());
    if (left <= 0) return false;
    struct pollfd p = {fd, POLLIN, 0};
    if (poll(&p, 1, left) <= 0) return false;
    char buf[65536];
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) return false;
    seen.append(buf, static_cast<size_t>(n));
  }
  return true;
}

double ms_since(clock_type::time_point t) {
  return std::chrono::duration<double, std::milli>(clock_type::now() - t).count();
}

Result run_once(const Editor& ed, const std::string& dir) {
  Result r;
  struct winsize ws = {24, 80, 0, 0};
  int master = -1;
  auto t0 = clock_type::now();
  pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    setenv("TERM", "xterm", 1);
    std::vector<char*> args;
    for (const std::string& a : ed.argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  std::string seen;
  // Line 20 is on the first screen of both editors.
  bool opened = wait_output(master, seen, "line 000020");
  r.open_ms = ms_since(t0);
  bool saved = false;
  if (opened) {
    seen.clear();
    auto t1 = clock_type::now();
    if (write(master, ed.save_keys.data(), ed.save_keys.size()) > 0) {
      saved = wait_output(master, seen, ed.saved_marker);
    }
    r.save_ms = ms_since(t1);
  }
  if (write(master, ed.quit_keys.data(), ed.quit_keys.size()) < 0) kill(pid, SIGKILL);
  // Keep draining so that the editor never blocks on a full pty.
  std::string rest;
  wait_output(master, rest, "\x01never\x01", 3000);
  int status = 0;
  struct rusage ru {};
  if (wait4(pid, &status, WNOHANG, &ru) == 0) {
    kill(pid, SIGKILL);
    wait4(pid, &status, 0, &ru);
  }
  close(master);
  r.peak_kb = ru.ru_maxrss;
  r.ok = opened && saved;
  return r;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  std::string quarvel = argc > 1 && argv[1][0] != '\0' ? argv[1] : QV_BINARY;
  // The editors run in the benchmark's directory: the path must not be relative.
  if (char* abs = realpath(quarvel.c_str(), nullptr)) {
    quarvel = abs;
    std::free(abs);
  }
  int runs = argc > 2 ? std::atoi(argv[2]) : 5;
  char tmpl[] = "/tmp/qvbenchXXXXXX";
  if (mkdtemp(tmpl) == nullptr) return 1;
  std::string dir = tmpl;
  std::string file = dir + "/big.txt";
  FILE* fp = std::fopen(file.c_str(), "w");
  if (fp == nullptr) return 1;
  for (int i = 1; i <= LINES; ++i) {
    std::fprintf(fp, "line %06d: the quick brown fox jumps over the lazy dog 0123456789\n", i);
  }
  std::fclose(fp);

  const Editor editors[] = {
      {"quarvel", {quarvel, "big.txt"}, "\x18\x17" "big.txt\r", "(Wrote 100000 lines)", "\x18\x03"},
      {"vim", {"vim", "-u", "NONE", "-i", "NONE", "-n", "big.txt"}, ":w\r", "written", ":q\r"},
  };
  struct Summary { double open_ms, save_ms, peak_kb; bool ok; };
  Summary sum[2] = {};
  for (int e = 0; e < 2; ++e) {
    std::vector<double> open, save, peak;
    bool ok = true;
    for (int i = 0; i < runs; ++i) {
      Result r = run_once(editors[e], dir);
      ok = ok && r.ok;
      open.push_back(r.open_ms);
      save.push_back(r.save_ms);
      peak.push_back(static_cast<double>(r.peak_kb));
    }
    sum[e] = {median(open), median(save), median(peak), ok};
    std::printf("%-8s open %8.1f ms  save %8.1f ms  peak %8.0f KiB%s\n", editors[e].name,
                sum[e].open_ms, sum[e].save_ms, sum[e].peak_kb, ok ? "" : "  (FAILED RUNS)");
  }
  if (sum[1].open_ms > 0 && sum[1].save_ms > 0 && sum[1].peak_kb > 0) {
    std::printf("quarvel/vim: open %.2f  save %.2f  memory %.2f\n", sum[0].open_ms / sum[1].open_ms,
                sum[0].save_ms / sum[1].save_ms, sum[0].peak_kb / sum[1].peak_kb);
  }
  std::string cleanup = dir;
  std::remove((dir + "/big.txt").c_str());
  rmdir(cleanup.c_str());
  return sum[0].ok && sum[1].ok ? 0 : 1;
}
