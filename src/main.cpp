// The quarvel program: everything happens in the editor's own entry point.
#include "core/core.h"

int main(int argc, char** argv) { return qv::editor_main(argc, argv); }
