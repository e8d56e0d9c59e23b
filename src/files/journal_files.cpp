// Journal files: where the journals of unsaved changes live, writing and
// syncing them, ending them, and finding the ones an editor that is gone left.
//
// A journal file is "QVJ1" and then blocks, each a length (7-bit groups), the
// bytes and their check value (journal_block_sum). The first block is the head (what the text was made
// from), every other one the records of one command (core/journal.h). A block
// is written with one call, so a kill leaves whole blocks and at most one torn
// one at the end, which reading drops. While its editor runs, the file holds an
// advisory lock (flock): one that can be locked was left by an editor that is
// gone.
#include "files/journal_files.h"

#include <aio.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "core/journal.h"
#include "core/undo.h"
#include "display/display.h"
#include "files/files.h"
#include "input/input.h"

namespace qv {

long journal_write_calls = 0;
long journal_sync_calls = 0;

namespace {

constexpr char MAGIC[] = "QVJ1";

constexpr int MAX_SLOTS = 100;  // journals of one file or buffer at once

int dir_fd = -1;             // the journal directory, open; -1 before or after a failure
std::string dir_name;        // its name
std::string dir_failure;     // why it could not be made; "" while it has not failed

int64_t now_ms() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// ---- Checksums and numbers ----------------------------------------------------------

uint32_t crc32(const uint8_t* p, size_t n) { return journal_block_sum(p, n); }

void put_number(std::string& s, uint64_t v) {
  while (v >= 0x80) {
    s.push_back(static_cast<char>(v | 0x80));
    v >>= 7;
  }
  s.push_back(static_cast<char>(v));
}

void put_text(std::string& s, const std::string& t) {
  put_number(s, t.size());
  s += t;
}


uint64_t name_hash(const std::string& s) {
  uint64_t h = 0xcbf29ce484222325ULL;
  for (unsigned char c : s) h = (h ^ c) * 0x100000001b3ULL;
  return h;
}

// ---- The directory -------------------------------------------------------------------

// Makes dir (and what it lies in) as a directory of ours; false with errno.
bool make_dirs(const std::string& dir) {
  if (::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST) return true;
  if (errno != ENOENT) return false;
  const size_t slash = dir.find_last_of('/');
  if (slash == std::string::npos || slash == 0) return false;
  if (!make_dirs(dir.substr(0, slash))) return false;
  return ::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

// The journal directory, made on first use; -1 (dir_failure says why) when it cannot be.
int open_dir() {
  if (dir_fd >= 0) return dir_fd;
  std::string base;
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state != nullptr && state[0] == '/') {
    base = state;
  } else {
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') {
      dir_failure = "no HOME";
      return -1;
    }
    base = std::string(home) + "/.local/state";
  }
  const std::string dir = base + "/quarvel";
  if (!make_dirs(dir)) {
    dir_failure = std::string(strerror(errno)) + ": " + dir;
    return -1;
  }
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  struct stat st;
  if (fd < 0 || ::fstat(fd, &st) != 0) {
    dir_failure = std::string(strerror(errno)) + ": " + dir;
    if (fd >= 0) ::close(fd);
    return -1;
  }
  if (st.st_uid != ::geteuid()) {
    dir_failure = "not owned by you: " + dir;
    ::close(fd);
    return -1;
  }
  if ((st.st_mode & 077) != 0) ::fchmod(fd, 0700);
  dir_fd = fd;
  dir_name = dir;
  dir_failure.clear();
  return dir_fd;
}

// ---- Names ---------------------------------------------------------------------------------

// The absolute name of fn, links resolved where the file (or its directory) is there.
std::string absolute_name(const char* fn) {
  char buf[PATH_MAX];
  if (::realpath(fn, buf) != nullptr) return buf;
  std::string name = fn;
  std::string dir = ".";
  std::string base = name;
  const size_t slash = name.find_last_of('/');
  if (slash != std::string::npos) {
    dir = slash == 0 ? "/" : name.substr(0, slash);
    base = name.substr(slash + 1);
  }
  if (::realpath(dir.c_str(), buf) != nullptr) {
    std::string d = buf;
    return d == "/" ? "/" + base : d + "/" + base;
  }
  if (name[0] == '/') return name;
  if (::getcwd(buf, sizeof buf) == nullptr) return name;
  return std::string(buf) + "/" + name;
}

// What a journal of bp is known by: 'f' and its file's absolute name, or 'b'
// and its buffer name.
std::string key_of(const buffer* bp) {
  if (bp->file_name[0] != '\0') return "f" + absolute_name(bp->file_name);
  return std::string("b") + bp->name;
}

std::string slot_name(const std::string& key, int slot) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%c-%016llx-%d.qvj", key[0],
                static_cast<unsigned long long>(name_hash(key)), slot);
  return buf;
}

// ---- Writing -----------------------------------------------------------------------------------

// One block: its length, its bytes, its CRC, with one call.
bool write_block(int fd, const uint8_t* p, size_t n, const std::string& before = {}) {
  std::string head = before;
  put_number(head, n);
  const uint32_t c = crc32(p, n);
  uint8_t tail[4] = {static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c >> 16),
                     static_cast<uint8_t>(c >> 24)};
  struct iovec iov[3] = {{head.data(), head.size()}, {const_cast<uint8_t*>(p), n}, {tail, 4}};
  const size_t total = head.size() + n + 4;
  ++journal_write_calls;
  const ssize_t w = ::writev(fd, iov, 3);
  if (w < 0) return false;
  if (static_cast<size_t>(w) != total) {
    errno = ENOSPC;
    return false;
  }
  return true;
}

std::string head_of(const buffer* bp, const std::string& key) {
  std::string h;
  h.push_back('H');
  put_number(h, 1);  // version
  put_text(h, key);
  put_text(h, bp->name);
  put_number(h, static_cast<uint64_t>(bp->disk.exists));
  put_number(h, bp->disk.device);
  put_number(h, bp->disk.inode);
  put_number(h, static_cast<uint64_t>(bp->disk.size));
  put_number(h, static_cast<uint64_t>(bp->disk.mtime_sec));
  put_number(h, static_cast<uint64_t>(bp->disk.mtime_nsec));
  put_number(h, bp->jsum);
  put_number(h, static_cast<uint64_t>(::getpid()));
  return h;
}

// Makes bp's journal file and writes its head and the first records; false
// with errno when it cannot.
bool create_file(buffer* bp, journal_log* jl) {
  const int dfd = open_dir();
  if (dfd < 0) {
    errno = 0;
    return false;
  }
  const std::string key = key_of(bp);
  int fd = -1;
  std::string name;
  for (int slot = 0; slot < MAX_SLOTS && fd < 0; ++slot) {
    name = slot_name(key, slot);
    fd = ::openat(dfd, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::unlinkat(dfd, name.c_str(), 0);
    ::close(fd);
    return false;
  }
  const std::string head = head_of(bp, key);
  // The magic, the head block and the first records: one write.
  std::string first(MAGIC, 4);
  put_number(first, head.size());
  first += head;
  const uint32_t c = crc32(reinterpret_cast<const uint8_t*>(head.data()), head.size());
  for (int i = 0; i < 4; ++i) first.push_back(static_cast<char>(c >> (8 * i)));
  if (!write_block(fd, jl->out.data, jl->out.len, first)) {
    const int err = errno;
    ::unlinkat(dfd, name.c_str(), 0);
    ::close(fd);
    errno = err;
    return false;
  }
  jl->fd = fd;
  std::snprintf(jl->path, sizeof jl->path, "%s/%s", dir_name.c_str(), name.c_str());
  return true;
}

void journal_off(buffer* bp, int err) {
  const char* reason = err != 0 ? strerror(err) : dir_failure.c_str();
  mlwrite("(Journal off: %s)", reason);
  journal_drop(bp);
}

// The file name of jl inside the directory.
const char* base_of(const journal_log* jl) {
  const char* slash = std::strrchr(jl->path, '/');
  return slash == nullptr ? jl->path : slash + 1;
}

void write_one(buffer* bp) {
  journal_log* jl = bp->journal;
  if (!journal_take_pending(jl)) {
    mlwrite("(Journal off: out of memory)");
    journal_drop(bp);
    return;
  }
  if (jl->out.len == 0) return;
  bool ok;
  if (jl->fd < 0) {
    ok = create_file(bp, jl);
  } else {
    ok = write_block(jl->fd, jl->out.data, jl->out.len);
  }
  if (!ok) return journal_off(bp, errno);
  jl->out.len = 0;
  if (jl->unsynced_ms < 0) jl->unsynced_ms = now_ms();
}

// A sync started in the background (the C library's asynchronous fdatasync),
// so that a key typed meanwhile is not held up by the disk.
struct background_sync {
  aiocb* cb = nullptr;  // apart: the record ends in an array of no size
  bool started = false;
};

bool sync_running(journal_log* jl) {
  auto* bs = static_cast<background_sync*>(jl->sync_state);
  if (bs == nullptr || !bs->started) return false;
  if (::aio_error(bs->cb) == EINPROGRESS) return true;
  ::aio_return(bs->cb);
  bs->started = false;
  return false;
}

// Waits for a sync in flight (before the descriptor closes) and forgets it.
void finish_sync(journal_log* jl) {
  auto* bs = static_cast<background_sync*>(jl->sync_state);
  if (bs == nullptr) return;
  if (bs->started) {
    const aiocb* list[1] = {bs->cb};
    while (::aio_error(bs->cb) == EINPROGRESS) ::aio_suspend(list, 1, nullptr);
    ::aio_return(bs->cb);
  }
  std::free(bs->cb);
  delete bs;
  jl->sync_state = nullptr;
}

// Starts a sync of jl's file; a blocking one when none can start in the background.
void start_sync(journal_log* jl) {
  if (sync_running(jl)) return;  // the next one when this ends
  auto* bs = static_cast<background_sync*>(jl->sync_state);
  if (bs == nullptr) {
    bs = new (std::nothrow) background_sync{};
    if (bs != nullptr) bs->cb = static_cast<aiocb*>(std::calloc(1, sizeof(aiocb)));
    if (bs != nullptr && bs->cb == nullptr) {
      delete bs;
      bs = nullptr;
    }
    jl->sync_state = bs;
  }
  ++journal_sync_calls;
  if (bs != nullptr) {
    std::memset(bs->cb, 0, sizeof(aiocb));
    bs->cb->aio_fildes = jl->fd;
    bs->cb->aio_sigevent.sigev_notify = SIGEV_NONE;
    if (::aio_fsync(O_DSYNC, bs->cb) == 0) {
      bs->started = true;
      return;
    }
  }
  ::fdatasync(jl->fd);
}

int64_t due_of(const journal_log* jl) {
  const int64_t a = jl->unsynced_ms + 500;
  const int64_t b = jl->synced_ms + 1000;
  return a > b ? a : b;
}

void close_file(buffer* bp) {
  journal_log* jl = bp->journal;
  if (jl == nullptr) return;
  finish_sync(jl);
  if (jl->fd < 0) return;
  if (dir_fd >= 0) ::unlinkat(dir_fd, base_of(jl), 0);
  ::close(jl->fd);
  jl->fd = -1;
  jl->path[0] = '\0';
}

// ---- Reading -------------------------------------------------------------------------------------

struct journal_head {
  std::string key;
  std::string bufname;
  bool exists = false;
  uint64_t size = 0;
  uint64_t sum = 0;
};

// A journal file read whole: its head and where its blocks of records lie.
struct journal_read {
  int fd = -1;
  std::string name;       // in the directory
  std::string bytes;
  journal_head head;
  std::vector<std::pair<size_t, size_t>> blocks;  // offset and length of each whole block
  size_t good_end = 0;    // end of the last whole block
  time_t mtime = 0;
};

// Reads the next block at *at; false at the end, a torn block or a damaged one.
bool next_block(const std::string& bytes, size_t* at, size_t* off, size_t* len) {
  journal_reader r{reinterpret_cast<const uint8_t*>(bytes.data()) + *at,
                reinterpret_cast<const uint8_t*>(bytes.data()) + bytes.size()};
  const uint64_t n = r.number();
  if (!r.ok || n > static_cast<uint64_t>(r.end - r.p) || static_cast<uint64_t>(r.end - r.p) - n < 4) return false;
  const uint8_t* p = r.p;
  const uint32_t want = static_cast<uint32_t>(p[n]) | static_cast<uint32_t>(p[n + 1]) << 8 |
                        static_cast<uint32_t>(p[n + 2]) << 16 | static_cast<uint32_t>(p[n + 3]) << 24;
  if (crc32(p, n) != want) return false;
  *off = static_cast<size_t>(p - reinterpret_cast<const uint8_t*>(bytes.data()));
  *len = n;
  *at = *off + n + 4;
  return true;
}

bool parse(journal_read* jr) {
  const std::string& b = jr->bytes;
  if (b.size() < 4 || b.compare(0, 4, MAGIC, 4) != 0) return false;
  size_t at = 4, off = 0, len = 0;
  if (!next_block(b, &at, &off, &len)) return false;
  journal_reader r{reinterpret_cast<const uint8_t*>(b.data()) + off, reinterpret_cast<const uint8_t*>(b.data()) + off + len};
  if (r.p == r.end || *r.p++ != 'H' || r.number() != 1) return false;
  journal_head& h = jr->head;
  h.key = r.text();
  h.bufname = r.text();
  h.exists = r.number() != 0;
  r.number();  // device, inode: the text decides
  r.number();
  h.size = r.number();
  r.number();
  r.number();
  h.sum = r.number();
  if (!r.ok || h.key.empty()) return false;
  jr->good_end = at;
  while (next_block(b, &at, &off, &len)) {
    jr->blocks.emplace_back(off, len);
    jr->good_end = at;
  }
  return true;
}

// Opens and reads journal file name, when it is a regular file of ours that
// no running editor holds; the lock is then ours.
bool read_journal(const std::string& name, journal_read* jr) {
  const int dfd = open_dir();
  if (dfd < 0) return false;
  const int fd = ::openat(dfd, name.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
      ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  std::string bytes(static_cast<size_t>(st.st_size), '\0');
  size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::pread(fd, bytes.data() + got, bytes.size() - got, static_cast<off_t>(got));
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  bytes.resize(got);
  jr->fd = fd;
  jr->name = name;
  jr->bytes = std::move(bytes);
  jr->mtime = st.st_mtim.tv_sec;
  if (!parse(jr)) {
    ::close(fd);
    jr->fd = -1;
    return false;
  }
  return true;
}

void close_read(journal_read* jr) {
  if (jr->fd >= 0) ::close(jr->fd);
  jr->fd = -1;
}

// The newest journal of key left by an editor that is gone; false when none.
bool find_left(const std::string& key, journal_read* out) {
  bool found = false;
  for (int slot = 0; slot < MAX_SLOTS; ++slot) {
    journal_read jr;
    if (!read_journal(slot_name(key, slot), &jr)) continue;
    if (jr.head.key != key || (found && jr.mtime < out->mtime)) {
      close_read(&jr);
      continue;
    }
    if (found) close_read(out);
    *out = std::move(jr);
    found = true;
  }
  return found;
}

std::string when_of(time_t t) {
  char buf[32];
  struct tm tmv;
  localtime_r(&t, &tmv);
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &tmv);
  return buf;
}

// Journals this session declined to recover, removed when their file is saved.
std::vector<std::pair<std::string, std::string>> declined;  // key, file name in the directory

// Replays jr on curbp (its base); the buffer then goes on in that file.
void replay(journal_read* jr) {
  int last_line = 0;
  long changes = 0;
  bool ok = true;
  size_t end = 4;
  {
    // The head block's end.
    size_t at = 4, off = 0, len = 0;
    next_block(jr->bytes, &at, &off, &len);
    end = at;
  }
  for (const auto& [off, len] : jr->blocks) {
    if (!journal_records_valid(reinterpret_cast<const uint8_t*>(jr->bytes.data()) + off, len)) break;
    ok = journal_replay(reinterpret_cast<const uint8_t*>(jr->bytes.data()) + off, len, &last_line, &changes);
    if (!ok) break;
    end = off + len + 4;
  }
  for (window* wp = wheadp; wp != nullptr; wp = wp->next) {
    if (wp->buf == curbp) wp->flags |= REDRAW_HARD | REDRAW_MODE;
  }
  curwp->flags |= REDRAW_MOVE;
  if (changes > 0) curbp->flags |= BUF_CHANGED;
  if (!ok) {
    // A record that does not fit the text: what came before it stays, the
    // journal is kept as it is and the buffer goes on without one.
    close_read(jr);
    journal_drop(curbp);
    mlwrite("(Recovered %D changes; the rest of the journal does not fit: kept)", changes);
    return;
  }
  journal_log* jl = new (std::nothrow) journal_log{};
  if (jl == nullptr || ::ftruncate(jr->fd, static_cast<off_t>(end)) != 0 ||
      ::lseek(jr->fd, 0, SEEK_END) < 0) {
    delete jl;
    close_read(jr);
    journal_drop(curbp);
    mlwrite("(Recovered %D changes)", changes);
    return;
  }
  journal_drop(curbp);
  curbp->jbase = TRUE;
  jl->fd = jr->fd;
  jr->fd = -1;
  jl->last_line = last_line;
  jl->changes = changes;
  jl->synced_ms = now_ms();
  std::snprintf(jl->path, sizeof jl->path, "%s/%s", dir_name.c_str(), jr->name.c_str());
  curbp->journal = jl;
  // Dot at the last change, also for a buffer not yet shown in this window.
  curbp->dot_line = curwp->dot_line;
  curbp->dot_offset = curwp->dot_offset;
  mlwrite("(Recovered %D changes)", changes);
}

}  // namespace

// ---- Hooks -------------------------------------------------------------------------------------

void journal_write_all() {
  if (journal_waiting == 0) return;
  journal_waiting = 0;
  for (buffer* bp = bheadp; bp != nullptr; bp = bp->next) {
    if (bp->journal != nullptr) write_one(bp);
  }
}

int journal_sync_wait() {
  int64_t best = -1;
  for (buffer* bp = bheadp; bp != nullptr; bp = bp->next) {
    const journal_log* jl = bp->journal;
    if (jl == nullptr || jl->fd < 0 || jl->unsynced_ms < 0) continue;
    const int64_t due = due_of(jl);
    if (best < 0 || due < best) best = due;
  }
  if (best < 0) return -1;
  const int64_t wait = best - now_ms();
  return wait <= 0 ? 0 : static_cast<int>(wait);
}

void journal_sync_due(bool all) {
  const int64_t now = now_ms();
  for (buffer* bp = bheadp; bp != nullptr; bp = bp->next) {
    journal_log* jl = bp->journal;
    if (jl == nullptr || jl->fd < 0 || jl->unsynced_ms < 0) continue;
    if (!all && due_of(jl) > now) continue;
    if (all) {
      finish_sync(jl);
      ::fdatasync(jl->fd);
      ++journal_sync_calls;
    } else {
      start_sync(jl);
    }
    jl->unsynced_ms = -1;
    jl->synced_ms = now;
  }
}

namespace {
void sync_due_hook() { journal_sync_due(false); }
void drop_kept_copies(const std::string& key);
}  // namespace

void journal_install() {
  journal_hooks.write_all = journal_write_all;
  journal_hooks.sync_wait = journal_sync_wait;
  journal_hooks.sync_all = sync_due_hook;
  journal_hooks.closed = close_file;
  journal_hooks.buffer_gone = [](buffer* bp) {
    if (bp->file_name[0] == '\0') return;
    for (buffer* other = bheadp; other != nullptr; other = other->next) {
      if (other != bp && std::strcmp(other->file_name, bp->file_name) == 0) return;
    }
    lock_release(bp->file_name);
  };
}

void journal_keep_all() {
  journal_write_all();
  journal_sync_due(true);
  for (buffer* bp = bheadp; bp != nullptr; bp = bp->next) {
    journal_log* jl = bp->journal;
    if (jl != nullptr) finish_sync(jl);
    if (jl != nullptr && jl->fd >= 0) {
      ::close(jl->fd);
      jl->fd = -1;
    }
  }
}

void journal_end_all() {
  for (buffer* bp = bheadp; bp != nullptr; bp = bp->next) journal_drop(bp);
}

void journal_saved(buffer* bp) {
  journal_set_base(bp);
  drop_kept_copies(key_of(bp));
  if (declined.empty() || dir_fd < 0) return;
  const std::string key = key_of(bp);
  for (size_t i = 0; i < declined.size();) {
    if (declined[i].first == key) {
      // Only one that no running editor holds.
      journal_read jr;
      if (read_journal(declined[i].second, &jr)) {
        ::unlinkat(dir_fd, declined[i].second.c_str(), 0);
        close_read(&jr);
      }
      declined.erase(declined.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
}

namespace {

std::string copy_name(const std::string& key, int slot) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "s-%016llx-%d.qvs", static_cast<unsigned long long>(name_hash(key)), slot);
  return buf;
}

std::string copy_path[MAX_SLOTS];  // names of the copies held now, by descriptor slot

// A copy of a file left by a write in place that was killed, open and
// locked (its writer is gone), read past its head line.
struct left_copy_file {
  std::string name;   // in the directory
  int fd = -1;
  off_t head = 0;     // where the old text begins
  time_t mtime = 0;
};

// Copies this session recovered (held, so that no other editor takes them) or
// declined: both go when their file is next saved from this session.
struct kept_copy {
  std::string key;
  std::string name;
  int fd;             // held open and locked; -1 for a declined one
};
std::vector<kept_copy> kept_copies;

// Every copy of key's file left by a write in place that was killed.
std::vector<left_copy_file> left_copies(const std::string& key) {
  std::vector<left_copy_file> found;
  const int dfd = open_dir();
  for (int slot = 0; dfd >= 0 && slot < MAX_SLOTS; ++slot) {
    const std::string name = copy_name(key, slot);
    const int fd = ::openat(dfd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) continue;
    struct stat st;
    const bool left = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
                      ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    char head[PATH_MAX + 8];
    const ssize_t n = left ? ::pread(fd, head, sizeof head - 1, 0) : -1;
    if (n > 0) {
      // "QVS2 <key>", then the old text's size: a copy whose writer was killed
      // before it was whole is no copy (the file was not touched yet), and goes.
      head[n] = '\0';
      const char* nl = std::strchr(head, '\n');
      const char* nl2 = nl != nullptr ? std::strchr(nl + 1, '\n') : nullptr;
      if (nl2 != nullptr && std::string(head, static_cast<size_t>(nl - head)) == "QVS2 " + key) {
        const off_t at = static_cast<off_t>(nl2 - head + 1);
        char* end = nullptr;
        const long long size = std::strtoll(nl + 1, &end, 10);
        if (end == nl2 && size >= 0 && st.st_size - at == size) {
          found.push_back({name, fd, at, st.st_mtim.tv_sec});
          continue;
        }
        ::unlinkat(dfd, name.c_str(), 0);
      }
    }
    ::close(fd);
  }
  return found;
}

// Reads the old text of copy c into curbp in place of what it holds (the file
// as a cut write left it); false when it could not be read whole.
bool read_copy(const left_copy_file& c) {
  const int fd = ::dup(c.fd);
  if (fd < 0) return false;
  FILE* fp = ::lseek(fd, c.head, SEEK_SET) == c.head ? ::fdopen(fd, "r") : nullptr;
  if (fp == nullptr) {
    ::close(fd);
    return false;
  }
  if (bclear(curbp) != STATUS_TRUE) {
    std::fclose(fp);
    return false;
  }
  ffp = fp;
  line_reader_start(::fileno(fp), false);
  long nline = 0;
  bool dos = false;
  const int s = read_file_lines(curbp->header, nline, dos);
  ffclose();
  curbp->modes = dos ? curbp->modes | MODE_DOS : curbp->modes & ~MODE_DOS;
  undo_reset(curbp);
  journal_set_base(curbp);
  curwp->dot_line = lforw(curbp->header);
  curwp->dot_offset = 0;
  curbp->dot_line = curwp->dot_line;
  curbp->dot_offset = 0;
  return s == IO_EOF;
}

// curbp was read from a file that a write in place left cut short, and copies
// of its old text lie in the journal directory: the user is offered the old
// text with the journal of the changes made to it replayed on it.
void offer_copy(int ask, const std::string& key, std::vector<left_copy_file>& copies) {
  journal_read jr;
  const bool have = find_left(key, &jr);
  const std::string where = dir_name + "/" + copies[0].name;
  auto close_all = [&copies]() {
    for (left_copy_file& c : copies) ::close(c.fd);
  };
  if (!ask) {
    close_read(&jr);
    close_all();
    mlwrite("(A save of this file was cut short: its old text is in %s)", where.c_str());
    return;
  }
  const std::string question = "Recover unsaved changes of " + when_of(have ? jr.mtime : copies[0].mtime);
  if (mlyesno(question.c_str()) != STATUS_TRUE) {
    if (have) declined.emplace_back(key, jr.name);
    close_read(&jr);
    for (left_copy_file& c : copies) kept_copies.push_back({key, c.name, -1});
    close_all();
    mlwrite("(A save of this file was cut short: its old text is in %s)", where.c_str());
    return;
  }
  // The journal was made on one of the copies (the oldest one when several
  // cut writes followed each other); without a journal, the oldest copy.
  size_t pick = 0;
  if (have) {
    for (size_t i = 0; i < copies.size(); ++i) {
      if (read_copy(copies[i]) && journal_text_sum(curbp) == jr.head.sum) {
        pick = i;
        break;
      }
      pick = copies.size();
    }
  }
  const bool matched = have && pick < copies.size();
  if (!matched) {
    for (size_t i = 1; i < copies.size(); ++i) {
      if (copies[i].mtime < copies[pick < copies.size() ? pick : 0].mtime) pick = i;
    }
    if (pick >= copies.size()) pick = 0;
    if (!read_copy(copies[pick])) {
      close_read(&jr);
      close_all();
      curbp->flags |= BUF_CHANGED | BUF_TRUNCATED;
      mlwrite("(Cannot read the old text of this file: it is in %s/%s)", dir_name.c_str(),
              copies[pick].name.c_str());
      return;
    }
  }
  // Held until the file is saved: the file on disk is still the cut one.
  for (left_copy_file& c : copies) kept_copies.push_back({key, c.name, c.fd});
  for (window* wp = wheadp; wp != nullptr; wp = wp->next) {
    if (wp->buf == curbp) wp->flags |= REDRAW_HARD | REDRAW_MODE;
  }
  curwp->flags |= REDRAW_MOVE;
  if (matched) {
    replay(&jr);
  } else {
    if (have) {
      mlwrite("(Journal of %s is for another version of this file: kept as %s/%s)", when_of(jr.mtime).c_str(),
              dir_name.c_str(), jr.name.c_str());
    } else {
      mlwrite("(Recovered the text from before the save that was cut short)");
    }
    close_read(&jr);
  }
  // What the buffer holds is not what is on disk.
  curbp->flags |= BUF_CHANGED;
}

// bp's file was saved: the copies of its old text this session kept go.
void drop_kept_copies(const std::string& key) {
  if (kept_copies.empty()) return;
  for (size_t i = 0; i < kept_copies.size();) {
    kept_copy& k = kept_copies[i];
    if (k.key != key) {
      ++i;
      continue;
    }
    int fd = k.fd;
    if (fd < 0 && dir_fd >= 0) {
      // A declined one, unless another editor has taken it since.
      fd = ::openat(dir_fd, k.name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
      if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        fd = -1;
      }
    }
    if (fd >= 0) {
      if (dir_fd >= 0) ::unlinkat(dir_fd, k.name.c_str(), 0);
      ::close(fd);
    }
    kept_copies.erase(kept_copies.begin() + static_cast<long>(i));
  }
}

}  // namespace

int journal_copy_before_write(const char* fn) {
  const int dfd = open_dir();
  if (dfd < 0) return -1;
  const std::string key = "f" + absolute_name(fn);
  const int in = ::open(fn, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (in < 0) return -1;
  struct stat st;
  if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(in);  // only a regular file's text can be kept
    return -1;
  }
  int fd = -1;
  std::string name;
  for (int slot = 0; slot < MAX_SLOTS && fd < 0; ++slot) {
    name = copy_name(key, slot);
    fd = ::openat(dfd, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) break;
  }
  bool ok = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  const std::string head = "QVS2 " + key + "\n" + std::to_string(st.st_size) + "\n";
  ok = ok && ::write(fd, head.data(), head.size()) == static_cast<ssize_t>(head.size());
  char buf[65536];
  ssize_t n;
  long long copied = 0;
  while (ok && (n = ::read(in, buf, sizeof buf)) > 0) {
    ok = ::write(fd, buf, static_cast<size_t>(n)) == n;
    copied += n;
  }
  // The size its head gives, or it would not be taken for a whole copy.
  ok = ok && copied == static_cast<long long>(st.st_size) && ::fdatasync(fd) == 0;
  ::close(in);
  if (!ok) {
    if (fd >= 0) {
      ::unlinkat(dfd, name.c_str(), 0);
      ::close(fd);
    }
    return -1;
  }
  copy_path[fd % MAX_SLOTS] = name;
  return fd;
}

void journal_copy_done(int copy) {
  if (copy < 0) return;
  if (dir_fd >= 0) ::unlinkat(dir_fd, copy_path[copy % MAX_SLOTS].c_str(), 0);
  copy_path[copy % MAX_SLOTS].clear();
  ::close(copy);
}

void journal_offer(int ask) {
  buffer* bp = curbp;
  if (open_dir() < 0) return;
  const std::string key = key_of(bp);
  if (key[0] == 'f') {
    std::vector<left_copy_file> copies = left_copies(key);
    if (!copies.empty()) {
      // The write in place that made them was killed: the file may be half written.
      offer_copy(ask, key, copies);
      return;
    }
  }
  journal_read jr;
  if (!find_left(key, &jr)) return;
  const std::string when = when_of(jr.mtime);
  const bool same = (bp->flags & BUF_TRUNCATED) == 0 && (bp->modes & MODE_CRYPT) == 0 && bp->jbase &&
                    jr.head.exists == (bp->disk.exists != 0) && jr.head.sum == bp->jsum &&
                    (!jr.head.exists || jr.head.size == static_cast<uint64_t>(bp->disk.size));
  if (!same) {
    mlwrite("(Journal of %s is for another version of this file: kept as %s/%s)", when.c_str(),
            dir_name.c_str(), jr.name.c_str());
    close_read(&jr);
    return;
  }
  if (!ask) {
    close_read(&jr);
    return;
  }
  const std::string question = "Recover unsaved changes of " + when;
  if (mlyesno(question.c_str()) != STATUS_TRUE) {
    declined.emplace_back(key, jr.name);
    close_read(&jr);
    mlwrite(" ");
    return;
  }
  replay(&jr);
}

void journal_offer_buffers() {
  const int dfd = open_dir();
  if (dfd < 0) return;
  std::vector<std::string> names;
  const int dup = ::dup(dfd);
  if (dup < 0) return;
  DIR* d = ::fdopendir(dup);
  if (d == nullptr) {
    ::close(dup);
    return;
  }
  while (struct dirent* e = ::readdir(d)) {
    if (e->d_name[0] == 'b' && e->d_name[1] == '-') names.emplace_back(e->d_name);
  }
  ::closedir(d);
  for (const std::string& name : names) {
    journal_read jr;
    if (!read_journal(name, &jr)) continue;
    const std::string bufname = jr.head.key.substr(1);
    const std::string question = "Recover unsaved buffer " + bufname + " of " + when_of(jr.mtime);
    if (jr.blocks.empty() || mlyesno(question.c_str()) != STATUS_TRUE) {
      declined.emplace_back(jr.head.key, jr.name);
      close_read(&jr);
      continue;
    }
    buffer* bp = bfind(bufname.c_str(), FALSE, 0);
    if (bp != nullptr && (lforw(bp->header) != bp->header || bp->file_name[0] != '\0')) {
      char name2[BUF_NAME_LEN];
      qv::strncpy(name2, bufname.c_str(), BUF_NAME_LEN - 1);
      unqname(name2);
      bp = bfind(name2, TRUE, 0);
    } else if (bp == nullptr) {
      bp = bfind(bufname.c_str(), TRUE, 0);
    }
    if (bp == nullptr) {
      close_read(&jr);
      continue;
    }
    swbuffer(bp);
    journal_set_base(curbp);
    replay(&jr);
    // The journal now belongs to this buffer; its key is its name.
    update(TRUE);
  }
}

}  // namespace qv

namespace qv {

void journal_files_reset() {
  // A new session finds its journal directory afresh ($XDG_STATE_HOME or HOME
  // may differ); the journals on disk stay.
  if (dir_fd >= 0) ::close(dir_fd);
  dir_fd = -1;
  dir_name.clear();
  dir_failure.clear();
  declined.clear();
}

}  // namespace qv
