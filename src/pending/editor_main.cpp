/*
 * Provides a fallback editor_main returning 1, which a non-weak definition overrides.
 */
#include "core/core.h"
namespace qv {
__attribute__((weak)) int editor_main(int, char**) { return 1; }
}  // namespace qv
