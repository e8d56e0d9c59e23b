// Syntax colouring (filled in below).
#include "display/display.h"

namespace qv {

bool syntax_faces(const window*, const line*, face*) { return false; }

}  // namespace qv
