// Temporary weak definitions of what the editing commands call in other layers,
// so the program links until those layers exist. They do nothing.
#include "core/core.h"

namespace qv {

__attribute__((weak)) int execute(int, int, int) { return STATUS_FALSE; }

}  // namespace qv
