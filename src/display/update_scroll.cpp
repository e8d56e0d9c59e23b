// Scroll detection: a band of rows that only moved is shifted by the terminal
// instead of being rewritten.
#include "display/display.h"

#include <cstring>

namespace qv {

int texttest(int vrow, int prow) {
  return cells_equal(vscreen[vrow], pscreen[prow], 0, term.cols);
}

int endofline(const char* text, int width) {
  for (int i = width - 1; i >= 0; --i)
    if (text[i] != ' ') return i + 1;
  return 0;
}

void scrscroll(int from, int to, int count) {
  ttrow = -1;
  ttcol = -1;
  term.scroll(from, to, count);
}

namespace {

// Length of the run of rows where vscreen[v + j] equals pscreen[p + j].
int run_length(int v, int p) {
  int j = 0;
  while (v + j < term.last_row && p + j < term.last_row && texttest(v + j, p + j)) ++j;
  return j;
}

void blank_row(int row) {
  blank_cells(pscreen[row], 0, term.cols);
  vscreen[row]->flags |= ROW_CHANGED;
  // The terminal brings the row in blank and in normal video.
  vscreen[row]->flags &= ~ROW_REVERSE;
}

// Row `to` now shows what row `from` showed, in the same video.
void carry_reverse(int from, int to) {
  int32_t rev = vscreen[from]->flags & ROW_REVERSE;
  if ((vscreen[to]->flags & ROW_REVERSE) != rev) vscreen[to]->flags |= ROW_CHANGED;
  vscreen[to]->flags = (vscreen[to]->flags & ~ROW_REVERSE) | rev;
}

// Some window shows its lines on several rows (SWRAP).
bool wrapped_on_screen() {
  for (const window* wp = wheadp; wp != nullptr; wp = wp->next)
    if (window_wraps(wp)) return true;
  return false;
}

}  // namespace

int scrolls(int inserts) {
  if (term.scroll == nullptr) return FALSE;
  const int rows = term.last_row;
  int first = 0;
  while (first < rows && texttest(first, first)) ++first;
  if (first == rows) return FALSE;

  int target = first + 1;
  if (inserts) {
    int end = endofline(vscreen[first]->text, term.cols);
    // A line split after its visible text leaves the old row in place.
    bool split = end != 0 && cells_equal(pscreen[first], vscreen[first], 0, end);
    target = split ? first + 1 : first;
  }

  int longest = 0;
  int match = -1;
  auto search = [&] {
    for (int i = target + 1; i < rows - longest; ++i) {
      int len = inserts ? run_length(i, target) : run_length(target, i);
      if (len > longest) {
        longest = len;
        match = i;
      }
    }
  };
  search();
  // A wrapped line that changed on its last row and gained a row: the band
  // that moved down starts one row lower.
  if (inserts && (match <= 0 || longest < 3) && target == first && first + 1 < rows && wrapped_on_screen()) {
    ++target;
    longest = 0;
    match = -1;
    search();
  }
  if (!inserts && match > 0 && texttest(first, match - 1)) {
    --target;
    --match;
    ++longest;
  }
  if (match <= 0 || longest < 3) return FALSE;

  const int from = inserts ? target : match;
  const int to = inserts ? match : target;
  const int dist = from > to ? from - to : to - from;
  if (dist > 2 * longest) return FALSE;

  scrscroll(from, to, longest);

  for (int i = 0; i < longest; ++i)
    copy_cells(pscreen[to + i], vscreen[to + i], 0, term.cols);
  // The moved rows carry their video state with them; walk so that no source
  // row is overwritten before it is read.
  for (int k = 0; k < longest; ++k) {
    int i = from > to ? k : longest - 1 - k;
    carry_reverse(from + i, to + i);
  }
  if (inserts) {
    for (int row = target; row < match; ++row) blank_row(row);
  } else {
    for (int row = target + longest; row < match + longest; ++row) blank_row(row);
  }
  return TRUE;
}

}  // namespace qv
