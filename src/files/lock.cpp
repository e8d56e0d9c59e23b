// The lock table: files this editor has locked, checked once per run and
// released at exit.
#include "files/files.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "display/display.h"
#include "input/input.h"

namespace qv {

char* lname[NLOCKS];
int numlocks = 0;
int lock_declined = FALSE;

namespace {

char last_error[LOCK_TEXT_LEN + 128];  // the lock error shown last
int lock_fd1[NLOCKS];            // the lock file of each entry, open and locked, plus one; 0: none held
char* lock_path[NLOCKS];         // its name (heap copy); null when none is held

// Gives up entry i's lock: its lock file goes when remove is set (and it is
// still the one held); TRUE or the status of the unlock.
int release_entry(int i, bool remove) {
  int s = STATUS_TRUE;
  if (lock_fd1[i] != 0) {
    if (remove) {
      lock_drop(lock_fd1[i] - 1, lock_path[i]);
    } else {
      ::close(lock_fd1[i] - 1);
    }
  } else if (remove) {
    s = unlock(lname[i]);
  }
  lock_fd1[i] = 0;
  std::free(lock_path[i]);
  lock_path[i] = nullptr;
  std::free(lname[i]);
  lname[i] = nullptr;
  return s;
}

// The holder text comes from a file anyone may write: only printable
// characters reach the message line.
void printable_copy(char* out, const char* text, int max) {
  // out needs max + 1 bytes, the last for the NUL.
  int i = 0;
  for (; text[i] != '\0' && i < max; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    out[i] = c < 32 || c == 127 ? '?' : static_cast<char>(c);
  }
  out[i] = '\0';
}

}  // namespace

int lockchk(const char* fname) {
  lock_declined = FALSE;
  for (int i = 0; i < numlocks; ++i) {
    if (std::strcmp(lname[i], fname) == 0) return STATUS_TRUE;
  }
  if (numlocks == NLOCKS) {
    std::snprintf(last_error, sizeof last_error, "LOCK ERROR: Lock table full");
    mlwrite("%s", last_error);
    return STATUS_ABORT;
  }
  int s = lock(fname);
  if (s == STATUS_ABORT) return STATUS_ABORT;
  if (s == STATUS_FALSE) return STATUS_TRUE;  // overridden: not ours to remove
  char held[LOCK_NAME_LEN];
  const int fd = lock_claim(held);
  char* copy = ::strdup(fname);
  char* path = fd >= 0 ? ::strdup(held) : nullptr;
  if (copy == nullptr || (fd >= 0 && path == nullptr)) {
    std::free(copy);
    std::free(path);
    if (fd >= 0) {
      lock_drop(fd, held);
    } else {
      undolock(fname);
    }
    std::snprintf(last_error, sizeof last_error, "Cannot lock, out of memory");
    mlwrite("%s", last_error);
    return STATUS_ABORT;
  }
  lock_fd1[numlocks] = fd + 1;
  lock_path[numlocks] = path;
  lname[numlocks++] = copy;
  return STATUS_TRUE;
}

int lockrel() {
  int status = STATUS_TRUE;
  for (int i = 0; i < numlocks; ++i) {
    const int s = release_entry(i, true);
    if (s != STATUS_TRUE) status = s;
  }
  numlocks = 0;
  return status;
}

void lock_forget() {
  for (int i = 0; i < numlocks; ++i) release_entry(i, false);
  numlocks = 0;
}

int lock(const char* fname) {
  const char* result = dolock(fname);
  if (result == nullptr) return STATUS_TRUE;
  if (std::strncmp(result, "LOCK", 4) == 0) {
    lckerror(result);
    return STATUS_ABORT;
  }
  char holder[LOCK_TEXT_LEN + 1];
  printable_copy(holder, result, LOCK_TEXT_LEN);
  char question[sizeof "File in use by " + LOCK_TEXT_LEN + sizeof ", override?"];
  std::snprintf(question, sizeof question, "File in use by %s, override?", holder);
  if (mlyesno(question) == STATUS_TRUE) return STATUS_FALSE;
  lock_declined = TRUE;
  return STATUS_ABORT;
}

void lock_release(const char* fname) {
  for (int i = 0; i < numlocks; ++i) {
    if (std::strcmp(lname[i], fname) != 0) continue;
    release_entry(i, true);
    for (int k = i; k + 1 < numlocks; ++k) {
      lname[k] = lname[k + 1];
      lock_fd1[k] = lock_fd1[k + 1];
      lock_path[k] = lock_path[k + 1];
    }
    --numlocks;
    lname[numlocks] = nullptr;
    lock_fd1[numlocks] = 0;
    lock_path[numlocks] = nullptr;
    return;
  }
}

int unlock(const char* fname) {
  const char* result = undolock(fname);
  if (result == nullptr) return STATUS_TRUE;
  lckerror(result);
  return STATUS_FALSE;
}

const char* lock_error_text() { return last_error; }

void lckerror(const char* errstr) {
  const char* reason = strerrordesc_np(errno);
  std::snprintf(last_error, sizeof last_error, "%s - %s", errstr,
                reason != nullptr ? reason : "(can not get system error message)");
  mlwrite("%s", last_error);
}

}  // namespace qv
