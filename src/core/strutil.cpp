// The bounded copy used for every fixed-width field, and decimal numbers.
#include "core/core.h"

namespace qv {

// Copies bounded text and formats decimal numbers, ending both with a NUL. strncpy treats a null
// src as empty and needs room for n + 1 bytes.
char* strncpy(char* dst, const char* src, int n) {
  int i = 0;
  if (src != nullptr) {
    for (; i < n && src[i] != '\0'; ++i) dst[i] = src[i];
  }
  dst[i] = '\0';
  return dst;
}

char* ltoa(char* buf, int width, long long num) {
  char digits[24];
  int nd = 0;
  const bool negative = num < 0;
  // Negating as unsigned also works for the lowest long long, whose positive value would overflow.
  unsigned long long v = negative ? 0ULL - static_cast<unsigned long long>(num) : num;
  do {
    digits[nd++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  if (negative) digits[nd++] = '-';
  const int pad = width > nd ? width - nd : 0;
  for (int i = 0; i < pad; ++i) buf[i] = ' ';
  for (int i = 0; i < nd; ++i) buf[pad + i] = digits[nd - 1 - i];
  buf[pad + nd] = '\0';
  return buf;
}

}  // namespace qv
