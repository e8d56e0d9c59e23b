/*
 * Builds editor state directly in the globals and reads it back as plain values that tests can
 * compare. A buffer is a ring of lines closed by a header that holds no text, so walks start at
 * header->next and stop on reaching the header again. The position helpers work on the current
 * window's dot and mark, and the screen helpers read the grid in `mem`, so text_buffer has to run
 * first.
 */
#include "support/textbuf.h"

#include <cstring>

#include "display/display.h"
#include "support/memterm.h"

namespace qvtest {

namespace {

qv::line* new_line(const std::string& text) {
  auto* lp = new qv::line{};
  ++qv::line_serial;  // the mode line keeps line counts while this stays the same
  lp->size = static_cast<int>(text.size());
  lp->used = lp->size;
  // The text has no terminator; `used` alone says where it ends.
  lp->text = new char[text.size() + 1];
  std::memcpy(lp->text, text.data(), text.size());
  return lp;
}

}  // namespace

void text_buffer(const std::vector<std::string>& lines, int rows) {
  if (mem.grid.empty()) install_memterm();
  auto* bp = new qv::buffer{};
  qv::line* header = new_line("");
  header->next = header->prev = header;
  for (const std::string& s : lines) {
    qv::line* lp = new_line(s);
    // Linking just before the header appends, which keeps the lines in order. With no lines the
    // header stays linked to itself, and dot and the top line rest on it.
    lp->prev = header->prev;
    lp->next = header;
    header->prev->next = lp;
    header->prev = lp;
  }
  bp->header = header;
  bp->dot_line = header->next;
  bp->window_count = 1;
  qv::strncpy(bp->name, "main", qv::BUF_NAME_LEN - 1);
  auto* wp = new qv::window{};
  wp->buf = bp;
  wp->top_line = wp->dot_line = header->next;
  wp->rows = rows;
  qv::bheadp = qv::curbp = bp;
  qv::wheadp = qv::curwp = wp;
}

qv::line* line_no(int n) {
  // Stops at the header when n is too large: with 3 lines, both 4 and 9 give the header. Zero or
  // less gives the first line.
  qv::line* lp = qv::curbp->header->next;
  while (--n > 0 && lp != qv::curbp->header) lp = lp->next;
  return lp;
}

void put_dot(int n, int off) {
  qv::curwp->dot_line = line_no(n);
  qv::curwp->dot_offset = off;
}

int dot_line_no() {
  int n = 1;
  for (qv::line* lp = qv::curbp->header->next; lp != qv::curwp->dot_line; lp = lp->next) {
    // Reached only when dot is not in the ring. Dot on the header ends the loop first and yields
    // the line count + 1.
    if (lp == qv::curbp->header) return -1;
    ++n;
  }
  return n;
}

void put_mark(int n, int off) {
  qv::curwp->mark_line = line_no(n);
  qv::curwp->mark_offset = off;
}

std::string lines_text() {
  std::string s;
  for (qv::line* lp = qv::curbp->header->next; lp != qv::curbp->header; lp = lp->next) {
    if (lp != qv::curbp->header->next) s += '\n';
    s.append(lp->text, lp->used);
  }
  return s;
}

std::string kill_text() {
  std::string s;
  // Every chunk but the last is full; kused counts the bytes in the last one.
  for (qv::kill_chunk* kp = qv::kbufh; kp != nullptr; kp = kp->next)
    s.append(kp->text, kp->next == nullptr ? qv::kused : qv::KILL_CHUNK_SIZE);
  return s;
}

std::string integrity() {
  for (qv::buffer* bp = qv::bheadp; bp != nullptr; bp = bp->next) {
    qv::line* h = bp->header;
    qv::line* lp = h;
    do {
      // This check comes before the window checks because their search ends only if the ring leads
      // back to the header.
      if (lp->next->prev != lp) return std::string("ring broken in ") + bp->name;
      if (lp->used < 0 || lp->used > lp->size) return "used outside size";
      lp = lp->next;
    } while (lp != h);
  }
  for (qv::window* wp = qv::wheadp; wp != nullptr; wp = wp->next) {
    auto in_buffer = [wp](const qv::line* target) {
      qv::line* lp = wp->buf->header;
      do {
        if (lp == target) return true;
        lp = lp->next;
      } while (lp != wp->buf->header);
      return false;
    };
    if (!in_buffer(wp->dot_line)) return "dot outside its buffer";
    // An offset equal to `used` is valid: it is the end of the line.
    if (wp->dot_offset < 0 || wp->dot_offset > wp->dot_line->used) return "dot beyond its line";
    if (!in_buffer(wp->top_line)) return "top line outside its buffer";
    if (wp->mark_line != nullptr) {
      if (!in_buffer(wp->mark_line)) return "mark outside its buffer";
      if (wp->mark_offset < 0 || wp->mark_offset > wp->mark_line->used) return "mark beyond its line";
    }
  }
  return "";
}

std::string message_line() {
  std::string s = screen_row(mem.rows - 1);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

namespace {
std::string prompt_seen;
int read_after_prompt() {
  // Keeps the first message that is not blank, so later reads in the same command do not replace
  // it.
  if (prompt_seen.empty()) prompt_seen = message_line();
  return 0x07;
}
}  // namespace

std::string prompt_of(qv::command_function cmd, int* status) {
  prompt_seen.clear();
  int (*saved)() = qv::term.read_char;
  // While the command runs, its read_char calls bypass the queue in `mem`, so keys typed earlier
  // do not answer the prompt.
  qv::term.read_char = read_after_prompt;
  int s = cmd(qv::FALSE, 1);
  qv::term.read_char = saved;
  if (status != nullptr) *status = s;
  return prompt_seen;
}

}  // namespace qvtest
