// Cipher preparation before every read, insert and write of a file.
#include "files/files.h"

#include <cstring>

namespace qv {

int resetkey() {
  dosflag = (curbp->modes & MODE_DOS) != 0 ? TRUE : FALSE;
  cryptflag = FALSE;
  if (!(curbp->modes & MODE_CRYPT)) return STATUS_TRUE;
  if (curbp->crypt_key[0] == '\0') {
    int s = setkey(FALSE, 0);
    if (s != STATUS_TRUE) return s;
  }
  cryptflag = TRUE;
  // Deciphering the stored key from a reset state gives the plain key;
  // enciphering that again restores the stored key and leaves the state where
  // every file operation starts.
  char* key = curbp->crypt_key;
  int len = static_cast<int>(std::strlen(key));
  crypt(nullptr, 0);
  crypt(key, len);
  crypt(nullptr, 0);
  crypt(key, len);
  return STATUS_TRUE;
}

}  // namespace qv
