// The text model under load: typing a large text one character at a time,
// killing it all through the kill buffer, yanking it back, and clearing the
// buffer. Reports the median time of each step over a few runs.
//
//   bench_text_model [characters] [runs]   (default: 2,000,000 characters, 5 runs)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/core.h"
#include "support/editor.h"

namespace {

using clock_type = std::chrono::steady_clock;

double ms_since(clock_type::time_point t0) {
  return std::chrono::duration<double, std::milli>(clock_type::now() - t0).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const long chars = argc > 1 ? std::atol(argv[1]) : 2000000;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
  std::vector<double> type_ms, kill_ms, yank_ms, clear_ms;
  for (int r = 0; r < runs; ++r) {
    qvtest::start_editor();
    auto t0 = clock_type::now();
    for (long i = 0; i < chars; ++i) {
      if (i % 64 == 63) {
        qv::lnewline();
      } else {
        qv::linsert(1, 'a' + static_cast<int>(i % 26));
      }
    }
    type_ms.push_back(ms_since(t0));
    qv::gotobob(qv::FALSE, 1);
    t0 = clock_type::now();
    qv::kdelete();
    qv::ldelete(static_cast<int>(chars + 1), qv::TRUE);
    kill_ms.push_back(ms_since(t0));
    t0 = clock_type::now();
    qv::yank(qv::FALSE, 1);
    yank_ms.push_back(ms_since(t0));
    qv::curbp->flags &= static_cast<uint8_t>(~qv::BUF_CHANGED);
    t0 = clock_type::now();
    qv::bclear(qv::curbp);
    clear_ms.push_back(ms_since(t0));
  }
  std::printf("text model, %ld characters, median of %d runs\n", chars, runs);
  std::printf("  type one at a time  %9.1f ms\n", median(type_ms));
  std::printf("  kill all            %9.1f ms\n", median(kill_ms));
  std::printf("  yank back           %9.1f ms\n", median(yank_ms));
  std::printf("  clear the buffer    %9.1f ms\n", median(clear_ms));
  return 0;
}
