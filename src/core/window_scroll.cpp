// Paging the next window without leaving the current one.
#include "core/core.h"

namespace qv {

int scrnextup(int f, int n) {
  nextwind(FALSE, 1);
  backpage(f, n);
  prevwind(FALSE, 1);
  return STATUS_TRUE;
}

int scrnextdw(int f, int n) {
  nextwind(FALSE, 1);
  forwpage(f, n);
  prevwind(FALSE, 1);
  return STATUS_TRUE;
}

}  // namespace qv
