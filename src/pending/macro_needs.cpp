// Weak, harmless stand-ins for what the macro language calls in other layers,
// so the program links until those layers land; the real definitions win.
#include "core/core.h"
#include "display/display.h"
#include "edit/edit.h"
#include "files/files.h"
#include "input/input.h"
#include "macro/macro.h"
#include "search/search.h"

namespace qv {

__attribute__((weak)) line* lalloc(int) { return nullptr; }
__attribute__((weak)) const char* getctext() { return ""; }
__attribute__((weak)) int putctext(const char*) { return STATUS_FALSE; }
__attribute__((weak)) buffer* bfind(const char*, int, int) { return nullptr; }
__attribute__((weak)) int bclear(buffer*) { return STATUS_FALSE; }
__attribute__((weak)) int zotbuf(buffer*) { return STATUS_FALSE; }

__attribute__((weak)) char sres[17] = "";
__attribute__((weak)) void spal(const char*) {}
__attribute__((weak)) int typahead() { return FALSE; }

__attribute__((weak)) int lastkey = 0;
__attribute__((weak)) int disinp = TRUE;
__attribute__((weak)) int abortc = 0x147;
__attribute__((weak)) int metac = 0x15B;
__attribute__((weak)) int tgetc() { return 7; }
__attribute__((weak)) int get1key() { return 0x147; }
__attribute__((weak)) int ctoec(int c) { return c < 32 ? 0x100 | (c + 64) : c; }
__attribute__((weak)) int getstring(const char*, char* buf, int, int) {
  buf[0] = '\0';
  return STATUS_ABORT;
}
__attribute__((weak)) int mlreply(const char* prompt, char* buf, int nbuf) {
  return nextarg(prompt, buf, nbuf, 0x14A);
}
__attribute__((weak)) int mlreplyt(const char* prompt, char* buf, int nbuf, int eolchar) {
  return nextarg(prompt, buf, nbuf, eolchar);
}
__attribute__((weak)) command_function getname() { return nullptr; }
__attribute__((weak)) command_function fncmatch(const char*) { return nullptr; }
__attribute__((weak)) const char* transbind(const char*) { return "ERROR"; }
__attribute__((weak)) const char* flook(const char*, int) { return nullptr; }
__attribute__((weak)) int startup(const char*) { return STATUS_TRUE; }

__attribute__((weak)) void makename(char* bname, const char*) { bname[0] = '\0'; }
__attribute__((weak)) void unqname(char*) {}
__attribute__((weak)) int readin(const char*, int) { return STATUS_FALSE; }

__attribute__((weak)) char tap[PAT_LEN];
__attribute__((weak)) char rpat[PAT_LEN];
__attribute__((weak)) char* patmatch = nullptr;
__attribute__((weak)) int eq(int bc, int pc) { return bc == pc; }
__attribute__((weak)) void rvstrcpy(char* rvstr, const char*) { rvstr[0] = '\0'; }
__attribute__((weak)) void mcclear() {}

}  // namespace qv
