// What a buffer's file looked like on disk when the buffer last read or wrote
// it, and whether another program has changed it since.
#include "files/files.h"

#include <sys/stat.h>

#include <cerrno>

namespace qv {

namespace {

file_stamp stamp_of(const struct stat& st) {
  file_stamp s{};
  s.known = TRUE;
  s.exists = TRUE;
  s.device = static_cast<uint64_t>(st.st_dev);
  s.inode = static_cast<uint64_t>(st.st_ino);
  s.size = static_cast<int64_t>(st.st_size);
  s.mtime_sec = static_cast<int64_t>(st.st_mtim.tv_sec);
  s.mtime_nsec = static_cast<int64_t>(st.st_mtim.tv_nsec);
  return s;
}

// fn as it is now; unknown when it cannot be looked at for another reason than
// not being there.
file_stamp stamp_now(const char* fn) {
  struct stat st;
  if (::stat(fn, &st) == 0) return stamp_of(st);
  file_stamp s{};
  s.known = errno == ENOENT || errno == ENOTDIR ? TRUE : FALSE;
  return s;
}

}  // namespace

void stamp_file(buffer* bp, const char* fn) { bp->disk = stamp_now(fn); }

void stamp_open_file(buffer* bp, FILE* fp) {
  struct stat st;
  bp->disk = ::fstat(::fileno(fp), &st) == 0 ? stamp_of(st) : file_stamp{};
}

void forget_stamp(buffer* bp) { bp->disk = file_stamp{}; }

int changed_on_disk(const buffer* bp, const char* fn) {
  if (!bp->disk.known) return FALSE;
  const file_stamp now = stamp_now(fn);
  if (!now.known) return FALSE;
  // A file that has gone loses nothing when it is written again.
  if (!now.exists) return FALSE;
  if (!bp->disk.exists) return TRUE;
  return now.device != bp->disk.device || now.inode != bp->disk.inode || now.size != bp->disk.size ||
                 now.mtime_sec != bp->disk.mtime_sec || now.mtime_nsec != bp->disk.mtime_nsec
             ? TRUE
             : FALSE;
}

int same_file(const buffer* bp, const char* fn) {
  if (!bp->disk.known || !bp->disk.exists) return FALSE;
  const file_stamp now = stamp_now(fn);
  return now.exists && now.device == bp->disk.device && now.inode == bp->disk.inode ? TRUE : FALSE;
}

}  // namespace qv
