// Random keystrokes into the command loop of an editor in restricted mode on
// the in-memory terminal, then ^G and exit-ovrex. The first two bytes choose the
// screen size. After every command the buffers and windows must be sound.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/app.h"
#include "core/core.h"
#include "display/display.h"
#include "fuzz/fuzz_support.h"

namespace {

// A numeric argument (^U, further ^Us and digits, or ESC and digits) keeps at
// most two ^U and three digits in all, so that no count goes past about
// 16 * 999: a count of millions is not a fault, it only makes an input slow.
std::string tame(const std::string& in) {
  std::string out;
  int reps = 0, digits = 0;
  bool in_argument = false;
  for (size_t i = 0; i < in.size(); ++i) {
    const char c = in[i];
    const bool digit = c >= '0' && c <= '9';
    if (c == 0x15) {
      if (in_argument && ++reps > 2) continue;
      if (!in_argument) reps = 1, digits = 0;
      in_argument = true;
    } else if (c == 0x1b && i + 1 < in.size() && in[i + 1] >= '0' && in[i + 1] <= '9') {
      if (!in_argument) reps = 0, digits = 0;
      in_argument = true;
    } else if (digit && in_argument) {
      if (++digits > 3) continue;
    } else if (c != '-') {
      in_argument = false;
    }
    out += c;
  }
  return qvfuzz::clamp_numbers(out, 3);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > 4096) return 0;
  const int rows = 3 + data[0] % 40;
  const int cols = 10 + data[1] % 120;
  std::string keys = tame(std::string(reinterpret_cast<const char*>(data) + 2, size - 2));
  keys += '\x07';  // whatever was asked is abandoned
  qvfuzz::fresh_editor(rows, cols, keys);
  qvfuzz::check_invariants("start-up");
  qvfuzz::run_guarded([&] {
    // One command per turn; prompts inside a command read the keys they need.
    for (size_t turns = 0; turns < keys.size() + 1; ++turns) {
      qv::editcmd();
      qvfuzz::check_invariants("a command");
    }
    qv::update(qv::TRUE);
    qvfuzz::check_invariants("the last redisplay");
    qv::quit(qv::TRUE, 0);
  });
  qvfuzz::check_invariants("the exit");
  return 0;
}
