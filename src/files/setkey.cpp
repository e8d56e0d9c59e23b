// set-encryption-key: the key is typed without echo and stored only in its
// enciphered form.
#include "files/files.h"

#include <cstring>

#include "display/display.h"
#include "input/input.h"

namespace qv {

int setkey(int, int) {
  char key[CRYPT_KEY_LEN];
  int saved_disinp = disinp;
  disinp = FALSE;
  int s = mlreply("Encryption String: ", key, CRYPT_KEY_LEN);
  disinp = saved_disinp;
  if (s != STATUS_TRUE) return s;
  // Enciphered with itself, the stored key never holds the plain text.
  crypt(nullptr, 0);
  crypt(key, static_cast<int>(std::strlen(key)));
  qv::strncpy(curbp->crypt_key, key, CRYPT_KEY_LEN - 1);
  explicit_bzero(key, sizeof key);
  mlwrite(" ");
  return STATUS_TRUE;
}

}  // namespace qv
