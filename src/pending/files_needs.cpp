// Weak, harmless stand-ins for routines of other layers that the file code
// calls; the real definitions override them.
#include "core/core.h"
#include "display/display.h"
#include "input/input.h"

namespace qv {

__attribute__((weak)) int disinp = TRUE;
__attribute__((weak)) int mlyesno(const char*) { return STATUS_ABORT; }

}  // namespace qv
