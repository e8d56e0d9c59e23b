// The line primitives against a plain model of the text (a vector of strings),
// over a long deterministic run of random edits with a second window on the
// buffer and a mark in each, checking the text and the list invariants.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/core.h"
#include "support/editor.h"

namespace qv {
namespace {

struct Model {
  // Lines are held without their line ends; text() adds one behind each line, the last included.
  std::vector<std::string> lines;
  size_t l = 0;  // dot line; lines.size() is the end of the buffer
  size_t o = 0;

  // At the end of the buffer there is no line to insert into, so the text becomes a new last line
  // and dot moves onto it.
  void insert(int n, char c) {
    if (l == lines.size()) {
      lines.emplace_back(static_cast<size_t>(n), c);
      o = static_cast<size_t>(n);
    } else {
      lines[l].insert(o, static_cast<size_t>(n), c);
      o += static_cast<size_t>(n);
    }
  }
  void newline() {
    if (l == lines.size()) {
      lines.emplace_back();
    } else {
      // The front part is inserted above, so the old line becomes l + 1 and loses its first o
      // characters. "abcd" split at 2 gives "ab" and "cd".
      lines.insert(lines.begin() + static_cast<long>(l), lines[l].substr(0, o));
      lines[l + 1].erase(0, o);
    }
    ++l;
    o = 0;
  }
  bool erase(int n) {
    while (n > 0) {
      if (l == lines.size()) return false;
      const size_t k = std::min(lines[l].size() - o, static_cast<size_t>(n));
      // Nothing left on this line, so the next unit to delete is its line end. A following line is
      // joined on; a last line disappears if it is empty and otherwise stays, though its line end
      // still counts as deleted.
      if (k == 0) {
        const bool last = l + 1 == lines.size();
        if (last && lines[l].empty()) {
          lines.pop_back();
        } else if (!last) {
          lines[l] += lines[l + 1];
          lines.erase(lines.begin() + static_cast<long>(l) + 1);
        }
        // Without this check a last line that stays would have its line end counted again on each
        // pass, and a count past the end would report success.
        if (--n != 0 && last && l < lines.size()) return false;
        continue;
      }
      lines[l].erase(o, k);
      n -= static_cast<int>(k);
    }
    return true;
  }
  std::string text() const {
    std::string s;
    for (const std::string& x : lines) s += x + "\n";
    return s;
  }
};

TEST(LineModelTest, RandomEditsKeepTextAndListsRight) {
  qvtest::start_editor();
  ASSERT_EQ(splitwind(FALSE, 1), TRUE);
  window* other = curwp == wheadp ? wheadp->next : wheadp;
  // The fixed seed repeats the same edits on each run, so a failing step number can be reached
  // again.
  std::mt19937 rng(12345);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  Model m;
  for (int step = 0; step < 20000; ++step) {
    const int nlines = static_cast<int>(m.lines.size());
    if (pick(4) == 0) {  // move dot somewhere
      m.l = static_cast<size_t>(pick(nlines + 1));
      m.o = m.l == m.lines.size() ? 0 : static_cast<size_t>(pick(static_cast<int>(m.lines[m.l].size()) + 1));
      qvtest::put_dot(static_cast<int>(m.l) + 1, static_cast<int>(m.o));
    }
    // The model does not track these positions. Scattering them makes the edits run with dots and
    // marks before, at and behind the point of change.
    if (pick(8) == 0) {  // and the other window's dot and marks
      other->dot_line = qvtest::line_no(pick(nlines + 1) + 1);
      other->dot_offset = pick(llength(other->dot_line) + 1);
      other->mark_line = qvtest::line_no(pick(nlines + 1) + 1);
      other->mark_offset = pick(llength(other->mark_line) + 1);
      curwp->mark_line = qvtest::line_no(pick(nlines + 1) + 1);
      curwp->mark_offset = pick(llength(curwp->mark_line) + 1);
    }
    const int op = pick(10);
    if (op < 5) {
      // Usually 1 to 3 characters, but one time in five up to 40, enough to outgrow a 16-byte line
      // record in one go.
      const int n = 1 + pick(pick(5) == 0 ? 40 : 3);
      const char c = static_cast<char>('a' + pick(26));
      ASSERT_EQ(linsert(n, c), TRUE);
      m.insert(n, c);
    } else if (op < 7) {
      ASSERT_EQ(lnewline(), TRUE);
      m.newline();
    } else {
      const int n = 1 + pick(pick(4) == 0 ? 60 : 4);
      // Counts may run past the end of the buffer. Both sides must then fail alike and keep what
      // was deleted so far; the random second argument decides about the kill buffer and must not
      // affect the text.
      ASSERT_EQ(ldelete(n, pick(2)), m.erase(n) ? TRUE : FALSE) << step;
    }
    ASSERT_EQ(qvtest::buffer_text(), m.text()) << step;
    ASSERT_EQ(qvtest::dot_line_no(), static_cast<int>(m.l) + 1) << step;
    ASSERT_EQ(static_cast<size_t>(curwp->dot_offset), m.o) << step;
    ASSERT_TRUE(qvtest::lists_intact()) << step;
  }
}

}  // namespace
}  // namespace qv
