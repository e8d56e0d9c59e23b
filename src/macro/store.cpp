// Storing numbered macros and procedures, and running procedures by name.
#include "macro/macro.h"

#include <cstring>

#include "display/display.h"
#include "input/input.h"

namespace qv {

namespace {

// Clears (or creates) the invisible buffer bname and enters store mode for it.
int begin_store(const char* bname) {
  buffer* bp = bfind(bname, TRUE, BUF_INVISIBLE);
  if (bp == nullptr) {
    mlwrite("Can not create macro");
    return STATUS_FALSE;
  }
  const int status = bclear(bp);
  if (status != TRUE) return status;
  mstore = TRUE;
  bstore = bp;
  return STATUS_TRUE;
}

}  // namespace

void forget_store_target(buffer* bp) {
  // Store mode outlives the run that began it: it must not fill a freed buffer.
  if (bstore != bp) return;
  mstore = FALSE;
  bstore = nullptr;
}

int storemac(int f, int n) {
  if (!f) {
    mlwrite("No macro specified");
    return STATUS_FALSE;
  }
  if (n < 1 || n > MACRO_COUNT) {
    mlwrite("Macro number out of range");
    return STATUS_FALSE;
  }
  char bname[] = "*Macro xx*";
  bname[7] = static_cast<char>('0' + n / 10);
  bname[8] = static_cast<char>('0' + n % 10);
  return begin_store(bname);
}

int storeproc(int f, int n) {
  if (f) return storemac(TRUE, n);
  char name[PROC_NAME_LEN + 1];
  const int status = mlreply("Procedure name: ", name, PROC_NAME_LEN + 1);
  if (status != TRUE) return status;
  char bname[BUF_NAME_LEN] = "*";
  std::strcat(bname, name);
  std::strcat(bname, "*");
  return begin_store(bname);
}

int execproc(int, int n) {
  char name[BUF_NAME_LEN];
  const int status = mlreply("Execute procedure: ", name, BUF_NAME_LEN);
  if (status != TRUE) return status;
  // A name too long to fit "*name*" into a buffer name names no procedure.
  buffer* bp = nullptr;
  if (std::strlen(name) + 2 <= BUF_NAME_LEN - 1) {
    char bname[BUF_NAME_LEN] = "*";
    std::strcat(bname, name);
    std::strcat(bname, "*");
    bp = bfind(bname, FALSE, 0);
  }
  if (bp == nullptr) {
    mlwrite("No such procedure");
    return STATUS_FALSE;
  }
  return dobufn(bp, n);
}

}  // namespace qv
