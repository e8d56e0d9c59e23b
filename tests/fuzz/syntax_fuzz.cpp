// Fuzzes the reader of syntax definitions and the colouring of lines with
// what it read: the input up to the first NUL is a definitions file, the
// rest lines of text to colour with every definition, state carried down.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "display/syntax.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  const char* nul = static_cast<const char*>(std::memchr(text, '\0', size));
  const size_t def_len = nul != nullptr ? static_cast<size_t>(nul - text) : size;
  std::deque<qv::syntax_def> defs;
  qv::read_syntax_text(text, def_len, "fuzz", defs, false);
  std::vector<std::string> lines;
  if (nul != nullptr) {
    std::string rest(nul + 1, size - def_len - 1);
    size_t at = 0;
    while (at <= rest.size() && lines.size() < 64) {
      size_t nl = rest.find('\n', at);
      if (nl == std::string::npos) nl = rest.size();
      lines.push_back(rest.substr(at, nl - at));
      at = nl + 1;
    }
  }
  for (qv::syntax_def& d : defs) {
    qv::prepare_syntax(d);
    uint64_t state = 0;
    for (const std::string& ln : lines) {
      std::vector<qv::face> faces(ln.size() + 1);
      state = qv::syntax_scan(d, ln.c_str(), static_cast<int>(std::strlen(ln.c_str())), state, faces.data());
    }
  }
  if (!lines.empty()) qv::syntax_for(defs, lines[0].c_str(), lines.back().c_str());
  return 0;
}
