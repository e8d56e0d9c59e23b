// Micro-benchmarks of the editor's inner loops (Google Benchmark), each on the
// in-memory terminal and the start-up state of the unit tests:
//   line insertion and deletion in short and long lines, kill and yank of 1 MB,
//   ffgetline over a 6 MB file, the plain and MAGIC scanners over 6 MB,
//   a full-screen update after sgarbf, an update after one typed character,
//   docmd of a simple command line.
//
//   bench_micro [--benchmark_filter=REGEX] [--benchmark_repetitions=N] ...
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "core/core.h"
#include "display/display.h"
#include "files/files.h"
#include "macro/macro.h"
#include "search/search.h"
#include "support/editor.h"
#include "support/memterm.h"

namespace {

// Text of n lines of about 63 bytes, numbered, every other one holding "alpha".
std::string numbered_text(int n) {
  std::string text;
  text.reserve(static_cast<size_t>(n) * 64);
  char buf[128];
  for (int i = 1; i <= n; ++i) {
    std::snprintf(buf, sizeof buf, "%06d the quick brown fox jumps over the lazy dog, %s line\n", i,
                  i % 2 == 0 ? "alpha" : "other");
    text += buf;
  }
  return text;
}

constexpr int SIX_MB_LINES = 100000;  // 6.3 MB of numbered_text
const std::string& six_mb() {
  static const std::string text = numbered_text(SIX_MB_LINES);
  return text;
}

void editor_with(const std::string& text) {
  static bool started = false;
  if (!started) {
    qvtest::start_editor();
    started = true;
  }
  qvtest::set_text(text);
  qv::update(qv::TRUE);
}

// Dot to offset of line n (1-based).
void dot_to(int n, int offset) {
  qv::line* lp = qv::lforw(qv::curbp->header);
  while (--n > 0) lp = lforw(lp);
  qv::curwp->dot_line = lp;
  qv::curwp->dot_offset = offset;
}

// ---- Line primitives ------------------------------------------------------------

// One character typed in the middle of a line of `length` and deleted again.
void BM_CharInsertDelete(benchmark::State& state) {
  const int length = static_cast<int>(state.range(0));
  editor_with(std::string(static_cast<size_t>(length), 'a') + "\n" + numbered_text(100));
  for (auto _ : state) {
    dot_to(1, length / 2);
    qv::linsert(1, 'x');
    qv::curwp->dot_offset = length / 2;
    qv::ldelete(1, qv::FALSE);
  }
  if (qv::llength(qv::lforw(qv::curbp->header)) != length) state.SkipWithError("line length changed");
}
BENCHMARK(BM_CharInsertDelete)->Arg(40)->Arg(100000);

// A line split in its middle (lnewline) and joined again (a deleted line end).
void BM_LineSplitJoin(benchmark::State& state) {
  const int length = static_cast<int>(state.range(0));
  editor_with(std::string(static_cast<size_t>(length), 'a') + "\n" + numbered_text(100));
  for (auto _ : state) {
    dot_to(1, length / 2);
    qv::lnewline();
    dot_to(1, length / 2);
    qv::ldelete(1, qv::FALSE);
  }
  if (qv::llength(qv::lforw(qv::curbp->header)) != length) state.SkipWithError("line length changed");
}
BENCHMARK(BM_LineSplitJoin)->Arg(40)->Arg(100000);

// ---- Kill and yank ----------------------------------------------------------------

// 1 MB killed as a region (all lines but the last) and yanked back.
void BM_KillYank1MB(benchmark::State& state) {
  const std::string text = numbered_text((1 << 14) + 1);  // 16384 lines (1.03 MB) killed
  editor_with(text);
  for (auto _ : state) {
    qv::lastflag = qv::thisflag = 0;
    qv::gotobob(qv::FALSE, 1);
    qv::setmark(qv::FALSE, 1);
    qv::curwp->dot_line = qv::lback(qv::curbp->header);
    qv::curwp->dot_offset = 0;
    if (qv::killregion(qv::FALSE, 1) != qv::TRUE) state.SkipWithError("kill failed");
    qv::lastflag = qv::thisflag = 0;
    if (qv::yank(qv::FALSE, 1) != qv::TRUE) state.SkipWithError("yank failed");
  }
  const std::string after = qvtest::buffer_text();
  if (after != text) {
    static char why[160];
    std::snprintf(why, sizeof why, "text changed: %zu bytes, want %zu", after.size(), text.size());
    state.SkipWithError(why);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_KillYank1MB)->Unit(benchmark::kMillisecond);

// ---- File reading -------------------------------------------------------------------

void BM_Ffgetline6MB(benchmark::State& state) {
  char path[] = "/tmp/qvmicroXXXXXX";
  int fd = mkstemp(path);
  const std::string& text = six_mb();
  if (fd < 0 || write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
    state.SkipWithError("cannot write the file");
    return;
  }
  close(fd);
  editor_with("");
  for (auto _ : state) {
    if (qv::ffropen(path) != qv::IO_OK) state.SkipWithError("cannot open");
    int lines = 0;
    while (qv::ffgetline() == qv::IO_OK) ++lines;
    qv::ffclose();
    if (lines != SIX_MB_LINES) state.SkipWithError("wrong line count");
  }
  unlink(path);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_Ffgetline6MB)->Unit(benchmark::kMillisecond);

// ---- Scanners -------------------------------------------------------------------------

// A pattern absent from the 6 MB buffer, from the top to the end.
void BM_ScannerPlain6MB(benchmark::State& state) {
  editor_with(six_mb());
  qv::curbp->modes = static_cast<int>(state.range(0));
  for (auto _ : state) {
    qv::gotobob(qv::FALSE, 1);
    if (qv::scanner("absentword", qv::SEARCH_FORWARD, qv::DOT_AT_END) != qv::FALSE) state.SkipWithError("found");
  }
  qv::curbp->modes = 0;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(six_mb().size()));
}
BENCHMARK(BM_ScannerPlain6MB)->Arg(0)->Arg(qv::MODE_EXACT)->Unit(benchmark::kMillisecond);

void BM_ScannerMagic6MB(benchmark::State& state) {
  editor_with(six_mb());
  qv::curbp->modes = qv::MODE_MAGIC;
  qv::strncpy(qv::pat, "q[0-9]*z$", qv::PAT_LEN - 1);
  qv::compile_search_pattern();
  for (auto _ : state) {
    qv::gotobob(qv::FALSE, 1);
    if (qv::mcscanner(qv::mcpat, qv::SEARCH_FORWARD, qv::DOT_AT_END) != qv::FALSE) state.SkipWithError("found");
  }
  qv::curbp->modes = 0;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(six_mb().size()));
}
BENCHMARK(BM_ScannerMagic6MB)->Unit(benchmark::kMillisecond);

// ---- Redisplay ---------------------------------------------------------------------------

// Clears and rewrites all 24 rows of the in-memory terminal.
void BM_UpdateGarbage(benchmark::State& state) {
  editor_with(numbered_text(1000));
  for (auto _ : state) {
    qv::sgarbf = qv::TRUE;
    qv::update(qv::TRUE);
  }
}
BENCHMARK(BM_UpdateGarbage);

// One character typed at the end of a line and one deleted again, each followed
// by an update (two updates per iteration), in a buffer of range(0) lines.
void BM_UpdateAfterTypedChar(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  editor_with(numbered_text(lines));
  dot_to(lines > 5 ? 5 : 1, 0);
  qv::curwp->dot_offset = qv::llength(qv::curwp->dot_line);
  qv::linsert(1, 'x');  // the first change of the buffer redraws the mode line
  qv::update(qv::FALSE);
  const long before = qvtest::mem.chars_out;
  for (auto _ : state) {
    qv::linsert(1, 'a');
    qv::update(qv::FALSE);
    qv::curwp->dot_offset -= 1;
    qv::ldelete(1, qv::FALSE);
    qv::update(qv::FALSE);
  }
  state.counters["chars/update"] =
      static_cast<double>(qvtest::mem.chars_out - before) / (2.0 * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_UpdateAfterTypedChar)->Arg(10)->Arg(100000);

// A redraw (sgarbf) of a window whose rows show range(0) bytes of one line each:
// dot at the end of the first, so that its row is shifted. Costs the rows'
// columns and the walk to dot, not the lines' length beyond it.
void BM_UpdateLongLines(benchmark::State& state) {
  const size_t len = static_cast<size_t>(state.range(0));
  std::string one;
  for (size_t i = 0; one.size() < len; ++i) one += (i % 23 == 0) ? '\x01' : static_cast<char>('a' + i % 26);
  std::string text;
  for (int r = 0; r < 30; ++r) text += one + "\n";
  editor_with(text);
  dot_to(1, 0);
  qv::curwp->dot_offset = qv::llength(qv::curwp->dot_line);
  for (auto _ : state) {
    qv::sgarbf = qv::TRUE;
    qv::curwp->flags |= qv::REDRAW_HARD;
    qv::update(qv::FALSE);
  }
  state.counters["bytes/s"] = benchmark::Counter(static_cast<double>(len) * static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_UpdateLongLines)->Arg(100)->Arg(1000000)->Arg(10000000);

// ---- Command lines ----------------------------------------------------------------------

void BM_DocmdSimple(benchmark::State& state) {
  editor_with(numbered_text(10));
  for (auto _ : state) {
    if (qv::docmd("beginning-of-line") != qv::TRUE) state.SkipWithError("docmd failed");
  }
}
BENCHMARK(BM_DocmdSimple);

void BM_DocmdSetVariable(benchmark::State& state) {
  editor_with(numbered_text(10));
  for (auto _ : state) {
    if (qv::docmd("set %counter 12") != qv::TRUE) state.SkipWithError("docmd failed");
  }
}
BENCHMARK(BM_DocmdSetVariable);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
