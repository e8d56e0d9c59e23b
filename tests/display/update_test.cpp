// update: which rows are rebuilt and written, reframing, extended lines.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "screen_fixture.h"
#include "support/utf8.h"

using namespace qvtest;

namespace {

// Rows whose virtual row was rebuilt (ROW_CHANGED) by the window pass of the
// next update, seen by clearing the flags first and looking after reframing
// and drawing but before writing: we mark rows with a sentinel instead.
std::vector<int> rebuilt_rows(unsigned flags) {
  for (int r = 0; r < qv::term.last_row; ++r) qv::vscreen[r]->text[0] = '#';
  qv::curwp->flags = static_cast<uint8_t>(flags);
  qv::update(qv::FALSE);
  std::vector<int> rows;
  for (int r = 0; r < qv::term.last_row; ++r)
    if (qv::vscreen[r]->text[0] != '#') rows.push_back(r);
  return rows;
}

}  // namespace

TEST(Update, FirstUpdateClearsAndWritesEveryRow) {
  open_screen();
  text_buffer({"alpha", "beta"}, 22);
  qv::curwp->flags = qv::REDRAW_HARD | qv::REDRAW_MODE;
  qv::update(qv::FALSE);
  EXPECT_EQ(trace.substr(0, 9), "<m0,0><E>");
  EXPECT_FALSE(qv::sgarbf);
  EXPECT_EQ(screen_row(0), padded("alpha"));
  EXPECT_EQ(screen_row(1), padded("beta"));
  EXPECT_EQ(screen_row(2), padded(""));
  EXPECT_EQ(screen_row(22).substr(0, 28), "-- Quarvel 4.0.15: main () -");
  EXPECT_EQ(mem.attr[22], std::string(80, 'R'));
  EXPECT_EQ(mem.row, 0);
  EXPECT_EQ(mem.col, 0);
  expect_terminal_matches_image();
}

TEST(Update, EditRebuildsOnlyTheDotRowHardRebuildsTheWindow) {
  screen_with(numbered(30));
  put_dot(5, 0);
  std::vector<int> edit = rebuilt_rows(qv::REDRAW_EDIT);
  EXPECT_EQ(edit, std::vector<int>{4});
  std::vector<int> hard = rebuilt_rows(qv::REDRAW_HARD);
  EXPECT_EQ(hard.size(), 22u);  // the text rows; the mode line only with REDRAW_MODE
  std::vector<int> move = rebuilt_rows(qv::REDRAW_MOVE);
  EXPECT_TRUE(move.empty());
  std::vector<int> edit_mode = rebuilt_rows(qv::REDRAW_EDIT | qv::REDRAW_MODE);
  EXPECT_EQ(edit_mode, (std::vector<int>{4, 22}));
}

TEST(Update, TypingAtEndOfLineSendsOneCharacter) {
  screen_with({"hello", "world"});
  put_dot(1, 5);
  qv::curwp->flags = qv::REDRAW_MOVE;
  qv::update(qv::FALSE);
  trace.clear();
  set_line_text(line_no(1), "hellox");
  qv::curwp->dot_offset = 6;
  qv::curwp->flags = qv::REDRAW_EDIT;
  qv::update(qv::FALSE);
  EXPECT_EQ(trace, "<r0>x<r0>");
  EXPECT_EQ(mem.row, 0);
  EXPECT_EQ(mem.col, 6);
  expect_terminal_matches_image();
}

TEST(Update, NothingFlaggedSendsOnlyTheFlush) {
  screen_with(numbered(5));
  qv::update(qv::FALSE);
  EXPECT_EQ(trace, "");
}

TEST(Update, KeyboardMacroPlaybackDrawsNothingUnlessForced) {
  screen_with({"abc"});
  set_line_text(line_no(1), "abcd");
  qv::curwp->flags = qv::REDRAW_EDIT;
  qv::kbdmode = qv::KBD_PLAY;
  EXPECT_EQ(qv::update(qv::FALSE), qv::STATUS_TRUE);
  EXPECT_EQ(trace, "");
  EXPECT_EQ(qv::curwp->flags, qv::REDRAW_EDIT);
  qv::update(qv::TRUE);
  qv::kbdmode = qv::KBD_STOP;
  EXPECT_EQ(screen_row(0), padded("abcd"));
}

TEST(Update, GarbageRedrawClearsMessageLine) {
  screen_with({"abc"});
  qv::mlwrite("hello");
  EXPECT_TRUE(qv::mpresf);
  qv::sgarbf = qv::TRUE;
  qv::update(qv::FALSE);
  EXPECT_FALSE(qv::mpresf);
  EXPECT_EQ(screen_row(23), padded(""));
  EXPECT_EQ(screen_row(0), padded("abc"));
  EXPECT_EQ(screen_row(22).substr(0, 2), "--");
}

// Reframing when dot leaves the window, with and without hardware scrolling.
struct ReframeCase {
  const char* name;
  bool can_scroll;
  int jump;        // scrollcount
  int top_before;  // line number at the top
  int dot;         // line number of dot after the motion
  int top_after;   // expected line number at the top
};

class Reframe : public ::testing::TestWithParam<ReframeCase> {};

TEST_P(Reframe, TopLine) {
  const ReframeCase& c = GetParam();
  screen_with(numbered(100), 24, 80, c.can_scroll);
  qv::scrollcount = c.jump;
  qv::curwp->top_line = line_no(c.top_before);
  put_dot(c.top_before, 0);
  qv::curwp->flags = qv::REDRAW_HARD;
  qv::update(qv::FALSE);
  put_dot(c.dot, 0);
  qv::curwp->flags = qv::REDRAW_MOVE;
  qv::update(qv::FALSE);
  EXPECT_EQ(qv::curwp->top_line, line_no(c.top_after));
  EXPECT_EQ(screen_row(0), padded("line " + std::to_string(c.top_after)));
  expect_terminal_matches_image();
  qv::scrollcount = 1;
}

INSTANTIATE_TEST_SUITE_P(
    DotLeaves, Reframe,
    ::testing::Values(
        ReframeCase{"below_by_one_scrolls", true, 1, 1, 23, 2},
        ReframeCase{"above_by_one_scrolls", true, 1, 10, 9, 9},
        ReframeCase{"below_by_one_no_scroll_centres", false, 1, 1, 23, 12},
        ReframeCase{"above_by_one_no_scroll_centres", false, 1, 30, 29, 18},
        ReframeCase{"far_below_centres", true, 1, 1, 60, 49},
        ReframeCase{"jump_5_below", true, 5, 1, 23, 6},
        ReframeCase{"jump_5_above", true, 5, 30, 29, 25},
        ReframeCase{"jump_0_centres", true, 0, 1, 23, 12}),
    [](const ::testing::TestParamInfo<ReframeCase>& i) { return std::string(i.param.name); });

TEST(Update, ScrollingByOneLineUsesTheTerminalScroll) {
  screen_with(numbered(100));
  put_dot(22, 0);
  qv::curwp->flags = qv::REDRAW_MOVE;
  qv::update(qv::FALSE);
  trace.clear();
  put_dot(23, 0);
  qv::curwp->flags = qv::REDRAW_MOVE;
  qv::update(qv::FALSE);
  EXPECT_NE(trace.find("<s1,0,21>"), std::string::npos) << trace;
  EXPECT_EQ(screen_row(21), padded("line 23"));
  EXPECT_LT(mem.chars_out, 40);  // the new bottom row, not 22 rows
  expect_terminal_matches_image();
}

TEST(Update, EndOfBufferJustBelowStopsTheWalk) {
  // 60 lines, the window shows lines 39..60 with the buffer's end just below.
  // Dot jumps nine lines above the window: the walk meets the end first, so
  // dot lands on the last row instead of being centred.
  screen_with(numbered(60));
  qv::curwp->top_line = line_no(39);
  put_dot(45, 0);
  qv::curwp->flags = qv::REDRAW_HARD;
  qv::update(qv::FALSE);
  put_dot(30, 0);
  qv::curwp->flags = qv::REDRAW_MOVE;
  qv::update(qv::FALSE);
  EXPECT_EQ(qv::curwp->top_line, line_no(9));
  EXPECT_EQ(qv::currow, 21);
  expect_terminal_matches_image();
}

TEST(Update, ForceRowPlacesDot) {
  screen_with(numbered(100));
  struct {
    int force, row;
  } cases[] = {{3, 2}, {-2, 20}, {0, 11}};
  for (auto c : cases) {
    put_dot(50, 0);
    qv::curwp->force_row = c.force;
    qv::curwp->flags = qv::REDRAW_FORCE;
    qv::update(qv::FALSE);
    EXPECT_EQ(qv::currow, c.row) << c.force;
    EXPECT_EQ(qv::curwp->force_row, 0);
  }
}

TEST(Update, ExtendedCursorLine) {
  // 80 columns: dot at display column 78 is not extended, at 79 it is.
  std::string text(200, 'x');
  for (int i = 0; i < 200; ++i) text[i] = static_cast<char>('a' + i % 26);
  screen_with({text, "short"});
  put_dot(1, 78);
  qv::curwp->flags = qv::REDRAW_MOVE;
  qv::update(qv::FALSE);
  EXPECT_EQ(qv::lbound, 0);
  EXPECT_EQ(screen_row(0), text.substr(0, 79) + "$");
  EXPECT_EQ(mem.col, 78);

  put_dot(1, 79);
  qv::curwp->flags = qv::REDRAW_MOVE;
  qv::update(qv::FALSE);
  EXPECT_EQ(qv::lbound, 73);  // r = (79 - 80) % 64 + 8 = 7
  EXPECT_EQ(mem.col, 6);
  EXPECT_EQ(screen_row(0), "$" + text.substr(74, 78) + "$");

  put_dot(1, 144);  // columns 80..143 show at 7..70; 144 at 7 again
  qv::curwp->flags = qv::REDRAW_MOVE;
  qv::update(qv::FALSE);
  EXPECT_EQ(mem.col, 7);
  EXPECT_EQ(qv::lbound, 137);

  put_dot(2, 0);  // leaving the line takes the shift back
  qv::curwp->flags = qv::REDRAW_MOVE;
  qv::update(qv::FALSE);
  EXPECT_EQ(screen_row(0), text.substr(0, 79) + "$");
  EXPECT_EQ(qv::vscreen[0]->flags & qv::ROW_EXTENDED, 0);
  expect_terminal_matches_image();
}

TEST(Update, ExtendedLineKeepsTheLinesTabStops) {
  // A tab at line column 84 runs to 88 whatever the shift.
  std::string text = std::string(84, 'a') + "\tZ";
  screen_with({text});
  put_dot(1, static_cast<int>(text.size()));
  qv::curwp->flags = qv::REDRAW_MOVE;
  qv::update(qv::FALSE);
  // curcol 89: r = 9 % 64 + 8 = 17, lbound = 73; "Z" at line column 88.
  EXPECT_EQ(qv::lbound, 73);
  EXPECT_EQ(screen_row(0).substr(0, 17), "$aaaaaaaaaa    Z ");
}

// A row drawn as the whole line through vtputtext would draw it: from
// column -shift, every character counted, "$" where the row is full and, for a
// shifted row, in column 0.
std::string reference_row(int row, const std::string& text, int shift) {
  const std::string saved(qv::vscreen[row]->text, qv::term.cols);
  std::vector<std::array<char, qv::GLYPH_LEN>> glyphs(qv::term.cols);
  for (int c = 0; c < qv::term.cols; ++c) std::memcpy(glyphs[c].data(), qv::vscreen[row]->glyph[c], qv::GLYPH_LEN);
  qv::taboff = shift;
  qv::vtmove(row, -shift);
  qv::vtputtext(text.data(), static_cast<int>(text.size()));
  qv::vteeol();
  qv::taboff = 0;
  if (shift > 0) {
    qv::vtmove(row, 0);
    qv::vtputc('$');
  }
  std::string out;
  for (int c = 0; c < qv::term.cols; ++c) {
    out += qv::vscreen[row]->text[c];
    if (qv::vscreen[row]->text[c] == qv::CELL_GLYPH) out += qv::vscreen[row]->glyph[c];
  }
  std::memcpy(qv::vscreen[row]->text, saved.data(), saved.size());
  for (int c = 0; c < qv::term.cols; ++c) std::memcpy(qv::vscreen[row]->glyph[c], glyphs[c].data(), qv::GLYPH_LEN);
  return out;
}

std::string image_row(int row) {
  std::string out;
  for (int c = 0; c < qv::term.cols; ++c) {
    out += qv::vscreen[row]->text[c];
    if (qv::vscreen[row]->text[c] == qv::CELL_GLYPH) out += qv::vscreen[row]->glyph[c];
  }
  return out;
}

// A long line is drawn only as far as the row shows it, and a shifted one from
// the first character that reaches into the shown part: the rows are what
// drawing the whole line gives, with dot on every character of lines where a
// tab, a control character, a "<hh>" byte or a wide character stands across
// the left edge or the right one.
TEST(Update, LongAndShiftedRowsAreWhatDrawingTheWholeLineGives) {
  ASSERT_TRUE(qvtest::utf8_on());
  std::vector<std::string> lines;
  const char* pieces[] = {"\t", "\x01", "\x7f", "\xff", "\xe6\x97\xa5", "e\xcc\x81", "abc", "x"};
  for (int variant = 0; variant < 8; ++variant) {
    std::string t;
    for (int k = 0; t.size() < 400; ++k) {
      t += std::string(static_cast<size_t>(3 + (k * 7 + variant) % 11), static_cast<char>('a' + k % 26));
      t += pieces[(k + variant) % 8];
    }
    lines.push_back(t);
  }
  screen_with(lines);
  for (size_t n = 0; n < lines.size(); ++n) {
    const std::string& t = lines[n];
    const int used = static_cast<int>(t.size());
    for (int off = 0; off <= used; off = off < used ? qv::char_next(t.data(), used, off) : used + 1) {
      put_dot(static_cast<int>(n) + 1, off);
      qv::curwp->flags = qv::REDRAW_MOVE;
      qv::update(qv::FALSE);
      const int row = static_cast<int>(n);
      ASSERT_EQ(image_row(row), reference_row(row, t, qv::lbound)) << "line " << n << " dot " << off;
      // Every other row shows its line from column 0, cut at the edge.
      for (size_t m = 0; m < lines.size(); ++m) {
        if (m == n) continue;
        ASSERT_EQ(image_row(static_cast<int>(m)), reference_row(static_cast<int>(m), lines[m], 0))
            << "line " << m << " with dot on line " << n;
      }
    }
  }
  // A line far longer than the steps the walk to dot leaves its marks at, dot
  // on a sample of its characters: near the start, every few thousand bytes,
  // and on each of the last ones.
  std::string big;
  for (int k = 0; big.size() < 90000; ++k) {
    big += std::string(static_cast<size_t>(5 + k % 13), static_cast<char>('a' + k % 26));
    big += pieces[k % 8];
  }
  screen_with({big, "short"});
  const int used = static_cast<int>(big.size());
  std::vector<int> starts;
  for (int off = 0; off < used; off = qv::char_next(big.data(), used, off)) starts.push_back(off);
  starts.push_back(used);
  for (size_t k = 0; k < starts.size(); k += (k < 200 || k + 60 > starts.size()) ? 1 : 2999) {
    put_dot(1, starts[k]);
    qv::curwp->flags = qv::REDRAW_MOVE;
    qv::update(qv::FALSE);
    ASSERT_EQ(image_row(0), reference_row(0, big, qv::lbound)) << "dot " << starts[k];
  }
}

TEST(Update, ModeLinesOfAllWindowsOntoTheBufferFollow) {
  qv::revexist = qv::FALSE;
  screen_with(numbered(10));
  // Split by hand: a second window onto the same buffer below the first.
  qv::curwp->rows = 10;
  auto* w2 = new qv::window{};
  w2->buf = qv::curbp;
  w2->top_line = w2->dot_line = line_no(1);
  w2->top_row = 11;
  w2->rows = 11;
  qv::curwp->next = w2;
  qv::curbp->window_count = 2;
  qv::sgarbf = qv::TRUE;
  qv::curwp->flags = qv::REDRAW_HARD | qv::REDRAW_MODE;
  w2->flags = qv::REDRAW_HARD | qv::REDRAW_MODE;
  qv::update(qv::FALSE);
  EXPECT_EQ(screen_row(10)[1], '-');
  EXPECT_EQ(screen_row(22)[1], '-');
  qv::curbp->flags |= qv::BUF_CHANGED;
  qv::curwp->flags = qv::REDRAW_MODE;  // lchange flags the current window only here
  qv::update(qv::FALSE);
  EXPECT_EQ(screen_row(10)[1], '*');
  EXPECT_EQ(screen_row(22)[1], '*');
  expect_terminal_matches_image();
}

TEST(Update, ScreenGrowsWithTheDriver) {
  screen_with({"abc"}, 24, 80);
  // The driver reopens on a terminal larger than the images.
  mem.rows = 140;
  mem.cols = 160;
  mem.grid.assign(140, std::string(160, ' '));
  mem.attr.assign(140, std::string(160, ' '));
  qv::term.last_row = 139;
  qv::term.cols = 160;
  qv::curwp->rows = 138;
  qv::sgarbf = qv::TRUE;
  qv::curwp->flags = qv::REDRAW_HARD | qv::REDRAW_MODE;
  qv::update(qv::FALSE);
  EXPECT_GE(qv::term.max_rows, 140);
  EXPECT_GE(qv::term.max_cols, 160);
  EXPECT_EQ(screen_row(138).substr(0, 2), "--");
  EXPECT_EQ(screen_row(138)[159], '-');
  expect_terminal_matches_image();
}

TEST(Update, HardRedrawStillSendsOnlyChangedRows) {
  screen_with(numbered(30));
  set_line_text(line_no(5), "line five");
  set_line_text(line_no(9), "line nine");
  qv::curwp->flags = qv::REDRAW_HARD;
  qv::update(qv::FALSE);
  EXPECT_EQ(trace, "<m4,5><r0>five<r0><m8,5><r0>nine<r0><m0,0>");
}
