// Weak stand-ins for what the terminal driver and the key reader use from
// other layers until those land.
#include "display/display.h"
#include "input/input.h"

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
