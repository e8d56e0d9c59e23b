// Running macro text on the started editor, and reading what it left.
#pragma once

#include <string>

#include "core/core.h"
#include "display/display.h"
#include "macro/macro.h"
#include "support/editor.h"
#include "support/memterm.h"
#include "edit/edit.h"
#include "input/input.h"

namespace qvtest {

// The buffer name with text as its lines (created invisible when missing).
inline qv::buffer* macro_buffer(const char* name, const std::string& text) {
  qv::buffer* bp = qv::bfind(name, qv::TRUE, qv::BUF_INVISIBLE);
  set_text(text, bp);
  return bp;
}

// Runs text as a macro buffer; its status.
inline int run_macro(const std::string& text, const char* name = "[test]") {
  return qv::dobuf(macro_buffer(name, text));
}

// Runs one command line as execute-command-line does.
inline int run_line(const char* cline) {
  qv::execlevel = 0;
  return qv::docmd(cline);
}

}  // namespace qvtest
