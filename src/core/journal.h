// The journal of a buffer's unsaved changes, as the text model makes them.
//
// The line primitives report every change of curbp here (where it was, as a
// line number and a byte offset, the characters it removed and the bytes it
// inserted). A buffer whose text is a known base (its file as read or saved,
// or the empty text of a new buffer without a file) starts a journal at its
// first change; the records of a command wait in memory, joined where one
// continues another (typing on, deleting on), until the layer that owns the
// journal files writes them before the editor next waits for a key.
//
// Records, each an operation byte and numbers in 7-bit groups:
//   'I' line-difference offset length bytes   the bytes inserted, '\n' a line break
//   'R' line-difference offset length bytes   the bytes put into the line as they are
//   'D' line-difference offset count          count characters deleted, a line end one
//   'X' line-difference offset count length bytes   within one line: count bytes
//                                              replaced by the bytes (no line end in either)
// The line is a difference (zigzag) from the line of the record before it in
// the journal. Replaying them in order from the base gives the text the
// screen showed after the last one.
//
// This layer does no input or output: the file layer reaches it through the
// journal_hooks table, set by the program at start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace qv {

struct buffer;
struct line;

// A byte area that grows without throwing.
struct journal_bytes {
  uint8_t* data = nullptr;
  size_t len = 0;
  size_t cap = 0;
};

// A buffer's journal: the records not yet written, and the file they go to.
struct journal_log {
  journal_bytes out;             // records encoded and waiting for the next write
  char p_kind = 0;               // the pending record: 0 none, 'I' or 'D'
  int p_line = 0;                // where it begins
  int p_off = 0;
  int p_end_line = 0;            // 'I': where its text ends
  int p_end_off = 0;
  long p_count = 0;              // 'D': characters deleted
  journal_bytes p_text;          // 'I': the text inserted
  int last_line = 0;             // line of the last record encoded
  line* c_line = nullptr;        // a line whose number is known while ring_serial is c_serial
  int c_num = 0;
  unsigned long c_serial = 0;
  long changes = 0;              // records encoded so far (replayed ones included)
  int fd = -1;                   // the journal file, open and locked (files); -1 before it is made
  int64_t unsynced_ms = -1;      // when data was first written since the last sync; -1 none
  int64_t synced_ms = 0;         // when it was last synced
  void* sync_state = nullptr;    // the file layer's sync in flight, if any
  char path[4096] = {};          // the journal file's name; "" before it is made
};

// What the text model needs from the layer that keeps journal files.
struct journal_hooks_table {
  void (*write_all)() = nullptr;   // writes every journal's waiting records
  int (*sync_wait)() = nullptr;    // milliseconds until a sync is due (0: now), -1: none due
  void (*sync_all)() = nullptr;    // syncs the journals that are due
  void (*closed)(buffer* bp) = nullptr;  // bp's journal ends: its file goes
  // bp is being deleted: what the file layer holds for it (its file's lock)
  // is given back, unless another buffer has the same file.
  void (*buffer_gone)(buffer* bp) = nullptr;
};
extern journal_hooks_table journal_hooks;  // set by the program at start; empty: nothing kept

extern int journal_enabled;   // $journal: FALSE starts no journal (the ones running stop)
extern int journal_replaying; // TRUE while a journal is replayed: its changes are not recorded again
extern long journal_waiting;  // journals with records waiting to be written
// The hooks empty and the switches as at start; after core_reset (whose
// buffers end their journals through the hooks): part of editor_reset.
void journal_state_reset();

// ---- Bases ----------------------------------------------------------------------------
// bp's text is now its base (read from its file, saved, or a new empty
// buffer): its next change starts a journal. Ends the journal it had.
void journal_set_base(buffer* bp);
// bp's text stops being something a journal could start from (it changed
// without one); its journal, if any, ends and its file goes.
void journal_drop(buffer* bp);
// Within line num: count bytes at off gave way to the n bytes of s (no line
// end in either); lp is now line at_num.
void journal_replace(int num, int off, long count, const char* s, int n, line* lp, int at_num);
// A checksum of bp's text, lines joined by line ends.
uint64_t journal_text_sum(const buffer* bp);
// The check value of a written block of n bytes at p: a torn or damaged block
// does not match it.
uint32_t journal_block_sum(const uint8_t* p, size_t n);

// ---- Recording, for the line primitives (changes of curbp) -------------------------------
// Called before a change at line lp of curbp: the number of lp, or -1 when
// the change is not journaled. Starts the journal when curbp has a base.
int journal_line(line* lp);
// After a change at line number num (from journal_line): n bytes of s went
// in at (num, off) (raw: into the line as they are, not split at '\n'), and
// lp is now line number at_num.
void journal_insert(int num, int off, const char* s, int n, bool raw, line* lp, int at_num);
// count characters (a line end one) at (num, off) went, which ended at
// (end_num, end_off); lp is now line at_num.
void journal_delete(int num, int off, long count, int end_num, int end_off, line* lp, int at_num);
// Before curbp's whole text goes while its history is kept (bclear).
void journal_record_clear();

// ---- For the file layer --------------------------------------------------------------------
// Moves the pending record of jl into its out area; false when memory is out.
bool journal_take_pending(journal_log* jl);
// Applies a run of records (one written block) to curbp from the start of
// its text; *last_line carries the line difference base from block to block,
// *changes counts the records applied. False at a damaged record or one that
// does not fit the text; the records before it stay applied.
bool journal_replay(const uint8_t* p, size_t n, int* last_line, long* changes);
// Whether a run of records is well formed (read only, no text needed).
bool journal_records_valid(const uint8_t* p, size_t n);

// Reads what the journal writes: numbers in 7-bit groups (low first, the top
// bit saying more follow) and texts as their length and bytes. ok goes false,
// and stays so, at a number or text that runs past end.
struct journal_reader {
  const uint8_t* p;
  const uint8_t* end;
  bool ok = true;

  uint64_t number() {
    uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      if (p == end) break;
      const uint8_t b = *p++;
      v |= static_cast<uint64_t>(b & 0x7F) << shift;
      if ((b & 0x80) == 0) return v;
    }
    ok = false;
    return 0;
  }
  std::string text() {
    const uint64_t n = number();
    if (!ok || n > static_cast<uint64_t>(end - p)) {
      ok = false;
      return {};
    }
    std::string t(reinterpret_cast<const char*>(p), n);
    p += n;
    return t;
  }
};

}  // namespace qv
