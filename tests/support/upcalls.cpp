// Every test program built with the editor's support files gets the calls up
// the layers in place before its first test, as the editor has them from its
// start: a test that calls a command without starting an editor (start_editor
// installs them again) sees the message line, prompts and hooks of the whole
// program. Tests of the empty tables clear them and put them back.
#include "app/app.h"

namespace {

const bool installed = (qv::install_upcalls(), true);

}  // namespace
