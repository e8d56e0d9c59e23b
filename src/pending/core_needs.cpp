// Temporary weak definitions of what the core calls in other layers, so the
// program links until those layers exist. They do nothing.
#include "core/core.h"
#include "display/display.h"
#include "files/files.h"
#include "input/input.h"

namespace qv {

__attribute__((weak)) int lockrel() { return STATUS_TRUE; }
__attribute__((weak)) command_function getname() { return nullptr; }
__attribute__((weak)) void ostring(const char*) {}
__attribute__((weak)) int mlyesno(const char*) { return STATUS_FALSE; }

}  // namespace qv
