// Weak, harmless stand-ins for routines of other layers that the window, word
// and paragraph code calls; the real definitions override them.
#include "core/core.h"
#include "display/display.h"
#include "edit/edit.h"

namespace qv {

__attribute__((weak)) void lchange(int) {}
__attribute__((weak)) int linsert(int, char) { return STATUS_FALSE; }
__attribute__((weak)) int lnewline() { return STATUS_FALSE; }
__attribute__((weak)) int ldelete(int, int) { return STATUS_FALSE; }
__attribute__((weak)) void kdelete() {}
__attribute__((weak)) int execute(int, int, int) { return STATUS_FALSE; }
__attribute__((weak)) int rdonly() { return STATUS_FALSE; }
__attribute__((weak)) int getregion(region*) { return STATUS_FALSE; }
__attribute__((weak)) int getccol(int) { return 0; }
__attribute__((weak)) int mlwrite(const char*, ...) { return STATUS_TRUE; }
__attribute__((weak)) void upmode() {}

}  // namespace qv
