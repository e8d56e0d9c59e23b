// Temporary weak definitions of what the core calls in other layers, so the
// program links until those layers exist. They do nothing.
#include "core/core.h"
#include "display/display.h"
#include "edit/edit.h"
#include "files/files.h"
#include "input/input.h"
#include "macro/macro.h"

namespace qv {

__attribute__((weak)) int readin(const char*, int) { return STATUS_FALSE; }
__attribute__((weak)) void makename(char* bname, const char*) { bname[0] = '\0'; }
__attribute__((weak)) void unqname(char*) {}
__attribute__((weak)) int lockrel() { return STATUS_TRUE; }
__attribute__((weak)) void crypt(char*, int) {}
__attribute__((weak)) int clexec = FALSE;
__attribute__((weak)) int macarg(char* tok) { tok[0] = '\0'; return STATUS_FALSE; }
__attribute__((weak)) int get1key() { return tgetc(); }
__attribute__((weak)) int getcmd() { return tgetc(); }
__attribute__((weak)) command_function getname() { return nullptr; }
__attribute__((weak)) void ostring(const char*) {}
__attribute__((weak)) int mlyesno(const char*) { return STATUS_FALSE; }
__attribute__((weak)) void vtinit() { if (term.open != nullptr) term.open(); }
__attribute__((weak)) void vttidy() {}

}  // namespace qv
