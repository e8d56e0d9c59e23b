// The file cipher: a symmetric stream cipher over the 95 printable characters
// whose running key is fed by the text itself.
#include "files/files.h"

namespace qv {

namespace {

constexpr uint32_t KEY_BITS_MASK = 0x1FFFFFFF;  // the 29 significant bits of the key register
constexpr uint32_t KEY_TOP_BIT = 0x10000000;    // bit 28 decides the feedback step
constexpr int PRINTABLE_FIRST = 32;
constexpr int PRINTABLE_COUNT = 95;

static_assert((static_cast<uint32_t>(CRYPT_FEEDBACK_MASK) & ~KEY_BITS_MASK) == 0,
              "the feedback mask must fit in 29 bits");
static_assert(CRYPT_SALT_LIMIT > 0, "the salt limit must be positive");

// Kept unsigned so that the doubling wraps around as the file format requires.
uint32_t key_register = 0;  // the cipher state: seeded by crypt(nullptr, n), moved by every byte
uint32_t salt = 0;          // counts bytes up to CRYPT_SALT_LIMIT, seeded alike

}  // namespace

void crypt(char* text, int n) {
  if (text == nullptr) {
    key_register = static_cast<uint32_t>(n);
    salt = static_cast<uint32_t>(n);
    return;
  }
  for (int i = 0; i < n; ++i) {
    int c = static_cast<unsigned char>(text[i]);
    if (c < PRINTABLE_FIRST || c >= PRINTABLE_FIRST + PRINTABLE_COUNT) continue;
    key_register &= KEY_BITS_MASK;
    if (key_register & KEY_TOP_BIT) key_register ^= static_cast<uint32_t>(CRYPT_FEEDBACK_MASK);
    // key - (c - 32) mod 95 maps c to cc and, for the same key, cc back to c.
    int cc = static_cast<int>(key_register % PRINTABLE_COUNT) - (c - PRINTABLE_FIRST);
    if (cc < 0) cc += PRINTABLE_COUNT;
    cc += PRINTABLE_FIRST;
    if (++salt > static_cast<uint32_t>(CRYPT_SALT_LIMIT)) salt = 0;
    // c + cc is the same in both directions, so both sides move the state alike.
    key_register = key_register * 2 + static_cast<uint32_t>(cc) + static_cast<uint32_t>(c) + salt;
    text[i] = static_cast<char>(cc);
  }
}

}  // namespace qv
