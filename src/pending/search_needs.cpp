// Temporary weak definitions of what the search layer calls in other layers,
// so the program links until those layers exist. They do nothing useful.
#include "core/core.h"
#include "input/input.h"
#include "macro/macro.h"

namespace qv {

__attribute__((weak)) int get1key() { return 0x147; }
__attribute__((weak)) int ectoc(int c) { return c & 0xFF; }
__attribute__((weak)) int clexec = FALSE;

}  // namespace qv
