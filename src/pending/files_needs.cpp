// Weak, harmless stand-ins for routines of other layers that the file code
// calls; the real definitions override them.
#include "core/core.h"
#include "display/display.h"
#include "input/input.h"

namespace qv {

__attribute__((weak)) int disinp = TRUE;
__attribute__((weak)) int mlyesno(const char*) { return STATUS_ABORT; }
__attribute__((weak)) line* lalloc(int) { return nullptr; }
__attribute__((weak)) void lfree(line*) {}
__attribute__((weak)) int resterr() { return STATUS_FALSE; }
__attribute__((weak)) buffer* bfind(const char*, int, int) { return nullptr; }
__attribute__((weak)) int bclear(buffer*) { return STATUS_FALSE; }
__attribute__((weak)) int swbuffer(buffer*) { return STATUS_FALSE; }

}  // namespace qv
