// Changing the key binding table: bind-to-key, unbind-key and the key prompt
// they share.
#include "input/input.h"

#include "display/display.h"

namespace qv {

namespace {

constexpr int KEY_ARG_LEN = 128;  // room for a key name taken from a command line

key_binding* terminator() {
  key_binding* kp = keytab;
  while (kp->command_fn != nullptr) ++kp;
  return kp;
}

void echo_key(int c) {
  char seq[16];
  cmdstr(c, seq);
  ostring(seq);
}

// The prefix global a prefix command's binding sets, or null for other commands.
int* prefix_global(command_function fn) {
  if (fn == meta) return &metac;
  if (fn == cex) return &ctlxc;
  if (fn == unarg) return &reptc;
  if (fn == ctrlg) return &abortc;
  return nullptr;
}

}  // namespace

int getckey(int mflag) {
  if (clexec) {
    char tok[KEY_ARG_LEN];
    tok[0] = '\0';
    if (up_macarg(tok) != TRUE) tok[0] = '\0';
    return stock(tok);
  }
  if (mflag) return get1key();
  // A click while the key is asked for is no key to describe or bind.
  int c;
  do c = getcmd();
  while (c == KEY_MOUSE);
  return c;
}

int unbindchar(int c) {
  key_binding* kp = find_binding(c);
  if (kp == nullptr) return FALSE;
  key_binding* last = terminator() - 1;
  *kp = *last;
  *last = key_binding{0, nullptr};
  return TRUE;
}

int bindtokey(int, int) {
  mlwrite(": bind-to-key ");
  const command_function kfunc = getname();
  if (kfunc == nullptr) {
    mlwrite("(No such function)");
    return FALSE;
  }
  ostring(" ");
  int* prefix = prefix_global(kfunc);
  const int c = getckey(prefix != nullptr);
  echo_key(c);
  if (prefix != nullptr) {
    for (key_binding* kp = keytab; kp->command_fn != nullptr;) {
      if (kp->command_fn == kfunc) {
        unbindchar(kp->key_code);  // the last entry moves here: look at it again
      } else {
        ++kp;
      }
    }
    *prefix = c;
  }
  if (key_binding* kp = find_binding(c)) {
    kp->command_fn = kfunc;
    return TRUE;
  }
  key_binding* end = terminator();
  if (end - keytab >= NBINDS - 1) {
    mlwrite("Binding table FULL!");
    return FALSE;
  }
  end[0] = key_binding{static_cast<int16_t>(c), kfunc};
  end[1] = key_binding{0, nullptr};
  return TRUE;
}

int unbindkey(int, int) {
  mlwrite(": unbind-key ");
  const int c = getckey(FALSE);
  echo_key(c);
  if (unbindchar(c) == TRUE) return TRUE;
  mlwrite("(Key not bound)");
  return FALSE;
}

}  // namespace qv
