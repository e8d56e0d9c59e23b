// Temporary weak definitions of what the editing commands call in other layers,
// so the program links until those layers exist. They do nothing.
#include "core/core.h"
#include "display/display.h"
#include "edit/edit.h"
#include "input/input.h"

namespace qv {

__attribute__((weak)) void lchange(int) {}
__attribute__((weak)) int linsert(int, int) { return STATUS_FALSE; }
__attribute__((weak)) int lnewline() { return STATUS_FALSE; }
__attribute__((weak)) int ldelete(int, int) { return STATUS_FALSE; }
__attribute__((weak)) int linstr(const char*) { return STATUS_FALSE; }
__attribute__((weak)) int lover(const char*) { return STATUS_FALSE; }
__attribute__((weak)) void kdelete() {}
__attribute__((weak)) int kinsert(int) { return STATUS_FALSE; }
__attribute__((weak)) int rdonly() { return STATUS_FALSE; }
__attribute__((weak)) int execute(int, int, int) { return STATUS_FALSE; }

__attribute__((weak)) int mlwrite(const char*, ...) { return STATUS_TRUE; }
__attribute__((weak)) void mlforce(const char*) {}
__attribute__((weak)) void mlerase() {}
__attribute__((weak)) int update(int) { return STATUS_TRUE; }
__attribute__((weak)) void upmode() {}

__attribute__((weak)) int tgetc() { return 7; }
__attribute__((weak)) int metac = 0x15B;
__attribute__((weak)) int mlreply(const char*, char* buf, int) { buf[0] = 0; return STATUS_ABORT; }
__attribute__((weak)) int mlreplyt(const char*, char* buf, int, int) { buf[0] = 0; return STATUS_ABORT; }

__attribute__((weak)) int justflag = 0;
__attribute__((weak)) int inword() { return FALSE; }

}  // namespace qv
