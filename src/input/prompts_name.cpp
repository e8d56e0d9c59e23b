// The command name prompt, completing against the name table.
#include "input/input.h"

#include <cstring>

#include "display/display.h"

namespace qv {

namespace {

// Counts the terminator, so at most 127 typed characters are kept.
constexpr int NAME_LEN = 128;  // command names typed at getname

}  // namespace

command_function getname() {
  if (clexec) {
    char tok[STRING_LEN];
    if (up_macarg(tok) != STATUS_TRUE) return nullptr;
    return fncmatch(tok);
  }
  char buf[NAME_LEN];
  int cpos = 0;
  const int abort = ectoc(abortc);
  // The caller wrote the question (": " and the like) just before.
  const prompt_shown showing(mllast(), buf, cpos, true);
  for (;;) {
    buf[cpos] = '\0';
    int c = tgetc();
    if (c == '\r') return fncmatch(buf);
    if (c == abort) {
      ctrlg(FALSE, 0);
      term.flush();
      return nullptr;
    }
    if (c == 0x7F || c == '\b' || c == 0x15) {
      do {
        if (cpos == 0) break;
        mlrubout();
        --cpos;
      } while (c == 0x15);
      term.flush();
    } else if (c == 0x1B && sequence_follows()) {
      // A function key does not complete; a paste adds its first line; a
      // mouse event does nothing.
      const int k = sequence_key();
      if (k == KEY_PASTE) {
        const size_t len = pasted_line_length();
        for (size_t i = 0; i < len; ++i) {
          const int p = static_cast<unsigned char>(pasted_text[i]);
          if (p <= 0x20 || cpos >= NAME_LEN - 1) continue;
          buf[cpos++] = static_cast<char>(p);
          mlputc(p);
        }
      } else if (k != KEY_MOUSE) {
        term.beep();
      }
      term.flush();
    } else if (c == ' ' || c == 0x1B || c == '\t') {
      if (command_function fn = complete_name(buf, cpos, NAME_LEN)) return fn;
    } else if (c > 0x20) {
      if (cpos < NAME_LEN - 1) {
        buf[cpos++] = static_cast<char>(c);
        mlputc(c);
        term.flush();
      }
    }
  }
}

command_function complete_name(char* buf, int& cpos, int size) {
  if (size < 1) return nullptr;
  buf[cpos] = '\0';
  // Fixed at entry, so matches keeps testing the typed prefix while cpos grows below.
  const std::size_t len = static_cast<std::size_t>(cpos);
  auto matches = [&](int i) {
    return i < NAMES_COUNT && std::strncmp(names[i].name, buf, len) == 0;
  };
  int first = 0;
  while (first < NAMES_COUNT && !matches(first)) ++first;
  if (first == NAMES_COUNT) {
    term.beep();
    term.flush();
    return nullptr;
  }
  // Looking only at the next row requires names with a common prefix to be adjacent in the table.
  if (!matches(first + 1)) {
    // Unique: show the rest and run it without waiting for Enter.
    for (const char* p = names[first].name + cpos; *p != '\0'; ++p) {
      mlputc(static_cast<unsigned char>(*p));
      // A full buffer cuts the stored text, not the echo or the command returned.
      if (cpos < size - 1) buf[cpos++] = *p;
    }
    buf[cpos] = '\0';
    term.flush();
    return names[first].command_fn;
  }
  int last = first + 1;
  while (matches(last + 1)) ++last;
  for (;;) {
    // Adds characters while all candidates agree: "b" with only "back" and "base" matching becomes
    // "ba". A candidate that ends here stops it, so a name that begins a longer one needs Enter.
    const char c = names[first].name[cpos];
    if (c == '\0' || cpos >= size - 1) break;
    bool all = true;
    for (int i = first + 1; i <= last; ++i)
      if (names[i].name[cpos] != c) all = false;
    if (!all) break;
    buf[cpos++] = c;
    buf[cpos] = '\0';
    mlputc(static_cast<unsigned char>(c));
  }
  term.flush();
  return nullptr;
}

}  // namespace qv
