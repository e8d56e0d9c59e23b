// Support for the temporary weak definitions in this folder.
#include "core/core.h"

namespace qv {

int pending_command(const char*) { return STATUS_FALSE; }

}  // namespace qv
