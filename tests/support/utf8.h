// UTF-8 mode for tests of the character layer and what uses it: the locale of
// the C library and the editor's own switch, as charinit sets them at start.
#pragma once

#include <clocale>

#include "core/chars.h"

namespace qvtest {

// Switches the process to C.UTF-8 and the editor to UTF-8 mode; false when the
// locale is missing.
inline bool utf8_on() {
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) return false;
  qv::utf8mode = qv::TRUE;
  return true;
}

}  // namespace qvtest
