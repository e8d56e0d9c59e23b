// SWRAP mode on the real editor: a long line shows on several rows broken at
// blanks, the cursor follows dot through them, line and row motions, paging
// and scrolling keep every row whole, and typing rewrites only what changed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/harness.h"

namespace {

constexpr int WIDTH = 80;
constexpr int TEXT_ROWS = 22;  // a 24-row screen: 22 text rows, mode line, message line

struct Fixture {
  e2e::TempDir d;
  e2e::Options options() const {
    e2e::Options o = e2e::home_in(d.path);
    o.term = "xterm-256color";
    return o;
  }
};

// Words of three to nine letters, blank-separated, `size` characters long.
std::string words(size_t size, unsigned seed) {
  static const char* const pool[] = {"alpha", "be", "gamma", "delta", "epsilon", "zeta",
                                     "eta", "thetas", "iota", "kappa", "lambda", "mu"};
  std::string t;
  for (unsigned i = seed; t.size() < size; ++i) {
    if (!t.empty()) t += ' ';
    t += pool[(i * 7 + i / 3) % 12];
  }
  t.resize(size);
  if (t.back() == ' ') t.back() = 'x';
  return t;
}

// How the rows of `text` must look `width` columns wide, worked out from the
// rule (each row as long as fits, broken after its last blank), not from the
// editor's code: a row takes words while they fit; the blank after a word
// stays on its row.
std::vector<std::string> wrapped(const std::string& text, size_t width) {
  std::vector<std::string> rows;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = start + width;
    if (end >= text.size()) {
      rows.push_back(text.substr(start));
      // A last row filled to the edge leaves an empty row for the cursor.
      if (text.size() - start == width) rows.push_back("");
      break;
    }
    size_t blank = text.rfind(' ', end - 1);
    if (blank == std::string::npos || blank < start) blank = end - 1;  // no blank: at the edge
    rows.push_back(text.substr(start, blank + 1 - start));
    start = blank + 1;
  }
  if (rows.empty()) rows.push_back("");
  return rows;
}

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Rows [from, to) of the screen equal want[first ...] (trailing blanks cut).
std::string rows_are(const e2e::Session& s, int from, int to, const std::vector<std::string>& want,
                     size_t first) {
  for (int r = from; r < to; ++r) {
    const size_t k = first + static_cast<size_t>(r - from);
    const std::string w = k < want.size() ? trimmed(want[k]) : "";
    if (s.row(r) != w) return "row " + std::to_string(r) + ": [" + s.row(r) + "] not [" + w + "]\n" + s.dump();
  }
  return "";
}

// The index of the wanted row shown on screen row 0, or -1.
long top_index(const e2e::Session& s, const std::vector<std::string>& want) {
  for (size_t k = 0; k < want.size(); ++k)
    if (rows_are(s, 0, TEXT_ROWS, want, k).empty()) return static_cast<long>(k);
  return -1;
}

TEST(SoftWrapE2E, AThousandCharacterLineShowsOnThirteenRowsBrokenAtBlanks) {
  Fixture f;
  const std::string text = words(1000, 0);
  const std::vector<std::string> want = wrapped(text, WIDTH);
  ASSERT_EQ(want.size(), 13u) << "the fixture's words give 13 rows";
  e2e::write_file(f.d.at("t.txt"), text + "\nshort\n");
  e2e::Session s(f.options());
  s.start({"t.txt"});
  ASSERT_TRUE(s.wait_text("alpha"));
  // Without the mode: one row, cut with "$".
  EXPECT_EQ(s.row(0).back(), '$');
  s.press("^XM swrap RET");
  ASSERT_TRUE(s.wait_row(13, "short")) << s.dump();
  EXPECT_EQ(rows_are(s, 0, 13, want, 0), "");
  for (int r = 0; r < 12; ++r) {
    EXPECT_EQ(s.row_raw(r).find('$'), std::string::npos) << r;
    // Each row ends after a blank, and the next word with the blank after it
    // would not have fitted.
    const std::string row = s.row_raw(r).substr(0, want[r].size());
    EXPECT_EQ(row.back(), ' ') << r;
    const size_t next_word = want[r + 1].find(' ');
    EXPECT_GT(want[r].size() + (next_word == std::string::npos ? want[r + 1].size() : next_word),
              static_cast<size_t>(WIDTH) - 1) << r;
  }
  EXPECT_NE(s.row(TEXT_ROWS).find("Swrap"), std::string::npos) << s.row(TEXT_ROWS);
  // Deleting the mode brings back the cut line.
  s.press("^X^M swrap RET");
  ASSERT_TRUE(s.wait_row(1, "short")) << s.dump();
  EXPECT_EQ(s.row(0).back(), '$');
}

TEST(SoftWrapE2E, DotMovesThroughTheRowsAsTheyShow) {
  Fixture f;
  const std::string text = words(1000, 0);
  const std::vector<std::string> want = wrapped(text, WIDTH);
  e2e::write_file(f.d.at("t.txt"), text + "\nshort\n");
  e2e::Session s(f.options());
  s.start({"t.txt"});
  ASSERT_TRUE(s.wait_text("alpha"));
  s.press("^XM swrap RET");
  ASSERT_TRUE(s.wait_row(13, "short"));
  // The line's end is on the last row, after its text.
  s.press("^E");
  ASSERT_TRUE(s.wait_cursor(12, static_cast<int>(want[12].size()))) << s.dump();
  s.press("^A");
  ASSERT_TRUE(s.wait_cursor(0, 0));
  // Stepping over the end of the first row lands on the second row's start.
  std::string keys;
  for (size_t i = 0; i < want[0].size(); ++i) keys += "^F ";
  s.press(keys);
  ASSERT_TRUE(s.wait_cursor(1, 0)) << s.dump();
  s.press("^B");
  ASSERT_TRUE(s.wait_cursor(0, static_cast<int>(want[0].size()) - 1));
  // next-row keeps the column in the row; past a shorter row, its end.
  s.press("^A ^F ^F ^F ^X^J ^X^J");
  ASSERT_TRUE(s.wait_cursor(2, 3)) << s.dump();
  s.press("^X^K");
  ASSERT_TRUE(s.wait_cursor(1, 3));
  // ^N moves by the file's lines with the goal counted in the line: the
  // short line is shorter than column 3 of row 1 is far into the line.
  s.press("^N");
  ASSERT_TRUE(s.wait_cursor(13, 5)) << s.dump();
  s.press("^P");
  ASSERT_TRUE(s.wait_cursor(1, 3)) << s.dump();
  // $curcol stays the column in the line.
  s.press("^X= ");
  ASSERT_TRUE(s.wait_text("Col " + std::to_string(want[0].size() + 3) + "/1000")) << s.dump();
  // previous-row from the first row of the second line goes to the last row of the first.
  s.press("^N ^A ^X^K");
  ASSERT_TRUE(s.wait_cursor(12, 0)) << s.dump();
}

// A file of long lines paged and scrolled: the screen always shows whole rows
// of the wrapped text, in order.
TEST(SoftWrapE2E, PagingAndScrollingKeepEveryRowWhole) {
  Fixture f;
  std::string file;
  std::vector<std::string> want;
  for (unsigned i = 0; i < 30; ++i) {
    const std::string line = words(300 + 97 * (i % 5), i);
    file += line + "\n";
    for (const std::string& r : wrapped(line, WIDTH)) want.push_back(r);
  }
  want.push_back("");  // the buffer's end
  e2e::write_file(f.d.at("t.txt"), file);
  e2e::Session s(f.options());
  s.start({"t.txt"});
  ASSERT_TRUE(s.wait_text("alpha"));
  s.press("^XM swrap RET");
  ASSERT_TRUE(s.wait_for([&] { return top_index(s, want) == 0; })) << s.dump();
  EXPECT_NE(s.row(TEXT_ROWS).find(" Top "), std::string::npos);
  long top = 0;
  // ^V pages forward by rows (keeping some rows), dot on the top row.
  for (int page = 0; page < 3; ++page) {
    s.press("^V");
    ASSERT_TRUE(s.wait_for([&] { long t = top_index(s, want); return t > top; })) << s.dump();
    s.settle();
    const long now = top_index(s, want);
    ASSERT_GT(now, top) << s.dump();
    EXPECT_LT(now - top, TEXT_ROWS) << "a page keeps some rows";
    EXPECT_TRUE(s.wait_cursor(0, 0));
    top = now;
  }
  const std::string mode = s.row(TEXT_ROWS);
  EXPECT_NE(mode.find('%'), std::string::npos) << mode;
  // M-V pages back to the same rows.
  const long before = top;
  s.press("M-V");
  ASSERT_TRUE(s.wait_for([&] { long t = top_index(s, want); return t >= 0 && t < before; })) << s.dump();
  top = top_index(s, want);
  // The window scrolls by rows: ^X^N moves it down three.
  s.press("^U 3 ^X^N");
  ASSERT_TRUE(s.wait_for([&] { return top_index(s, want) == top + 3; })) << s.dump();
  top += 3;
  // next-row off the bottom scrolls by one row, through the terminal's own scrolling.
  s.press("^X^K");  // dot somewhere in the window
  s.settle();
  // Row by row to the window's last row (each key seen before the next).
  for (int i = 0; i < TEXT_ROWS && s.cursor().first < TEXT_ROWS - 1; ++i) {
    const int row = s.cursor().first;
    s.press("^X^J");
    ASSERT_TRUE(s.wait_cursor(row + 1, 0)) << s.dump();
  }
  s.settle();
  const long t = top_index(s, want);
  ASSERT_EQ(t, top) << s.dump();
  const size_t mark = s.mark();
  s.press("^X^J");
  ASSERT_TRUE(s.wait_for([&] { return top_index(s, want) == t + 1; }))
      << t << " " << top_index(s, want) << " " << s.cursor().first << "\n" << s.dump();
  s.settle();
  EXPECT_TRUE(s.wait_cursor(TEXT_ROWS - 1, 0)) << s.dump();
  // One row scrolled: far less than a window of rows rewritten.
  EXPECT_LT(s.since(mark).size(), 400u) << s.since(mark).size();
  // ... by the terminal: a scrolling region over the window's rows.
  EXPECT_NE(s.since(mark).find("\x1b[1;22r"), std::string::npos);
  // To the end, shown on the middle row, and back to the start.
  s.press("M->");
  const long end_top = static_cast<long>(want.size()) - 1 - TEXT_ROWS / 2;
  ASSERT_TRUE(s.wait_for([&] { return top_index(s, want) == end_top; }))
      << s.dump();
  EXPECT_NE(s.row(TEXT_ROWS).find(" Bot "), std::string::npos);
  s.press("M-<");
  ASSERT_TRUE(s.wait_for([&] { return top_index(s, want) == 0; })) << s.dump();
}

TEST(SoftWrapE2E, TypingInAWrappedLineRewritesOnlyTheRowsThatChange) {
  Fixture f;
  const std::string text = words(1000, 0);
  const std::vector<std::string> want = wrapped(text, WIDTH);
  e2e::write_file(f.d.at("t.txt"), text + "\nshort\n");
  e2e::Session s(f.options());
  s.start({"t.txt"});
  ASSERT_TRUE(s.wait_text("alpha"));
  s.press("^XM swrap RET");
  ASSERT_TRUE(s.wait_row(13, "short"));
  // A row with room to spare: a letter typed in it leaves the other rows.
  int roomy = -1;
  for (int r = 1; r < 12 && roomy < 0; ++r)
    if (want[r].size() < WIDTH - 2) roomy = r;
  ASSERT_GE(roomy, 0);
  s.press("^X^J");
  for (int r = 1; r < roomy; ++r) s.press("^X^J");
  s.press("^F ^F");
  ASSERT_TRUE(s.wait_cursor(roomy, 2));
  s.settle();
  const std::vector<std::string> before = s.screen();
  const size_t mark = s.mark();
  s.type("Q");
  ASSERT_TRUE(s.wait_cursor(roomy, 3));
  s.settle();
  const std::vector<std::string> after = s.screen();
  for (int r = 0; r < TEXT_ROWS; ++r)
    if (r != roomy) {
      EXPECT_EQ(before[r], after[r]) << r;
    }
  EXPECT_EQ(after[roomy], trimmed(want[roomy].substr(0, 2) + "Q" + want[roomy].substr(2)));
  // The row's changed part and the mode line's "*", nothing more.
  EXPECT_LT(s.since(mark).size(), 160u) << s.since(mark).size();
  // At the line's end only its last row changes.
  s.press("^E");
  ASSERT_TRUE(s.wait_cursor(12, static_cast<int>(want[12].size())));
  s.settle();
  const size_t end_mark = s.mark();
  s.type("W");
  ASSERT_TRUE(s.wait_row(12, trimmed(want[12]) + "W")) << s.dump();
  s.settle();
  const std::vector<std::string> last = s.screen();
  for (int r = 0; r < TEXT_ROWS; ++r)
    if (r != 12) {
      EXPECT_EQ(after[r], last[r]) << r;
    }
  EXPECT_LT(s.since(end_mark).size(), 40u) << s.since(end_mark).size();
}

TEST(SoftWrapE2E, WithLineNumbersTheRowsFollowTheGutter) {
  Fixture f;
  const std::string text = words(300, 3);
  const std::vector<std::string> want = wrapped(text, WIDTH - 2);  // a gutter of two columns
  e2e::write_file(f.d.at("t.txt"), text + "\nshort\n");
  e2e::Session s(f.options());
  s.start({"t.txt"});
  ASSERT_TRUE(s.wait_text("short"));
  s.press("^XM swrap RET ^XM lnum RET");
  const int n = static_cast<int>(want.size());
  ASSERT_TRUE(s.wait_row(n, "2 short")) << s.dump();
  // The number on the line's first row, a blank gutter on the rows after it.
  EXPECT_EQ(s.row(0), "1 " + trimmed(want[0]));
  for (int r = 1; r < n; ++r) EXPECT_EQ(s.row(r), "  " + trimmed(want[static_cast<size_t>(r)])) << r;
  s.press("^E");
  ASSERT_TRUE(s.wait_cursor(n - 1, 2 + static_cast<int>(want.back().size()))) << s.dump();
}

TEST(SoftWrapE2E, ALineThatGainsARowScrollsTheRowsBelowDown) {
  Fixture f;
  const std::string text = words(1000, 0);
  const std::vector<std::string> want = wrapped(text, WIDTH);
  std::string below;
  std::vector<std::string> lines;
  for (unsigned i = 0; i < 8; ++i) lines.push_back(std::to_string(i) + " " + words(60, i * 5 + 1));
  for (const std::string& l : lines) below += l + "\n";
  e2e::write_file(f.d.at("t.txt"), text + "\n" + below);
  e2e::Session s(f.options());
  s.start({"t.txt"});
  ASSERT_TRUE(s.wait_text("alpha"));
  s.press("^XM swrap RET ^E");
  ASSERT_TRUE(s.wait_cursor(12, static_cast<int>(want[12].size())));
  // Fill the last row to the edge: the cursor goes to a new row of its own.
  s.type(std::string(WIDTH - want[12].size() - 1, 'q'));
  ASSERT_TRUE(s.wait_cursor(12, WIDTH - 1)) << s.dump();
  s.settle();
  const size_t mark = s.mark();
  s.type("q");
  ASSERT_TRUE(s.wait_cursor(13, 0)) << s.dump();
  ASSERT_TRUE(s.wait_row(21, lines[7])) << s.dump();
  s.settle();
  EXPECT_EQ(s.row(14), lines[0]);
  // The rows below moved down through the terminal's scrolling.
  EXPECT_NE(s.since(mark).find("\x1b[14;22r"), std::string::npos) << s.since(mark);
  EXPECT_LT(s.since(mark).size(), 80u) << s.since(mark);
  // Deleting it again: the row goes, and the rows below move back up.
  const size_t back = s.mark();
  s.press("^H");
  ASSERT_TRUE(s.wait_row(13, lines[0])) << s.dump();
  ASSERT_TRUE(s.wait_row(20, lines[7])) << s.dump();
  s.settle();
  EXPECT_EQ(s.row(21), "");
  EXPECT_NE(s.since(back).find("\x1b[14;22r"), std::string::npos) << s.since(back);
  EXPECT_LT(s.since(back).size(), 80u) << s.since(back);
}

}  // namespace
