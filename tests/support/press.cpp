// Key scripts typed into the in-memory terminal: the unit tests name keys the
// way the editor prints them. Apart from memterm.cpp and editor.cpp, which
// programs without the key script reader link too.
#include "support/editor.h"
#include "support/keys.h"
#include "support/memterm.h"

namespace qvtest {

void press(const std::string& script) { type(key_bytes(script)); }

void run_script(const std::string& script) { run_keys(key_bytes(script)); }

}  // namespace qvtest
