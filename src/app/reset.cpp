// editor_reset: every subsystem gives back what it holds, the users of the
// text model before the text model itself.
#include "app/app.h"

#include "display/display.h"
#include "files/files.h"
#include "input/input.h"
#include "macro/macro.h"
#include "search/search.h"

namespace qv {

void editor_reset() {
  varinit();
  lock_forget();
  search_reset();
  complete_file_close();
  vtfree();
  core_reset();
}

}  // namespace qv
