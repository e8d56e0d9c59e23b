// Weak, harmless stand-ins for what the macro language calls in other layers,
// so the program links until those layers land; the real definitions win.
#include "core/core.h"
#include "display/display.h"
#include "edit/edit.h"
#include "files/files.h"
#include "input/input.h"
#include "macro/macro.h"
#include "search/search.h"

namespace qv {

__attribute__((weak)) int disinp = TRUE;
__attribute__((weak)) int getstring(const char*, char* buf, int, int) {
  buf[0] = '\0';
  return STATUS_ABORT;
}
__attribute__((weak)) int mlreply(const char* prompt, char* buf, int nbuf) {
  return nextarg(prompt, buf, nbuf, 0x14A);
}
__attribute__((weak)) int mlreplyt(const char* prompt, char* buf, int nbuf, int eolchar) {
  return nextarg(prompt, buf, nbuf, eolchar);
}
__attribute__((weak)) command_function getname() { return nullptr; }
__attribute__((weak)) const char* flook(const char*, int) { return nullptr; }
__attribute__((weak)) int startup(const char*) { return STATUS_TRUE; }

}  // namespace qv
