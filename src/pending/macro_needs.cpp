// Weak, harmless stand-ins for what the macro language calls in other layers,
// so the program links until those layers land; the real definitions win.
#include "input/input.h"

namespace qv {

__attribute__((weak)) const char* flook(const char*, int) { return nullptr; }
__attribute__((weak)) int startup(const char*) { return STATUS_TRUE; }

}  // namespace qv
