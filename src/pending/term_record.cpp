#include "display/display.h"
namespace qv {
__attribute__((weak)) terminal term{};
}  // namespace qv
