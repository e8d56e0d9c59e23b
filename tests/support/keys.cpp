#include "support/keys.h"

#include <cctype>
#include <cstdlib>

#include "input/input.h"

namespace qvtest {

namespace {

constexpr char ESC = '\x1b';

struct named_key {
  std::string_view name;
  std::string_view printed;  // as the editor prints the key
};
constexpr named_key named_keys[] = {
    {"RET", "^M"}, {"TAB", "^I"}, {"ESC", "^["}, {"LF", "^J"},
    {"BS", "^H"},  {"SPC", " "},  {"DEL", "\x7f"},
};

std::string_view printed_name(std::string_view word) {
  for (const auto& k : named_keys)
    if (word == k.name) return k.printed;
  return {};
}

bool starts(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Whether the word is meant as a key name rather than as text.
bool looks_like_key(std::string_view w) {
  if (!printed_name(w).empty() || w == "^?") return true;
  if (w.size() >= 2 && w[0] == '^') return true;
  return (starts(w, "M-") || starts(w, "FN")) && w.size() >= 3;
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

[[noreturn]] void bad(std::string_view word, const char* why) {
  throw std::invalid_argument("key \"" + std::string(word) + "\": " + why);
}

// The bytes of one key name.
std::string key_word(std::string_view word) {
  if (word == "^X") return "\x18";  // the ^X prefix key alone: stock reads it as a prefix
  // The editor's printed form: prefixes, then the key, a named key spelled out.
  std::string name;
  std::string_view rest = word;
  for (std::string_view prefix : {"M-", "FN", "^X"}) {
    if (starts(rest, prefix) && rest.size() > prefix.size()) {
      name += prefix;
      rest.remove_prefix(prefix.size());
    }
  }
  const std::string_view printed = rest == "^?" ? "\x7f" : printed_name(rest);
  name += printed.empty() ? std::string(rest) : std::string(printed);
  const int code = qv::stock(name.c_str());
  char shown[9];
  qv::cmdstr(code, shown);
  if (upper(shown) != upper(name)) bad(word, "not a key name (quote it to type it as text)");
  std::string bytes = key_code_bytes(code);
  // A letter keeps the case it was written in, as a keyboard sends it.
  const char last = word.back();
  if ((code & (qv::KC_CONTROL | qv::KC_SPEC)) == 0 && std::isalpha(static_cast<unsigned char>(last)) &&
      std::toupper(static_cast<unsigned char>(last)) == (code & 0xFF))
    bytes.back() = last;
  return bytes;
}

// A quoted word starting at script[i] (the opening quote); i ends after the closing one.
std::string quoted(std::string_view script, size_t& i) {
  std::string out;
  const size_t start = i++;
  while (i < script.size() && script[i] != '"') {
    char c = script[i++];
    if (c != '\\') {
      out += c;
      continue;
    }
    if (i >= script.size()) break;
    c = script[i++];
    switch (c) {
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'e': out += ESC; break;
      case 'x': {
        const std::string hex(script.substr(i, 2));
        char* end = nullptr;
        const long v = std::strtol(hex.c_str(), &end, 16);
        if (hex.size() != 2 || *end != '\0') bad(script.substr(start), "\\x needs two hex digits");
        out += static_cast<char>(v);
        i += 2;
        break;
      }
      case '"': case '\\': out += c; break;
      default: bad(script.substr(start, i - start), "unknown escape");
    }
  }
  if (i >= script.size()) bad(script.substr(start), "unclosed quote");
  ++i;
  return out;
}

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

std::string key_code_bytes(int code) {
  const int ch = code & 0xFF;
  std::string out;
  if ((code & qv::KC_META) && (code & qv::KC_CTLX)) throw std::invalid_argument("M- and ^X together cannot be typed");
  if (code & qv::KC_META) out += ESC;
  if (code & qv::KC_CTLX) out += '\x18';
  if ((code & qv::KC_CONTROL) && (code & qv::KC_SPEC) == 0) {
    if (ch < '@' || ch > '_') throw std::invalid_argument("no control character ^" + std::string(1, static_cast<char>(ch)));
  }
  const char raw = static_cast<char>((code & qv::KC_CONTROL) ? ch ^ 0x40 : ch);
  if (code & qv::KC_SPEC) {
    // As xterm sends keys: ESC [ and the letter (ESC [ 1 ; 5 and the letter
    // with Ctrl), or ESC [, the digit and "~" (ESC [ 5 ; 5 ~ with Ctrl). No
    // terminal sends FNi or FNc, which stand for the prefix sequences, nor a
    // character that ends no key.
    const bool ctrl = (code & qv::KC_CONTROL) != 0;
    out += ESC;
    out += '[';
    if (ch >= '0' && ch <= '9') {
      out += static_cast<char>(ch);
      if (ctrl) out += ";5";
      out += '~';
      return out;
    }
    if (ch < 'A' || ch > 'z' || ch == 'i' || ch == 'c')
      throw std::invalid_argument("no terminal sends FN" + std::string(ctrl ? "^" : "") + static_cast<char>(ch));
    if (ctrl || ch == '[') out += ctrl ? "1;5" : "1;1";  // ESC [ [ starts the Linux console's keys
    out += static_cast<char>(ch);
    return out;
  }
  out += raw;
  return out;
}

std::string key_bytes(std::string_view script) {
  std::string out;
  size_t i = 0;
  while (i < script.size()) {
    if (blank(script[i])) {
      ++i;
      continue;
    }
    if (script[i] == '#') {
      while (i < script.size() && script[i] != '\n') ++i;
      continue;
    }
    if (script[i] == '"') {
      out += quoted(script, i);
      continue;
    }
    const size_t start = i;
    while (i < script.size() && !blank(script[i])) ++i;
    const std::string_view word = script.substr(start, i - start);
    out += looks_like_key(word) ? key_word(word) : std::string(word);
  }
  return out;
}

}  // namespace qvtest
