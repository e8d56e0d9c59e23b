// Weak stand-ins for what the terminal driver and the key reader use from
// other layers until those land.
#include "display/display.h"
#include "input/input.h"
#include "files/files.h"
#include "macro/macro.h"

namespace qv {

__attribute__((weak)) void getscreensize(int* widthp, int* heightp) {
  *widthp = 0;
  *heightp = 0;
}
__attribute__((weak)) int ttrow = 999;
__attribute__((weak)) int ttcol = 999;
__attribute__((weak)) int update(int) { return STATUS_TRUE; }
__attribute__((weak)) int metac = KC_CONTROL | '[';
__attribute__((weak)) int ctlxc = KC_CONTROL | 'X';
__attribute__((weak)) int reptc = KC_CONTROL | 'U';
__attribute__((weak)) int abortc = KC_CONTROL | 'G';

}  // namespace qv

// For the shell commands.
namespace qv {
__attribute__((weak)) buffer* bfind(const char*, int, int) { return nullptr; }
__attribute__((weak)) int swbuffer(buffer*) { return STATUS_FALSE; }
__attribute__((weak)) int zotbuf(buffer*) { return STATUS_FALSE; }
__attribute__((weak)) int resterr() { return STATUS_FALSE; }
__attribute__((weak)) int clexec = FALSE;
__attribute__((weak)) int readin(const char*, int) { return STATUS_FALSE; }
__attribute__((weak)) int writeout(const char*) { return STATUS_FALSE; }
}  // namespace qv
