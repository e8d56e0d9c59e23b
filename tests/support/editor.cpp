/*
 * Builds the editor state that tests start from, moves dot and mark in it, feeds it keys and reads
 * back what commands left. A buffer's text is a ring of lines closed by a header that holds no
 * text, and most helpers walk that ring from the header until they meet it again. The position
 * helpers work on curbp and curwp as they stand, so start_editor or text_buffer has to run first.
 * lists_intact checks the rings before the positions that point into them.
 */
#include "app/app.h"
#include "support/editor.h"

#include <cstring>

#include "display/display.h"
#include "input/input.h"
#include "support/memterm.h"

namespace qvtest {

using qv::buffer;
using qv::line;
using qv::window;

void start_editor(int rows, int cols) {
  // A test may start several editors in turn: the previous one goes first.
  qv::editor_reset();
  qv::install_upcalls();
  install_memterm(rows, cols);
  // Opens the screen through `term`, so the in-memory terminal has to be installed by now.
  qv::vtinit();
  qv::edinit("main");
  qv::init_keytab();
  qv::thisflag = qv::lastflag = 0;
  qv::kdelete();
  qv::gmode = 0;
  qv::kbdmode = qv::KBD_STOP;
  qv::kbdptr = qv::kbdend = qv::kbdm;
}

void set_text(const std::string& text, buffer* bp) {
  if (bp == nullptr) bp = qv::curbp;
  // Cleared before bclear runs, so that bclear meets an unchanged buffer and has nothing to ask
  // about.
  bp->flags &= static_cast<uint8_t>(~qv::BUF_CHANGED);
  qv::bclear(bp);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // "one\ntwo" gives ends 3 and 7. After "one\n" start is 4, the size of the text, so the final
    // newline adds no empty line.
    if (end == std::string::npos) end = text.size();
    line* lp = qv::lalloc(static_cast<int>(end - start));
    qv::lfill(lp, 0, text.data() + start, static_cast<int>(end - start));
    // Linking in front of the header appends, which keeps the lines in the order of the text.
    qv::llink(lp, bp->header);
    start = end + 1;
  }
  bp->dot_line = lforw(bp->header);
  bp->dot_offset = 0;
  // Windows hold positions of their own, apart from the buffer's saved dot, so those showing bp
  // must be moved to the new lines as well.
  for (window* wp = qv::wheadp; wp != nullptr; wp = wp->next) {
    if (wp->buf != bp) continue;
    wp->top_line = wp->dot_line = lforw(bp->header);
    wp->dot_offset = 0;
    wp->mark_line = nullptr;
    wp->mark_offset = 0;
    wp->flags |= qv::REDRAW_HARD;
  }
}

line* new_line(const std::string& text) {
  const int length = static_cast<int>(text.size());
  line* lp = qv::lalloc(length < NEW_LINE_ROOM ? NEW_LINE_ROOM : length);  // changes line_serial
  // lalloc's line is as long as the size asked for, so the length is cut back to the text: "one"
  // gets 128 bytes of room and length 3.
  qv::lsetlength(lp, length);
  qv::lfill(lp, 0, text.data(), length);
  return lp;
}

void free_line(line* lp) {
  qv::line_store_free(lp);
  ++qv::ring_serial;  // as when the editor frees a line
}

// window_count is left for the caller to set when a window shows the buffer, as text_buffer does;
// lists_intact compares the two.
buffer* make_buffer(const std::vector<std::string>& lines, const char* name) {
  auto* bp = new buffer{};
  line* header = new_line("");  // a ring of its own, as lalloc makes every line
  for (const std::string& s : lines) qv::llink(new_line(s), header);
  bp->header = header;
  bp->dot_line = lforw(header);
  qv::strncpy(bp->name, name, qv::BUF_NAME_LEN - 1);
  return bp;
}

void text_buffer(const std::vector<std::string>& lines, int rows) {
  if (mem.grid.empty()) install_memterm();
  qv::core_reset();
  buffer* bp = make_buffer(lines, "main");
  bp->window_count = 1;
  line* header = bp->header;
  auto* wp = new window{};
  wp->buf = bp;
  wp->top_line = wp->dot_line = lforw(header);
  wp->rows = rows;
  qv::bheadp = qv::curbp = bp;
  qv::wheadp = qv::curwp = wp;
}

void run_keys(const std::string& keys) {
  type(keys);
  while (!mem.keys.empty()) qv::editcmd();
}

// The walk stops at the header, so any n past the end gives the header, and n below 1 gives the
// first line.
line* line_no(int n) {
  line* lp = qv::lforw(qv::curbp->header);
  while (--n > 0 && lp != qv::curbp->header) lp = lforw(lp);
  return lp;
}

// The offset is stored unchecked; lists_intact reports one outside the line.
void put_dot(int n, int off) {
  qv::curwp->dot_line = line_no(n);
  qv::curwp->dot_offset = off;
}

int line_number(const line* target) {
  int n = 1;
  for (line* lp = qv::lforw(qv::curbp->header); lp != target; lp = lforw(lp)) {
    // The loop condition comes first, so a target that is the header has already ended the walk.
    // Standing on the header here means the whole ring was searched in vain.
    if (lp == qv::curbp->header) return -1;
    ++n;
  }
  return n;
}

int dot_line_no() { return line_number(qv::curwp->dot_line); }

void put_mark(int n, int off) {
  qv::curwp->mark_line = line_no(n);
  qv::curwp->mark_offset = off;
}

std::string buffer_text(buffer* bp) {
  if (bp == nullptr) bp = qv::curbp;
  std::string s;
  for (line* lp = lforw(bp->header); lp != bp->header; lp = lforw(lp)) {
    s.append(ltext(lp), static_cast<size_t>(llength(lp)));
    s += '\n';
  }
  return s;
}

std::string kill_text() {
  std::string s;
  // Chunks before the last are taken as full; kused counts the bytes in the last one.
  for (qv::kill_chunk* kp = qv::kbufh; kp != nullptr; kp = kp->next)
    s.append(kp->text, kp->next == nullptr ? qv::kused : qv::KILL_CHUNK_SIZE);
  return s;
}

std::string message() {
  std::string row = screen_row(qv::term.last_row);
  // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole row is
  // erased.
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}

namespace {

std::string prompt_seen;  // what prompt_of saw

// Notes the message line at the first key read and answers with the abort key.
int read_after_prompt() {
  if (prompt_seen.empty()) prompt_seen = message();
  return 0x07;
}

}  // namespace

// The result is empty when cmd reads no key.
std::string prompt_of(qv::command_function cmd, int* status) {
  prompt_seen.clear();
  int (*saved)() = qv::term.read_char;
  qv::term.read_char = read_after_prompt;
  int s = cmd(qv::FALSE, 1);
  qv::term.read_char = saved;
  if (status != nullptr) *status = s;
  return prompt_seen;
}

namespace {

// True when lp is one of bp's lines or its header.
bool in_buffer(const buffer* bp, const line* lp) {
  // Starting at the header lets the header itself count as found, also in an empty buffer.
  const line* p = bp->header;
  do {
    if (p == lp) return true;
    p = lforw(p);
  } while (p != bp->header);
  return false;
}

std::string check_position(const buffer* bp, const line* lp, int off, const char* what) {
  if (lp == nullptr) return std::string(what) + " is null";
  // Membership compares addresses alone, so a stray lp is reported before llength would read
  // through it.
  if (!in_buffer(bp, lp)) return std::string(what) + " is not in buffer " + bp->name;
  // An offset equal to the length is valid: it stands after the last character.
  if (off < 0 || off > llength(lp)) {
    return std::string(what) + " offset " + std::to_string(off) + " outside its line of " +
           std::to_string(llength(lp));
  }
  return "";
}

std::string check_ring(const buffer* bp) {
  const line* hp = bp->header;
  if (hp == nullptr) return "no header";
  if (llength(hp) != 0) return "the header holds text";
  const line* lp = hp;
  long count = 0;
  do {
    if (lforw(lp) == nullptr || lback(lforw(lp)) != lp) return "next/prev disagree";
    if (llength(lp) < 0 || llength(lp) > qv::lsize(lp)) return "used outside 0..size";
    lp = lforw(lp);
    // Bounds the walk, so that a broken ring fails the test instead of hanging it.
    if (++count > 100000000) return "the ring does not close through the header";
  } while (lp != hp);
  return "";
}

}  // namespace

::testing::AssertionResult lists_intact() {
  for (buffer* bp = qv::bheadp; bp != nullptr; bp = bp->next) {
    std::string err = check_ring(bp);
    int shown = 0;
    for (window* wp = qv::wheadp; wp != nullptr; wp = wp->next) shown += wp->buf == bp;
    if (err.empty() && shown != bp->window_count) err = "window_count is wrong";
    // While a window shows the buffer, the positions in use are the window's, so the saved ones
    // are checked just for undisplayed buffers.
    if (err.empty() && shown == 0) {
      err = check_position(bp, bp->dot_line, bp->dot_offset, "saved dot");
      if (err.empty() && bp->mark_line != nullptr) {
        err = check_position(bp, bp->mark_line, bp->mark_offset, "saved mark");
      }
    }
    if (!err.empty()) return ::testing::AssertionFailure() << "buffer " << bp->name << ": " << err;
  }
  int index = 0;
  for (window* wp = qv::wheadp; wp != nullptr; wp = wp->next, ++index) {
    std::string err = check_position(wp->buf, wp->dot_line, wp->dot_offset, "dot");
    if (err.empty()) err = check_position(wp->buf, wp->top_line, 0, "top");
    if (err.empty() && wp->mark_line != nullptr) {
      err = check_position(wp->buf, wp->mark_line, wp->mark_offset, "mark");
    }
    if (!err.empty()) return ::testing::AssertionFailure() << "window " << index << ": " << err;
  }
  if (qv::curwp == nullptr || qv::curbp != qv::curwp->buf) {
    return ::testing::AssertionFailure() << "curbp is not curwp's buffer";
  }
  return ::testing::AssertionSuccess();
}

}  // namespace qvtest
