// File name completion in the file prompts. The typed name is expanded in this
// process (tilde, variables, wildcards) and never handed to a shell: command
// substitution is refused, so a typed name cannot run anything.
#include "input/input.h"

#include <glob.h>
#include <wordexp.h>

#include <cstring>
#include <string>
#include <vector>

#include "display/display.h"

namespace qv {

namespace {

std::vector<std::string> words;  // matches of the last fresh completion
std::size_t next_word = 0;       // the word the next completion key shows

// The matches of pattern in order; the pattern itself when nothing matches
// (as a shell's echo would give it); empty when it cannot be expanded.
std::vector<std::string> expand(const std::string& pattern) {
  std::vector<std::string> out;
  wordexp_t we;
  int r = wordexp(pattern.c_str(), &we, WRDE_NOCMD);
  if (r == 0) {
    for (std::size_t i = 0; i < we.we_wordc; ++i) out.emplace_back(we.we_wordv[i]);
    wordfree(&we);
    return out;
  }
  if (r == WRDE_NOSPACE) wordfree(&we);
  // Characters that wordexp refuses (such as "|" or "(") may still be part of
  // a file name: match the text literally as a wildcard pattern.
  glob_t g;
  if (glob(pattern.c_str(), GLOB_NOCHECK, nullptr, &g) == 0) {
    for (std::size_t i = 0; i < g.gl_pathc; ++i) out.emplace_back(g.gl_pathv[i]);
  }
  globfree(&g);
  return out;
}

void erase_echo(const char* buf, int cpos) {
  for (int i = cpos; i > 0;) i = unecho_last(buf, i);
}

}  // namespace

int complete_file(char* buf, int cpos, int nbuf, int again) {
  erase_echo(buf, cpos);
  buf[cpos] = '\0';
  if (!again) {
    std::string pattern(buf, static_cast<std::size_t>(cpos));
    if (pattern.find_first_of("*?") == std::string::npos) pattern += '*';
    words = expand(pattern);
    next_word = 0;
  }
  int len = 0;
  if (next_word >= words.size()) {
    // Past the last word (or nothing to offer): bell and an empty answer; the
    // next completion key starts again from the first word.
    term.beep();
    next_word = 0;
  } else {
    const std::string& w = words[next_word++];
    bool wildcard = false;
    for (char c : w) {
      if (c == '*') {
        wildcard = true;  // no match: the pattern came back unexpanded
        break;
      }
      if (c == '\n' || len >= nbuf - 1) break;
      buf[len++] = c;
    }
    if (wildcard) term.beep();
  }
  buf[len] = '\0';
  echo_text(buf, len);
  term.flush();
  return len;
}

void complete_file_close() {
  words.clear();
  next_word = 0;
}

}  // namespace qv
