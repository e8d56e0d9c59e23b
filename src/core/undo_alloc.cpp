// The allocator of the undo history's byte areas. It has a file of its own so
// that the unit tests can put one in its place that fails (the linker wraps
// calls that come from another file).
#include <cstdlib>

#include "core/undo_history.h"

namespace qv {

void* undo_realloc(void* p, size_t n) { return std::realloc(p, n); }

}  // namespace qv
