// Running buffers and files of command lines, and the numbered macros.
#include "macro/macro.h"


#include "display/display.h"
#include "input/input.h"

namespace qv {

// Finds a buffer by name and hands it to dobufn, which runs its lines as commands n times. The
// name is either typed at a prompt or built from a macro number, and the forty numbered commands
// differ only in the number they pass to cbuf. Neither path creates a buffer: a failed lookup
// shows a message and returns STATUS_FALSE. Otherwise the status of dobufn is returned unchanged,
// so a failing run reaches the caller.
int execbuf(int, int n) {
  char bufn[BUF_NAME_LEN];
  const int status = mlreply("Execute buffer: ", bufn, BUF_NAME_LEN);
  // Any reply status but TRUE is passed on as it is, before bufn is used for the lookup.
  if (status != TRUE) return status;
  buffer* bp = bfind(bufn, FALSE, 0);
  if (bp == nullptr) {
    mlwrite("No such buffer");
    return STATUS_FALSE;
  }
  return dobufn(bp, n);
}

int cbuf(int, int n, int bufnum) {
  // bufnum is 1..40: the callers are the forty commands below.
  char bufname[] = "*Macro xx*";
  // Positions 7 and 8 are the two x's of the template. The tens digit is written even when it is
  // zero, so 7 gives "*Macro 07*" and 40 gives "*Macro 40*"; two digits hold numbers up to 99.
  bufname[7] = static_cast<char>('0' + bufnum / 10);
  bufname[8] = static_cast<char>('0' + bufnum % 10);
  buffer* bp = bfind(bufname, FALSE, 0);
  if (bp == nullptr) {
    mlwrite("Macro not defined");
    return STATUS_FALSE;
  }
  // With n of zero or less nothing runs and the result is TRUE, but an undefined macro has already
  // been reported above.
  return dobufn(bp, n);
}

int cbuf1(int f, int n) { return cbuf(f, n, 1); }
int cbuf2(int f, int n) { return cbuf(f, n, 2); }
int cbuf3(int f, int n) { return cbuf(f, n, 3); }
int cbuf4(int f, int n) { return cbuf(f, n, 4); }
int cbuf5(int f, int n) { return cbuf(f, n, 5); }
int cbuf6(int f, int n) { return cbuf(f, n, 6); }
int cbuf7(int f, int n) { return cbuf(f, n, 7); }
int cbuf8(int f, int n) { return cbuf(f, n, 8); }
int cbuf9(int f, int n) { return cbuf(f, n, 9); }
int cbuf10(int f, int n) { return cbuf(f, n, 10); }
int cbuf11(int f, int n) { return cbuf(f, n, 11); }
int cbuf12(int f, int n) { return cbuf(f, n, 12); }
int cbuf13(int f, int n) { return cbuf(f, n, 13); }
int cbuf14(int f, int n) { return cbuf(f, n, 14); }
int cbuf15(int f, int n) { return cbuf(f, n, 15); }
int cbuf16(int f, int n) { return cbuf(f, n, 16); }
int cbuf17(int f, int n) { return cbuf(f, n, 17); }
int cbuf18(int f, int n) { return cbuf(f, n, 18); }
int cbuf19(int f, int n) { return cbuf(f, n, 19); }
int cbuf20(int f, int n) { return cbuf(f, n, 20); }
int cbuf21(int f, int n) { return cbuf(f, n, 21); }
int cbuf22(int f, int n) { return cbuf(f, n, 22); }
int cbuf23(int f, int n) { return cbuf(f, n, 23); }
int cbuf24(int f, int n) { return cbuf(f, n, 24); }
int cbuf25(int f, int n) { return cbuf(f, n, 25); }
int cbuf26(int f, int n) { return cbuf(f, n, 26); }
int cbuf27(int f, int n) { return cbuf(f, n, 27); }
int cbuf28(int f, int n) { return cbuf(f, n, 28); }
int cbuf29(int f, int n) { return cbuf(f, n, 29); }
int cbuf30(int f, int n) { return cbuf(f, n, 30); }
int cbuf31(int f, int n) { return cbuf(f, n, 31); }
int cbuf32(int f, int n) { return cbuf(f, n, 32); }
int cbuf33(int f, int n) { return cbuf(f, n, 33); }
int cbuf34(int f, int n) { return cbuf(f, n, 34); }
int cbuf35(int f, int n) { return cbuf(f, n, 35); }
int cbuf36(int f, int n) { return cbuf(f, n, 36); }
int cbuf37(int f, int n) { return cbuf(f, n, 37); }
int cbuf38(int f, int n) { return cbuf(f, n, 38); }
int cbuf39(int f, int n) { return cbuf(f, n, 39); }
int cbuf40(int f, int n) { return cbuf(f, n, 40); }

}  // namespace qv
