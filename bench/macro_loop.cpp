// How fast the macro language runs a loop: a !while that counts a user
// variable to 100,000 with &add, run through execute-buffer. Prints the time
// per iteration.
#include <chrono>
#include <cstdio>

#include "core/core.h"
#include "macro/macro.h"
#include "support/editor.h"

int main() {
  constexpr int iterations = 100000;
  qvtest::start_editor();
  qv::buffer* bp = qv::bfind("loop", qv::TRUE, 0);
  qvtest::set_text(
      "set %i 0\n"
      "!while &les %i 100000\n"
      "  set %i &add %i 1\n"
      "!endwhile\n",
      bp);
  const auto start = std::chrono::steady_clock::now();
  qv::execlevel = 0;
  const int status = qv::docmd("execute-buffer loop");
  const auto stop = std::chrono::steady_clock::now();
  const double ns = std::chrono::duration<double, std::nano>(stop - start).count();
  char value[qv::STRING_LEN];
  qv::execstr = "%i";
  qv::macarg(value);
  std::printf("macro loop: status %d, %%i = %s, %d iterations in %.1f ms, %.0f ns per iteration\n",
              status, value, iterations, ns / 1e6, ns / iterations);
  return status == qv::TRUE ? 0 : 1;
}
