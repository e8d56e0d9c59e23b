// read-file: a file replaces the text of the current buffer.
#include "files/files.h"

#include "input/input.h"

namespace qv {

int fileread(int, int) {
  if (restflag) return resterr();
  char fname[FILE_NAME_LEN];
  int s = mlreply("Read file: ", fname, FILE_NAME_LEN);
  if (s != STATUS_TRUE) return s;
  return readin(fname, TRUE);
}

}  // namespace qv
