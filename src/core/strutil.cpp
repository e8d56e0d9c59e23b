// The bounded copy used for every fixed-width field.
#include "core/core.h"

namespace qv {

char* strncpy(char* dst, const char* src, int n) {
  int i = 0;
  if (src != nullptr) {
    for (; i < n && src[i] != '\0'; ++i) dst[i] = src[i];
  }
  dst[i] = '\0';
  return dst;
}

}  // namespace qv
