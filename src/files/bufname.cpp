// Buffer names made from file names, and made unique.
#include "files/files.h"

#include "core/chars.h"

#include <cstdio>
#include <cstring>

namespace qv {

namespace {

constexpr int NAME_MAX_CHARS = BUF_NAME_LEN - 1;

// A full name cannot take another character: a growing counter replaces its
// last characters instead, which ends because there are finitely many buffers.
void count_in_place(char* name) {
  char prefix[BUF_NAME_LEN];
  qv::strncpy(prefix, name, NAME_MAX_CHARS);
  for (long k = 0;; ++k) {
    char digits[24];
    int nd = std::snprintf(digits, sizeof digits, "%ld", k);
    int keep = NAME_MAX_CHARS - nd;
    qv::strncpy(name, prefix, keep);
    std::strcat(name, digits);
    if (bfind(name, FALSE, 0) == nullptr) return;
  }
}

}  // namespace

void makename(char* bname, const char* fname) {
  const char* cp = std::strrchr(fname, '/');
  cp = cp != nullptr ? cp + 1 : fname;
  int i = 0;
  while (cp[i] != '\0' && cp[i] != ';' && i < NAME_MAX_CHARS) {
    bname[i] = cp[i];
    ++i;
  }
  // A name cut short ends where a character ends.
  if (i == NAME_MAX_CHARS && cp[i] != '\0' && cp[i] != ';') i = char_cut(cp, i);
  bname[i] = '\0';
}

void unqname(char* name) {
  while (bfind(name, FALSE, 0) != nullptr) {
    int len = static_cast<int>(std::strlen(name));
    if (len == 0) {
      std::strcpy(name, "0");
    } else if (name[len - 1] >= '0' && name[len - 1] <= '8') {
      ++name[len - 1];
    } else if (len < NAME_MAX_CHARS) {
      name[len] = '0';
      name[len + 1] = '\0';
    } else {
      count_in_place(name);
      return;
    }
  }
}

}  // namespace qv
