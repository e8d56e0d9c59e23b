// editor_reset: every layer puts its settings and tables back to their start
// values and gives back what it holds, the layers above first, the text model
// last (the buffers go after everything that may point into them).
#include "app/app.h"

#include "core/journal.h"
#include "display/display.h"
#include "edit/edit.h"
#include "files/files.h"
#include "files/journal_files.h"
#include "input/input.h"
#include "macro/macro.h"
#include "search/search.h"

namespace qv {

void editor_reset() {
  signals_reset();
  mouse_reset();
  macro_reset();
  files_reset();
  search_reset();
  edit_reset();
  input_reset();
  display_reset();
  core_settings_reset();
  core_reset();
  // Last: the buffers just freed ended their journals through the hooks and
  // the journal directory.
  journal_files_reset();
  journal_state_reset();
}

}  // namespace qv
