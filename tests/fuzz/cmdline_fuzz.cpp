// Random command lines through docmd and random macro buffers through dobuf,
// in restricted mode. The first byte chooses: even runs every line through
// docmd on its own, odd runs the whole text as the macro buffer "[fuzz]".
// Buffer and window structure is checked after every line and every run.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/core.h"
#include "display/display.h"
#include "fuzz/fuzz_support.h"
#include "macro/macro.h"
#include "support/editor.h"

namespace {

// Loops and jumps would let one input run forever by design of the language.
bool endless(const std::string& text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '!') continue;
    const char d = static_cast<char>(text[i + 1] | 0x20);
    if (d == 'w' || d == 'g') return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 4096) return 0;
  const bool as_buffer = (data[0] & 1) != 0;
  std::string text = qvfuzz::clamp_numbers(
      std::string(reinterpret_cast<const char*>(data) + 1, size - 1), 3);
  if (endless(text)) return 0;
  qvfuzz::fresh_editor(24, 80);
  qvtest::set_text("first line\nsecond line\n\tthird line\n");
  qvfuzz::check_invariants("start-up");
  qvfuzz::run_guarded([&] {
    if (as_buffer) {
      qv::buffer* bp = qv::bfind("[fuzz]", qv::TRUE, qv::BUF_INVISIBLE);
      if (bp == nullptr) return;
      qvtest::set_text(text, bp);
      qv::dobuf(bp);
      qvfuzz::check_invariants("running a macro buffer");
    } else {
      size_t start = 0;
      while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string cline = text.substr(start, end - start);
        qv::docmd(cline.c_str());
        qvfuzz::check_invariants("a command line");
        start = end + 1;
      }
    }
    qv::update(qv::TRUE);
    qvfuzz::check_invariants("the redisplay");
  });
  return 0;
}
