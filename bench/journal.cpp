// What the journal of unsaved changes costs, in this process on the in-memory
// terminal, with the journal on and with $journal FALSE in the same run (the
// runs alternate):
//   type    - 3,000 characters typed into a file's buffer, each through
//             execute and then the journal write the editor makes before it
//             waits for the next key: latency per key, p50 and p99;
//   paste   - a 1 MB bracketed paste;
//   replace - replace-string of a word that occurs 50,000 times;
//   pty     - the real editor on a pseudo-terminal: key to echo, p50 and p99,
//             400 keys 2 ms apart;
// and the journal's bytes per typed character and per pasted byte, and the
// write and fdatasync calls per typed key (the syncs at a typing pace of
// 50 keys a second, waiting as the key reader waits).
// Times are wall-clock (the journal's cost is system calls), medians of the
// runs with min and max.
//
//   bench_journal [runs]   (default 9)
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/app.h"
#include "core/core.h"
#include "core/journal.h"
#include "core/undo.h"
#include "display/display.h"
#include "files/files.h"
#include "files/journal_files.h"
#include "input/input.h"
#include "macro/macro.h"
#include "e2e/harness.h"
#include "support/editor.h"

namespace {

constexpr int TYPED = 3000;
constexpr int LINES = 100000;

double now_ms() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

double pct(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1))];
}

struct figures {
  std::vector<double> v;
  double median() const { return pct(v, 0.5); }
  double min() const { return *std::min_element(v.begin(), v.end()); }
  double max() const { return *std::max_element(v.begin(), v.end()); }
};

void print(const char* what, const figures& f, const char* unit = "ms") {
  std::printf("  %-28s %10.4f %s  [%.4f-%.4f]\n", what, f.median(), unit, f.min(), f.max());
}

std::string dir;

// A file of text read into curbp, which is then the journal's base.
void read_file(const std::string& text) {
  const std::string fn = dir + "/file.txt";
  FILE* fp = std::fopen(fn.c_str(), "w");
  std::fwrite(text.data(), 1, text.size(), fp);
  std::fclose(fp);
  qv::lockrel();
  qv::curbp->flags &= static_cast<uint8_t>(~qv::BUF_CHANGED);  // no question about the last run's text
  if (qv::readin(fn.c_str(), qv::FALSE) != qv::TRUE) {
    std::fprintf(stderr, "cannot read %s\n", fn.c_str());
    std::exit(1);
  }
}

off_t journal_size() {
  const qv::journal_log* jl = qv::curbp->journal;
  struct stat st;
  if (jl == nullptr || jl->fd < 0 || fstat(jl->fd, &st) != 0) return 0;
  return st.st_size;
}

// The journal's own head (what identifies the file): the bytes before the first change.
off_t head_size = 0;

// Types TYPED characters; the latency of each key into lat.
void type_text(std::vector<double>& lat, off_t* bytes) {
  read_file("a line of text\n");
  const int newline_key = qv::KC_CONTROL | 'M';
  for (int i = 0; i < TYPED; ++i) {
    const int c = i % 50 == 49 ? newline_key : 'a' + i % 26;
    const double t0 = now_ms();
    qv::undo_boundary(c != newline_key && qv::self_inserts(c));
    qv::execute(c, qv::FALSE, 1);
    qv::update(qv::FALSE);    // the screen, which writes the journal first
    lat.push_back(now_ms() - t0);
    if (i == 0) head_size = journal_size();
  }
  *bytes = journal_size();
  qv::journal_end_all();
}

double paste(size_t* pasted, off_t* bytes) {
  read_file("x\n");
  std::string keys = "\x1b[200~";
  const std::string line = "a pasted line of text, about sixty-four bytes long, more or less";
  while (keys.size() < 1024 * 1024) keys += line + "\r";
  keys += "\x1b[201~";
  *pasted = keys.size() - 12;
  const double t0 = now_ms();
  qvtest::run_keys(keys);
  qv::journal_write_all();
  const double t = now_ms() - t0;
  *bytes = journal_size();
  qv::journal_end_all();
  return t;
}

std::string big;

double replace_all(off_t* bytes) {
  read_file(big);
  qv::undo_boundary(false);
  const double t0 = now_ms();
  qv::docmd("replace-string alpha omega");
  qv::journal_write_all();
  const double t = now_ms() - t0;
  *bytes = journal_size();
  qv::journal_end_all();
  return t;
}

// Calls per key at a typing pace: keys 20 ms apart, with the key reader's wait.
void calls_per_key(double* writes, double* syncs) {
  read_file("x\n");
  const long w0 = qv::journal_write_calls, s0 = qv::journal_sync_calls;
  constexpr int KEYS = 250;
  for (int i = 0; i < KEYS; ++i) {
    qv::undo_boundary(true);
    qv::execute('a' + i % 26, qv::FALSE, 1);
    qv::journal_write_all();
    // The wait for the next key, 20 ms, with the syncs that fall due in it.
    const double until = now_ms() + 20;
    for (;;) {
      const int due = qv::journal_sync_wait();
      const double left = until - now_ms();
      if (left <= 0) break;
      if (due >= 0 && due < left) {
        usleep(static_cast<useconds_t>(due * 1000));
        qv::journal_sync_due(false);
      } else {
        usleep(static_cast<useconds_t>(left * 1000));
      }
    }
  }
  *writes = static_cast<double>(qv::journal_write_calls - w0) / KEYS;
  *syncs = static_cast<double>(qv::journal_sync_calls - s0) / KEYS;
  qv::journal_end_all();
}

// The real editor on a pseudo-terminal: the time from a typed key to its echo
// on the screen, for keys a few milliseconds apart; latencies in microseconds.
std::vector<double> pty_typing(bool journal_on, int keys) {
  e2e::TempDir home("qvbenchhome");
  if (!journal_on) e2e::write_file(home.path + "/.ovrexrc", "set $journal FALSE\n");
  e2e::write_file(home.path + "/f", "text\n");
  e2e::Options o = e2e::home_in(home.path);
  o.env.push_back({"XDG_STATE_HOME", home.path + "/state"});
  e2e::Session s(o);
  s.start({"f"});
  s.wait_text("text");
  s.wait_cursor(0, 0, 2000);
  s.settle(50);
  std::vector<double> lat;
  int row = 0, col = 0;
  for (int i = 0; i < keys; ++i) {
    const bool newline = i % 60 == 59;
    if (newline) {
      ++row;
      col = 0;
    } else {
      ++col;
    }
    const double t0 = now_ms();
    s.type(newline ? "\r" : "a");
    s.wait_cursor(row, col, 1000);  // the key's echo is on the screen
    lat.push_back((now_ms() - t0) * 1000);
    usleep(2000);
  }
  return lat;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 9;
  char tmpl[] = "/tmp/qvbenchjXXXXXX";
  if (mkdtemp(tmpl) == nullptr) return 1;
  dir = tmpl;
  setenv("XDG_STATE_HOME", dir.c_str(), 1);
  qvtest::start_editor();
  qv::journal_install();
  char buf[128];
  for (int i = 1; i <= LINES; ++i) {
    std::snprintf(buf, sizeof buf, "%06d the quick brown fox jumps over the lazy dog, %s line\n", i,
                  i % 2 == 0 ? "alpha" : "other");
    big += buf;
  }
  figures p50_on, p50_off, p99_on, p99_off, paste_on, paste_off, rep_on, rep_off;
  off_t typed_bytes = 0, paste_bytes = 0, rep_bytes = 0;
  size_t pasted = 0;
  for (int r = 0; r < runs; ++r) {
    for (int on : {r % 2, 1 - r % 2}) {
      qv::journal_enabled = on;
      std::vector<double> lat;
      off_t b = 0;
      type_text(lat, &b);
      (on ? p50_on : p50_off).v.push_back(pct(lat, 0.5) * 1000);
      (on ? p99_on : p99_off).v.push_back(pct(lat, 0.99) * 1000);
      if (on) typed_bytes = b;
      (on ? paste_on : paste_off).v.push_back(paste(&pasted, &b));
      if (on) paste_bytes = b;
      (on ? rep_on : rep_off).v.push_back(replace_all(&b));
      if (on) rep_bytes = b;
    }
  }
  qv::journal_enabled = qv::TRUE;
  figures pty50_on, pty50_off, pty99_on, pty99_off;
  for (int r = 0; r < (runs + 1) / 2; ++r) {
    for (bool on : {r % 2 == 0, r % 2 != 0}) {
      const std::vector<double> lat = pty_typing(on, 400);
      (on ? pty50_on : pty50_off).v.push_back(pct(lat, 0.5));
      (on ? pty99_on : pty99_off).v.push_back(pct(lat, 0.99));
    }
  }
  double writes = 0, syncs = 0;
  calls_per_key(&writes, &syncs);
  std::printf("journal of unsaved changes, median of %d runs [min-max], on against $journal FALSE\n", runs);
  print("typing latency p50, on", p50_on, "us");
  print("typing latency p50, off", p50_off, "us");
  std::printf("  %-28s %10.3f\n", "ratio p50", p50_on.median() / p50_off.median());
  print("typing latency p99, on", p99_on, "us");
  print("typing latency p99, off", p99_off, "us");
  std::printf("  %-28s %10.3f\n", "ratio p99", p99_on.median() / p99_off.median());
  print("pty key to echo p50, on", pty50_on, "us");
  print("pty key to echo p50, off", pty50_off, "us");
  std::printf("  %-28s %10.3f\n", "ratio p50", pty50_on.median() / pty50_off.median());
  print("pty key to echo p99, on", pty99_on, "us");
  print("pty key to echo p99, off", pty99_off, "us");
  std::printf("  %-28s %10.3f\n", "ratio p99", pty99_on.median() / pty99_off.median());
  print("1 MB paste, on", paste_on);
  print("1 MB paste, off", paste_off);
  std::printf("  %-28s %10.3f\n", "ratio", paste_on.median() / paste_off.median());
  print("replace 50,000, on", rep_on);
  print("replace 50,000, off", rep_off);
  std::printf("  %-28s %10.3f\n", "ratio", rep_on.median() / rep_off.median());
  std::printf("  journal bytes per typed character: %.2f (head of %lld bytes apart)\n",
              static_cast<double>(typed_bytes - head_size) / (TYPED - 1), static_cast<long long>(head_size));
  std::printf("  journal bytes per pasted byte: %.3f\n", static_cast<double>(paste_bytes) / static_cast<double>(pasted));
  std::printf("  journal bytes per replacement: %.2f\n", static_cast<double>(rep_bytes) / (LINES / 2));
  std::printf("  per typed key at 50 keys/s: %.3f write, %.3f fdatasync calls\n", writes, syncs);
  std::string rm = "rm -rf " + dir;
  return std::system(rm.c_str()) == 0 ? 0 : 1;
}
