// The key binding table at run time: start contents, the prefix keys and the
// lookups by key code, by function and by name.
#include "input/input.h"

#include <array>
#include <cstring>

namespace qv {

namespace {

// What the tables hold before app points them at its own: as many rows, none
// naming a command, so every loop over them ends at once and no index runs past.
constexpr std::array<name_binding, NAMES_COUNT + 1> no_names = [] {
  std::array<name_binding, NAMES_COUNT + 1> rows{};
  for (name_binding& row : rows) row = name_binding{"", nullptr, ""};
  return rows;
}();
constexpr std::array<key_binding, DEFAULT_BINDINGS + 1> no_keys{};

// The prefix keys as the editor starts; the definitions and input_reset read them.
constexpr int METAC_START = KC_CONTROL | '[';
constexpr int CTLXC_START = KC_CONTROL | 'X';
constexpr int REPTC_START = KC_CONTROL | 'U';
constexpr int ABORTC_START = KC_CONTROL | 'G';

}  // namespace

const key_binding* default_keytab = no_keys.data();
const name_binding* names = no_names.data();
key_binding keytab[NBINDS];

int metac = METAC_START;
int ctlxc = CTLXC_START;
int reptc = REPTC_START;
int abortc = ABORTC_START;

void input_reset() {
  init_keytab();
  metac = METAC_START;
  ctlxc = CTLXC_START;
  reptc = REPTC_START;
  abortc = ABORTC_START;
  keyboard_reset();
  prompts_reset();
  helpdir_reset();
  complete_file_close();
}

// Copies rows until the first one without a function or the end of the defaults, then empties all
// remaining slots. Calling it again therefore also drops every binding made at run time.
void init_keytab() {
  int i = 0;
  for (; i < DEFAULT_BINDINGS && default_keytab[i].command_fn != nullptr; ++i) {
    keytab[i] = default_keytab[i];
  }
  for (; i < NBINDS; ++i) keytab[i] = key_binding{0, nullptr};
}

// The pointer leads into the live table, and bindtokey rebinds a key by writing through it. It
// goes stale after unbindchar, which moves the last binding into the freed slot.
key_binding* find_binding(int c) {
  for (key_binding* kp = keytab; kp->command_fn != nullptr; ++kp) {
    if (kp->key_code == c) return kp;
  }
  return nullptr;
}

command_function getbind(int c) {
  const key_binding* kp = find_binding(c);
  return kp != nullptr ? kp->command_fn : nullptr;
}

// Where a function has several names, the order of the table decides: execproc gives
// "execute-procedure", because that row stands before "run".
const char* getfname(command_function fn) {
  for (const name_binding* np = names; np->command_fn != nullptr; ++np) {
    if (np->command_fn == fn) return np->name;
  }
  return nullptr;
}

const char* getfhelp(command_function fn) {
  for (const name_binding* np = names; np->command_fn != nullptr; ++np) {
    if (np->command_fn == fn) return np->help;
  }
  return nullptr;
}

// The whole name must match, case included. The terminator's empty name is never compared, so an
// empty fname gives null.
command_function fncmatch(const char* fname) {
  for (const name_binding* np = names; np->command_fn != nullptr; ++np) {
    if (std::strcmp(np->name, fname) == 0) return np->command_fn;
  }
  return nullptr;
}

// Two steps can fail, a key without a binding and a function without a name, and both end in
// "ERROR". With the default bindings, key code 0x553 leads to filesave and so to "save-file".
const char* transbind(const char* skey) {
  const command_function fn = getbind(stock(skey));
  const char* name = fn == nullptr ? nullptr : getfname(fn);
  return name == nullptr ? "ERROR" : name;
}

// Tries every start position, so a partial match loses nothing: in "aab", "ab" fails at the first
// character and matches at the second. An empty sub is found in any source that is not empty, but
// an empty source gives FALSE even then.
int strinc(const char* source, const char* sub) {
  for (; *source != '\0'; ++source) {
    const char* sp = source;
    const char* tp = sub;
    while (*tp != '\0' && *sp == *tp) {
      ++sp;
      // The inner loop can't run past source: at its end *sp is NUL, which differs from the
      // nonzero *tp.
      ++tp;
    }
    if (*tp == '\0') return TRUE;
  }
  return FALSE;
}

}  // namespace qv
