// Weak, harmless stand-ins for what the display and the prompts use from other
// layers; the real definitions override them.
#include "core/core.h"
#include "display/display.h"
#include "edit/edit.h"
#include "input/input.h"

namespace qv {

__attribute__((weak)) int eolexist = TRUE;
__attribute__((weak)) int revexist = FALSE;
__attribute__((weak)) extern const char* const mode2name[NUM_MODES] = {
    "Wrap", "Cmode", "Spell", "Exact", "View", "Over", "Magic", "Crypt", "Asave"};

}  // namespace qv
