// Evaluating a command line fragment as the macro language does.
#pragma once

#include <string>

#include "macro/macro.h"

namespace qvtest {

// The value of the first token of text (later tokens feed its function's
// arguments); what is left of the text goes to *rest when given.
inline std::string eval(const char* text, std::string* rest = nullptr) {
  const char* saved = qv::execstr;
  qv::execstr = text;
  char value[qv::STRING_LEN];
  qv::macarg(value);
  if (rest != nullptr) *rest = qv::execstr;
  qv::execstr = saved;
  return value;
}

}  // namespace qvtest
