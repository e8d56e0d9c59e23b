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
  install_memterm(rows, cols);
  qv::vtinit();
  // A test may start several editors in turn: forget the previous one's lists.
  qv::bheadp = qv::curbp = qv::blistp = nullptr;
  qv::wheadp = qv::curwp = qv::swindow = nullptr;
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
  bp->flags &= static_cast<uint8_t>(~qv::BUF_CHANGED);
  qv::bclear(bp);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    line* lp = qv::lalloc(static_cast<int>(end - start));
    std::memcpy(lp->text, text.data() + start, end - start);
    lp->next = bp->header;
    lp->prev = bp->header->prev;
    bp->header->prev->next = lp;
    bp->header->prev = lp;
    start = end + 1;
  }
  bp->dot_line = bp->header->next;
  bp->dot_offset = 0;
  for (window* wp = qv::wheadp; wp != nullptr; wp = wp->next) {
    if (wp->buf != bp) continue;
    wp->top_line = wp->dot_line = bp->header->next;
    wp->dot_offset = 0;
    wp->mark_line = nullptr;
    wp->mark_offset = 0;
    wp->flags |= qv::REDRAW_HARD;
  }
}

std::string buffer_text(buffer* bp) {
  if (bp == nullptr) bp = qv::curbp;
  std::string s;
  for (line* lp = bp->header->next; lp != bp->header; lp = lp->next) {
    s.append(lp->text, static_cast<size_t>(lp->used));
    s += '\n';
  }
  return s;
}

std::string message() {
  std::string row = screen_row(qv::term.last_row);
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}

namespace {

// True when lp is one of bp's lines or its header.
bool in_buffer(const buffer* bp, const line* lp) {
  const line* p = bp->header;
  do {
    if (p == lp) return true;
    p = p->next;
  } while (p != bp->header);
  return false;
}

std::string check_position(const buffer* bp, const line* lp, int off, const char* what) {
  if (lp == nullptr) return std::string(what) + " is null";
  if (!in_buffer(bp, lp)) return std::string(what) + " is not in buffer " + bp->name;
  if (off < 0 || off > lp->used) {
    return std::string(what) + " offset " + std::to_string(off) + " outside its line of " +
           std::to_string(lp->used);
  }
  return "";
}

std::string check_ring(const buffer* bp) {
  const line* hp = bp->header;
  if (hp == nullptr) return "no header";
  if (hp->used != 0) return "the header holds text";
  const line* lp = hp;
  long count = 0;
  do {
    if (lp->next == nullptr || lp->next->prev != lp) return "next/prev disagree";
    if (lp->used < 0 || lp->used > lp->size) return "used outside 0..size";
    lp = lp->next;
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
