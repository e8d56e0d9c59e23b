// set-fill-column.
#include "edit/edit.h"

#include "core/message.h"

namespace qv {

// Stores the count as fillcol; newline wraps only above zero.
int setfillcol(int, int n) {
  fillcol = n;
  mlwrite("(Fill column is %d)", n);
  return TRUE;
}

}  // namespace qv
