// The journal of unsaved changes: recording what the line primitives do, and
// replaying it on the text it started from.
#include "core/journal.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/core.h"
#include "core/message.h"

namespace qv {

// Turns edits of the current buffer into compact byte records and applies such records to a text
// again. A line primitive asks journal_line for the line's number before its change and passes
// that number to journal_insert, journal_delete or journal_replace afterwards. Inserts and deletes
// first gather in one pending record, which journal_take_pending encodes into the log's out area
// as soon as something comes that cannot join it. Line numbers are stored as differences from the
// record before, so records make sense only in order and from the base text. A change that cannot
// be recorded ends the whole journal, since later records would no longer fit.
journal_hooks_table journal_hooks;
int journal_enabled = TRUE;
int journal_replaying = FALSE;
long journal_waiting = 0;

// Touches only the globals: logs still held by buffers stay allocated, and with the hooks empty
// end_journal would free them without telling the file layer.
void journal_state_reset() {
  journal_hooks = journal_hooks_table{};  // as before journal_install
  journal_enabled = TRUE;
  journal_replaying = FALSE;
  journal_waiting = 0;
}

namespace {

// The most bytes put_number writes: nine groups of 7 bits hold 63 bits, so a 64-bit value can need
// a tenth.
constexpr size_t NUMBER_ROOM = 10;

// Makes room for more bytes after len by doubling from at least 64. With len 60, cap 64 and more
// 100, want goes 64, 128, 256, as 128 leaves only 68 free. On failure the area and its contents
// are unchanged.
bool grow(journal_bytes& a, size_t more) {
  if (a.cap - a.len >= more) return true;
  size_t want = a.cap < 64 ? 64 : a.cap;
  while (want - a.len < more) {
    // Doubling past this point would wrap around, and the loop would go on with a size that is too
    // small.
    if (want > SIZE_MAX / 2) return false;
    want *= 2;
  }
  // The result goes to p first, because a failed realloc leaves the old block allocated and a.data
  // must still own it.
  uint8_t* p = static_cast<uint8_t*>(std::realloc(a.data, want));
  if (p == nullptr) return false;
  a.data = p;
  a.cap = want;
  return true;
}

void release(journal_bytes& a) {
  std::free(a.data);
  a = journal_bytes{};
}

bool append(journal_bytes& a, const void* p, size_t n) {
  if (n == 0) return true;
  if (!grow(a, n)) return false;
  std::memcpy(a.data + a.len, p, n);
  a.len += n;
  return true;
}

// Low 7 bits first, the top bit set on each byte but the last: 300 becomes 0xAC 0x02.
void put_number(journal_bytes& a, uint64_t v) {  // room was made
  while (v >= 0x80) {
    a.data[a.len++] = static_cast<uint8_t>(v | 0x80);
    v >>= 7;
  }
  a.data[a.len++] = static_cast<uint8_t>(v);
}

// Maps 0, -1, 1, -2 to 0, 1, 2, 3, so a short step back up the text takes one byte; a plain cast
// of -1 would take ten.
uint64_t zigzag(int64_t v) { return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63); }

// Encodes one record into out; false when memory is out.
bool encode(journal_log* jl, char op, int num, int off, uint64_t count, const uint8_t* text) {
  const size_t n = text == nullptr ? 0 : count;
  // Room for the whole record is made before its first byte is written, so running out of memory
  // never leaves half a record in out.
  if (!grow(jl->out, 1 + 3 * NUMBER_ROOM + n)) return false;
  journal_bytes& a = jl->out;
  a.data[a.len++] = static_cast<uint8_t>(op);
  // A 'C' record is the operation byte alone; its caller resets last_line.
  if (op != 'C') {
    put_number(a, zigzag(static_cast<int64_t>(num) - jl->last_line));
    put_number(a, static_cast<uint64_t>(off));
    put_number(a, count);
    if (n != 0) std::memcpy(a.data + a.len, text, n);
    a.len += n;
    jl->last_line = num;
  }
  ++jl->changes;
  journal_waiting = 1;
  return true;
}

// Where text inserted at (num, off) ends.
void advance(int* num, int* off, const char* text, size_t len) {
  for (size_t i = 0; i < len; ++i) {
    if (text[i] == '\n') {
      ++*num;
      *off = 0;
    } else {
      ++*off;
    }
  }
}

// Frees memory only. The descriptor and the sync state are not touched here, which is why
// end_journal calls the closed hook first, while the log can still be reached through bp.
void free_log(journal_log* jl) {
  release(jl->out);
  release(jl->p_text);
  delete jl;
}

// Ends bp's journal: its file goes (the hook) and its records are dropped.
void end_journal(buffer* bp) {
  if (bp->journal == nullptr) return;
  if (journal_hooks.closed != nullptr) journal_hooks.closed(bp);
  free_log(bp->journal);
  bp->journal = nullptr;
}

// Memory ran out while recording: the journal cannot describe the text.
void lose(buffer* bp) {
  journal_drop(bp);
  mlwrite("(Journal off: out of memory)");
}

bool may_journal(const buffer* bp) {
  return journal_enabled && (bp->flags & BUF_INVISIBLE) == 0 && (bp->modes & MODE_CRYPT) == 0 &&
         bp->name[0] != '*';
}

// How many lines after from lp is, when it is from or one of the two after it.
int lines_ahead(const line* from, const line* lp, const line* header) {
  // The match is tested before the header check, so the header itself can be found and gets the
  // line count as its number.
  for (int i = 0; i < 3; ++i) {
    if (from == lp) return i;
    if (from == header) return -1;
    from = from->next;
  }
  return -1;
}

// The number of lp in curbp (the header's is the line count), looking both
// ways from a known line; -1 when lp is not in curbp.
int number_of(journal_log* jl, line* lp) {
  line* header = curbp->header;
  line* f = header->next;
  int fn = 0;
  if (jl->c_line != nullptr && jl->c_serial == ring_serial) {
    const int ahead = lines_ahead(jl->c_line, lp, header);
    if (ahead >= 0) return jl->c_num + ahead;
    f = jl->c_line;
    fn = jl->c_num;
  }
  return line_number_from(header, f, fn, lp);
}

// Must run after the change, so that the serial stored already includes lines the change itself
// linked or freed.
void remember(journal_log* jl, line* lp, int num) {
  jl->c_line = lp;
  jl->c_num = num;
  jl->c_serial = ring_serial;
}

}  // namespace

// ---- Bases ------------------------------------------------------------------------------

uint64_t journal_text_sum(const buffer* bp) {
  // FNV-1a over the text, eight bytes at a time where it can.
  uint64_t h = 0xcbf29ce484222325ULL;
  const uint64_t prime = 0x100000001b3ULL;
  const line* header = bp->header;
  for (const line* lp = header->next; lp != header; lp = lp->next) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(lp->text);
    size_t n = static_cast<size_t>(lp->used);
    while (n >= 8) {
      uint64_t w;
      // memcpy reads the word at any alignment. The word is in the machine's byte order, so the
      // sum depends on it.
      std::memcpy(&w, p, 8);
      h = (h ^ w) * prime;
      // Multiplication carries bits only upward; the shift brings high bits back down to affect
      // the low ones.
      h ^= h >> 29;
      p += 8;
      n -= 8;
    }
    for (; n > 0; --n) h = (h ^ *p++) * prime;
    // A line end is mixed in after each line, so the sum depends on where lines break, not just on
    // their characters.
    h = (h ^ '\n') * prime;
  }
  return h;
}

uint32_t journal_block_sum(const uint8_t* p, size_t n) {
  // Eight bytes at a time, each word mixed in by multiplication; the length last.
  uint64_t h = 0x9e3779b97f4a7c15ULL;
  const size_t len = n;
  while (n >= 8) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    h = (h ^ w) * 0xff51afd7ed558ccdULL;
    h ^= h >> 32;
    p += 8;
    n -= 8;
  }
  uint64_t w = 0;
  // The last 0 to 7 bytes are packed low first, zeros above: bytes 01 02 give 0x0201. A trailing
  // zero byte would not show in w, so the length is mixed in as well.
  for (size_t i = 0; i < n; ++i) w |= static_cast<uint64_t>(p[i]) << (8 * i);
  h = (h ^ w ^ (static_cast<uint64_t>(len) << 3)) * 0xc4ceb9fe1a85ec53ULL;
  h ^= h >> 29;
  return static_cast<uint32_t>(h ^ (h >> 32));
}

// The old journal ends first, because its records start from the previous base.
void journal_set_base(buffer* bp) {
  end_journal(bp);
  bp->jbase = TRUE;
  bp->jsum = journal_text_sum(bp);
}

// With jbase cleared, journal_line answers -1 until journal_set_base is called again.
void journal_drop(buffer* bp) {
  end_journal(bp);
  bp->jbase = FALSE;
}

// ---- Recording --------------------------------------------------------------------------

int journal_line(line* lp) {
  buffer* bp = curbp;
  if (bp == nullptr || journal_replaying) return -1;
  journal_log* jl = bp->journal;
  // The usual case: the line of the last change, nothing linked or freed since.
  if (jl != nullptr && jl->c_line == lp && jl->c_serial == ring_serial && journal_enabled &&
      (bp->modes & MODE_CRYPT) == 0) {
    return jl->c_num;
  }
  if (jl == nullptr && !bp->jbase) return -1;
  // The change about to happen will go unrecorded, so a running journal must end here: its next
  // records would refer to a text that replay could not reach.
  if (!may_journal(bp)) {
    journal_drop(bp);
    return -1;
  }
  if (jl == nullptr) {
    jl = new (std::nothrow) journal_log{};
    if (jl == nullptr) {
      lose(bp);
      return -1;
    }
    bp->journal = jl;
  }
  // The number is taken before the change and not cached yet; the recording call after the change
  // does that through remember.
  const int num = number_of(jl, lp);
  if (num < 0) lose(bp);
  return num;
}

// The kind is cleared before encoding, so after a failure the pending change is lost and the
// caller has to drop the journal.
bool journal_take_pending(journal_log* jl) {
  const char kind = jl->p_kind;
  jl->p_kind = 0;
  if (kind == 'I') {
    const bool ok = encode(jl, 'I', jl->p_line, jl->p_off, jl->p_text.len, jl->p_text.data);
    // The bytes are already copied to out. The area is kept for the next insert unless it has
    // grown beyond 4096 bytes.
    jl->p_text.len = 0;
    if (jl->p_text.cap > 4096) release(jl->p_text);
    return ok;
  }
  if (kind == 'D') return encode(jl, 'D', jl->p_line, jl->p_off, static_cast<uint64_t>(jl->p_count), nullptr);
  return true;
}

void journal_insert(int num, int off, const char* s, int n, bool raw, line* lp, int at_num) {
  if (num < 0 || n <= 0) return;
  journal_log* jl = curbp->journal;
  if (jl == nullptr) return;
  const size_t len = static_cast<size_t>(n);
  journal_bytes& t = jl->p_text;
  // Joins without allocating: the text must start exactly where the pending insert ends, fit in
  // the free room and hold no line end, so only the end offset moves.
  if (!raw && jl->p_kind == 'I' && num == jl->p_end_line && off == jl->p_end_off && t.cap - t.len >= len &&
      std::memchr(s, '\n', len) == nullptr) {
    // Typing on, a paste going on: the text joins the pending record.
    std::memcpy(t.data + t.len, s, len);
    t.len += len;
    jl->p_end_off += n;
    journal_waiting = 1;
    remember(jl, lp, at_num);
    return;
  }
  bool ok = true;
  if (raw) {
    // Raw bytes cannot join an 'I' record, whose replay splits the text at each '\n'. The pending
    // record is encoded first to keep the order of changes.
    ok = journal_take_pending(jl) &&
         encode(jl, 'R', num, off, len, reinterpret_cast<const uint8_t*>(s));
  } else if (jl->p_kind == 'I' && num == jl->p_end_line && off == jl->p_end_off) {
    ok = append(jl->p_text, s, len);
    // Text with line ends moves the end to another line: "ab\ncd" inserted at (4, 7) ends at (5,
    // 2).
    advance(&jl->p_end_line, &jl->p_end_off, s, len);
  } else {
    ok = journal_take_pending(jl);
    jl->p_kind = 'I';
    jl->p_line = jl->p_end_line = num;
    jl->p_off = jl->p_end_off = off;
    jl->p_text.len = 0;
    ok = ok && append(jl->p_text, s, len);
    advance(&jl->p_end_line, &jl->p_end_off, s, len);
  }
  if (!ok) return lose(curbp);
  journal_waiting = 1;
  remember(jl, lp, at_num);
}

void journal_delete(int num, int off, long count, int end_num, int end_off, line* lp, int at_num) {
  if (num < 0 || count <= 0) return;
  journal_log* jl = curbp->journal;
  if (jl == nullptr) return;
  // The text after a deletion moves up to its start, so deleting forward repeats the same
  // position: two single deletions at (3, 5) become one of count 2.
  if (jl->p_kind == 'D' && num == jl->p_line && off == jl->p_off) {
    jl->p_count += count;  // deleting forward
  } else if (jl->p_kind == 'D' && end_num == jl->p_line && end_off == jl->p_off) {
    // The new deletion ended where the pending one began, so the start moves back: (3, 5) and then
    // (3, 4) give one record at (3, 4) with count 2.
    jl->p_line = num;  // deleting backward
    jl->p_off = off;
    jl->p_count += count;
  } else {
    if (!journal_take_pending(jl)) return lose(curbp);
    jl->p_kind = 'D';
    jl->p_line = num;
    jl->p_off = off;
    jl->p_count = count;
  }
  journal_waiting = 1;
  remember(jl, lp, at_num);
}

void journal_replace(int num, int off, long count, const char* s, int n, line* lp, int at_num) {
  if (num < 0) return;
  journal_log* jl = curbp->journal;
  if (jl == nullptr) return;
  const size_t len = static_cast<size_t>(n);
  // Written straight to out rather than kept pending, so an earlier pending change must go first.
  // It has four numbers, one more than encode writes: the bytes removed and the length of the new
  // text are separate.
  if (!journal_take_pending(jl) || !grow(jl->out, 1 + 4 * NUMBER_ROOM + len)) return lose(curbp);
  journal_bytes& a = jl->out;
  a.data[a.len++] = 'X';
  put_number(a, zigzag(static_cast<int64_t>(num) - jl->last_line));
  put_number(a, static_cast<uint64_t>(off));
  put_number(a, static_cast<uint64_t>(count));
  put_number(a, len);
  std::memcpy(a.data + a.len, s, len);
  a.len += len;
  jl->last_line = num;
  ++jl->changes;
  journal_waiting = 1;
  remember(jl, lp, at_num);
}

void journal_record_clear() {
  line* header = curbp->header;
  if (header->next == header) return;
  // Called for its effect as much as its answer: it starts the journal if this is the first change
  // since the base.
  if (journal_line(header->next) < 0) return;
  journal_log* jl = curbp->journal;
  if (!journal_take_pending(jl) || !encode(jl, 'C', 0, 0, 0, nullptr)) return lose(curbp);
  // The lines are about to go, so the cached one is forgotten. Replay also sets its line number to
  // 0 at a 'C', and both sides must agree for the next difference to fit.
  jl->c_line = nullptr;
  jl->last_line = 0;
}

// ---- Replay -------------------------------------------------------------------------------

namespace {


// The text points into the block being read and is not copied, so the block must outlive the
// record. After a 'C' only op and text are set.
struct parsed {
  char op;
  int64_t line;  // difference from the record before
  uint64_t off;
  uint64_t count;
  uint64_t removed;     // 'X': bytes replaced
  const uint8_t* text;  // 'I', 'R', 'X'
};

// Needs at least one byte left in r; both callers test that before each call.
bool next_record(journal_reader& r, parsed* rec) {
  rec->op = static_cast<char>(*r.p++);
  rec->text = nullptr;
  if (rec->op == 'C') return true;
  if (rec->op != 'I' && rec->op != 'R' && rec->op != 'D' && rec->op != 'X') return false;
  const uint64_t z = r.number();
  // Undoes zigzag: 3 gives 1 ^ -1, which is -2.
  rec->line = static_cast<int64_t>(z >> 1) ^ -static_cast<int64_t>(z & 1);
  rec->off = r.number();
  rec->count = r.number();
  rec->removed = rec->op == 'X' ? rec->count : 0;
  // In an 'X' the first count is what was removed; the second replaces it, so count is the text
  // length for each kind that carries text.
  if (rec->op == 'X') rec->count = r.number();  // the length of the text
  if (!r.ok || rec->off > INT_MAX) return false;
  if (rec->op != 'D') {
    // Compared with the bytes left before the pointer moves, so a damaged length cannot lead past
    // the end of the block.
    if (rec->count > static_cast<uint64_t>(r.end - r.p) || rec->count > INT_MAX) return false;
    rec->text = r.p;
    r.p += rec->count;
  }
  return true;
}

// Line num of curbp, walking from a known one (the header for the line count).
line* replay_line(line** known, int* known_num, int num) {
  line* header = curbp->header;
  line* lp = *known;
  int at = *known_num;
  if (lp == nullptr) {
    lp = header->next;
    at = 0;
  }
  // From the start when that is nearer.
  if (num < at - num) {
    lp = header->next;
    at = 0;
  }
  while (at < num) {
    // The header is a valid result as the line after the last; only a number beyond it fails.
    if (lp == header) return nullptr;
    lp = lp->next;
    ++at;
  }
  while (at > num) {
    if (lp->prev == header) return nullptr;
    lp = lp->prev;
    --at;
  }
  *known = lp;
  *known_num = at;
  return lp;
}

bool put_dot(line** known, int* known_num, int num, int off) {
  line* lp = replay_line(known, known_num, num);
  // At the header there is no text, so only offset 0 fits.
  if (lp == nullptr || off > lp->used || (lp == curbp->header && off != 0)) return false;
  curwp->dot_line = lp;
  curwp->dot_offset = off;
  return true;
}

// Inserts text with line breaks at dot (as undo's replay does).
bool put_text(const uint8_t* s, size_t n, int* lines) {
  line* header = curbp->header;
  if (n == 0) return true;
  if (curwp->dot_line == header) {
    // Text put after the last line has to end in a line end, which becomes the new line made here.
    // For "ab\n" only "ab" is then left to insert, and lines stays 0.
    if (s[n - 1] != '\n') return false;
    if (lnewline() != TRUE) return false;
    // The new last line is the record's line: dot stays on its number.
    curwp->dot_line = header->prev;
    curwp->dot_offset = 0;
    --n;
  }
  while (n > 0) {
    const void* nl = std::memchr(s, '\n', n);
    size_t run = nl == nullptr ? n : static_cast<size_t>(static_cast<const uint8_t*>(nl) - s);
    if (run > 0 && linsert_bytes(reinterpret_cast<const char*>(s), static_cast<int>(run)) != TRUE) {
      return false;
    }
    if (nl != nullptr) {
      if (lnewline() != TRUE) return false;
      ++*lines;
      // Steps over the line end too, which lnewline has already put in.
      ++run;
    }
    s += run;
    n -= run;
  }
  return true;
}

bool take_text(uint64_t count) {
  while (count > 0) {
    // ldelete is given an int, so a larger count is taken in pieces.
    const int n = count > INT_MAX ? INT_MAX : static_cast<int>(count);
    if (ldelete(n, FALSE) != TRUE) return false;
    count -= static_cast<uint64_t>(n);
  }
  return true;
}

void clear_text() {
  line* header = curbp->header;
  while (header->next != header) lfree(header->next);
  // The line dot was on has been freed; the header is what remains.
  curwp->dot_line = header;
  curwp->dot_offset = 0;
}

}  // namespace

// Checks the form only; whether line numbers and offsets fit a text shows up in journal_replay.
bool journal_records_valid(const uint8_t* p, size_t n) {
  journal_reader r{p, p + n};
  parsed rec;
  while (r.p < r.end) {
    if (!next_record(r, &rec)) return false;
  }
  return true;
}

bool journal_replay(const uint8_t* p, size_t n, int* last_line, long* changes) {
  journal_reader r{p, p + n};
  parsed rec;
  line* known = nullptr;
  int known_num = 0;
  const int saved_replaying = journal_replaying;
  // The edits below go through the line primitives; with this set, journal_line returns -1 and
  // they are not recorded again.
  journal_replaying = TRUE;
  bool ok = true;
  while (ok && r.p < r.end) {
    if (!next_record(r, &rec)) {
      ok = false;
      break;
    }
    if (rec.op == 'C') {
      clear_text();
      // The known line was freed with the rest, so the next search starts from the top.
      known = nullptr;
      *last_line = 0;
      ++*changes;
      continue;
    }
    const int64_t num = *last_line + rec.line;
    if (num < 0 || num > INT_MAX) {
      // Failures leave the loop instead of returning, so that journal_replaying is restored below.
      ok = false;
      break;
    }
    *last_line = static_cast<int>(num);
    if (!put_dot(&known, &known_num, static_cast<int>(num), static_cast<int>(rec.off))) {
      ok = false;
      break;
    }
    int lines = 0;
    if (rec.op == 'I') {
      ok = put_text(rec.text, rec.count, &lines);
    } else if (rec.op == 'X') {
      // The removed bytes must all lie in this line after the offset; a larger count would delete
      // the line end and join the next line.
      ok = curwp->dot_line != curbp->header && rec.removed <= static_cast<uint64_t>(llength(curwp->dot_line) - rec.off) &&
           std::memchr(rec.text, '\n', rec.count) == nullptr && take_text(rec.removed) &&
           (rec.count == 0 ||
            linsert_bytes(reinterpret_cast<const char*>(rec.text), static_cast<int>(rec.count)) == TRUE);
    } else if (rec.op == 'R') {
      ok = curwp->dot_line != curbp->header &&
           linsert_bytes(reinterpret_cast<const char*>(rec.text), static_cast<int>(rec.count)) == TRUE;
    } else {
      ok = take_text(rec.count);
    }
    // Dot is where the change left it: the line of the record plus the line
    // breaks it inserted.
    known = curwp->dot_line;
    known_num = static_cast<int>(num) + lines;
    if (ok) ++*changes;
  }
  journal_replaying = saved_replaying;
  return ok;
}

}  // namespace qv
