// Conversions between the language's strings, numbers and truth values, and
// the small string helpers of its functions.
#include "macro/macro.h"

#include "core/chars.h"

#include <cstring>

#include "search/search.h"

namespace qv {

const char errorm[] = "ERROR";
const char truem[] = "TRUE";
const char falsem[] = "FALSE";

int seed = 0;

int32_t atoi(const char* st) {
  while (*st == ' ' || *st == '\t') ++st;
  bool negative = false;
  if (*st == '-') {
    negative = true;
    ++st;
  }
  if (*st == '+') ++st;
  // Unsigned arithmetic: an overflowing number wraps instead of being undefined.
  uint32_t result = 0;
  for (; *st != '\0'; ++st) {
    if (*st < '0' || *st > '9') return 0;
    result = result * 10u + static_cast<uint32_t>(*st - '0');
  }
  if (negative) result = 0u - result;
  return static_cast<int32_t>(result);
}

const char* itoa(int32_t i) {
  static char result[STRING_LEN];  // the digits returned, overwritten by the next call
  return ltoa(result, 0, i);
}

int stol(const char* val) {
  if (val[0] == 'F') return FALSE;
  if (val[0] == 'T') return TRUE;
  return qv::atoi(val) != 0 ? TRUE : FALSE;
}

const char* ltos(int val) { return val ? truem : falsem; }

char* mkupper(char* str) {
  for (char* sp = str; *sp != '\0'; ++sp)
    if (*sp >= 'a' && *sp <= 'z') *sp = static_cast<char>(*sp - 'a' + 'A');
  return str;
}

char* mklower(char* str) {
  for (char* sp = str; *sp != '\0'; ++sp)
    if (*sp >= 'A' && *sp <= 'Z') *sp = static_cast<char>(*sp - 'A' + 'a');
  return str;
}

int32_t abs(int32_t x) {
  return x < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(x)) : x;
}

int32_t ernd() {
  const uint32_t next = static_cast<uint32_t>(seed) * 1721u + 10007u;
  seed = qv::abs(static_cast<int32_t>(next));
  return seed;
}

namespace {

// UTF-8 text: the pattern is looked for where characters start, character by
// character; the position counts characters.
int sindex_chars(const char* source, const char* pattern) {
  const int n = static_cast<int>(std::strlen(source));
  const int m = static_cast<int>(std::strlen(pattern));
  if (m == 0) return 0;
  int chars = 0;
  for (int pos = 0; pos < n; pos = char_next(source, n, pos), ++chars) {
    int i = pos, j = 0;
    while (j < m && i < n) {
      int li = 1, lj = 1;
      const int a = char_key(source + i, n - i, &li);
      const int b = char_key(pattern + j, m - j, &lj);
      if (!eq(a, b)) break;
      i += li;
      j += lj;
    }
    if (j >= m) return chars + 1;
  }
  return 0;
}

}  // namespace

int sindex(const char* source, const char* pattern) {
  if (utf8mode) return sindex_chars(source, pattern);
  for (int pos = 0; source[pos] != '\0'; ++pos) {
    int i = 0;
    while (pattern[i] != '\0' && source[pos + i] != '\0' &&
           eq(static_cast<unsigned char>(source[pos + i]), static_cast<unsigned char>(pattern[i])))
      ++i;
    if (pattern[i] == '\0') return pos + 1;
  }
  return 0;
}

const char* xlat(const char* source, const char* lookup, const char* trans) {
  static char result[STRING_LEN];  // the text returned, overwritten by the next call
  const std::size_t tlen = std::strlen(trans);
  int len = 0;
  for (; *source != '\0' && len < STRING_LEN - 1; ++source) {
    const char* hit = std::strchr(lookup, *source);
    const std::size_t at = hit != nullptr ? static_cast<std::size_t>(hit - lookup) : 0;
    result[len++] = hit != nullptr && at < tlen ? trans[at] : *source;
  }
  result[len] = '\0';
  return result;
}

}  // namespace qv
