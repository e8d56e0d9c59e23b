// The kill buffer: a chain of fixed-size chunks that kill commands append to
// and yank copies back into the text.
#include "core/core.h"

#include <new>

namespace qv {

// Killed bytes gather in a chain that kinsert extends whenever kused reaches KILL_CHUNK_SIZE.
// Emptying the chain leaves kused at that limit, so the next kinsert allocates instead of writing
// through a null kbufp. start_kill keeps the chain when lastflag has CMD_KILL, so successive kills
// accumulate.
void kdelete() {
  for (kill_chunk* kp = kbufh; kp != nullptr;) {
    kill_chunk* next = kp->next;
    delete kp;
    kp = next;
  }
  kbufh = kbufp = nullptr;
  kused = KILL_CHUNK_SIZE;
}

void start_kill() {
  if (!(lastflag & CMD_KILL)) kdelete();
  thisflag |= CMD_KILL;
}

int kinsert(int c) {
  if (kused >= KILL_CHUNK_SIZE) {
    kill_chunk* kp = new (std::nothrow) kill_chunk{};
    if (kp == nullptr) return FALSE;
    if (kbufh == nullptr) {
      kbufh = kp;
    } else {
      kbufp->next = kp;
    }
    kbufp = kp;
    kused = 0;
  }
  kbufp->text[kused++] = static_cast<char>(c);
  return TRUE;
}

int yank(int, int n) {
  if ((curbp->modes & MODE_VIEW) != 0) return rdonly();
  if (n < 0) return FALSE;
  region_shown = nullptr;
  if (kbufh == nullptr) return TRUE;
  while (n-- > 0) {
    if (interrupted()) return FALSE;
    for (kill_chunk* kp = kbufh; kp != nullptr; kp = kp->next) {
      // Only the last chunk can be partly full: with two chunks and kused 3, this gives
      // KILL_CHUNK_SIZE, then 3.
      const int used = kp->next == nullptr ? kused : KILL_CHUNK_SIZE;
      for (int i = 0; i < used; ++i) {
        const int c = static_cast<unsigned char>(kp->text[i]);
        if ((c == '\n' ? lnewline() : linsert(1, c)) != TRUE) return FALSE;
      }
    }
  }
  return TRUE;
}

}  // namespace qv
