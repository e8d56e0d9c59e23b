#include "support/textbuf.h"

#include <cstring>

namespace qvtest {

namespace {

qv::line* new_line(const std::string& text) {
  auto* lp = new qv::line{};
  lp->size = static_cast<int>(text.size());
  lp->used = lp->size;
  lp->text = new char[text.size() + 1];
  std::memcpy(lp->text, text.data(), text.size());
  return lp;
}

}  // namespace

void text_buffer(const std::vector<std::string>& lines, int rows) {
  auto* bp = new qv::buffer{};
  qv::line* header = new_line("");
  header->next = header->prev = header;
  for (const std::string& s : lines) {
    qv::line* lp = new_line(s);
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
    if (lp == qv::curbp->header) return -1;
    ++n;
  }
  return n;
}

}  // namespace qvtest
