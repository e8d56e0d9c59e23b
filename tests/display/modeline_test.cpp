// Mode line text: marker, program, buffer, modes, file, position indicator.
#include <gtest/gtest.h>

#include "edit/edit.h"
#include "files/files.h"
#include "macro/macro.h"
#include "screen_fixture.h"
#include "support/tempfiles.h"

using namespace qvtest;

namespace {

// The mode line of the window after a full update.
std::string mode_row() {
  qv::curwp->flags = qv::REDRAW_HARD | qv::REDRAW_MODE;
  qv::update(qv::FALSE);
  return screen_row(qv::curwp->top_row + qv::curwp->rows);
}

// "-- Quarvel 4.0.15: " + body, filled with "-" and the indicator at 73..77.
std::string expected(const std::string& body, const std::string& pos, char fill = '-') {
  std::string s = std::string(1, fill) + body;
  s.resize(73, fill);
  s += pos;
  s += std::string(2, fill);
  return s;
}

}  // namespace

TEST(ModeLine, ExactTextOfAFreshBuffer) {
  screen_with({"one", "two", "three"});
  EXPECT_EQ(mode_row(), expected("- Quarvel 4.0.15: main () ", " All "));
}

TEST(ModeLine, PositionIndicator) {
  struct Case {
    int lines, top, dot;
    const char* pos;
  } cases[] = {
      {0, 1, 1, " Emp "},     // empty buffer
      {3, 1, 1, " All "},
      {22, 1, 1, " All "},    // the end lies just below the last row
      {23, 1, 1, " Top "},
      {200, 50, 50, " 24% "},
      {200, 170, 170, " 84% "},
      {200, 179, 179, " Bot "},  // the end is within the window
      {1000, 999, 999, " Bot "},
      {10000, 9990, 9990, " Bot "},
      {10000, 9950, 9950, " 99% "},  // 99.49 truncated
  };
  for (const Case& c : cases) {
    screen_with(numbered(c.lines));
    if (c.lines > 0) {
      qv::curwp->top_line = line_no(c.top);
      put_dot(c.dot, 0);
    } else {
      qv::curwp->top_line = qv::curwp->dot_line = qv::curbp->header;
    }
    std::string row = mode_row();
    EXPECT_EQ(row.substr(73, 5), c.pos) << c.lines << " lines, top " << c.top;
    EXPECT_EQ(row.substr(78), "--");
  }
}

TEST(ModeLine, PercentNeverShows100) {
  screen_with(numbered(1000));
  qv::curwp->top_line = line_no(1000);  // window onto the last line only, end below
  qv::curwp->rows = 0;                  // a window of 0 rows is never at the bottom
  put_dot(1000, 0);
  qv::curwp->flags = qv::REDRAW_MODE;
  qv::modeline(qv::curwp);
  EXPECT_EQ(vrow(0).substr(73, 5), " 99% ");
}

TEST(ModeLine, ChangedModesAndFile) {
  screen_with({"x"});
  qv::curbp->flags |= qv::BUF_CHANGED | qv::BUF_TRUNCATED;
  qv::curbp->modes = qv::MODE_WRAP | qv::MODE_MAGIC | qv::MODE_ASAVE;
  qv::strncpy(qv::curbp->file_name, "notes.txt", qv::FILE_NAME_LEN - 1);
  EXPECT_EQ(mode_row(),
            expected("* Quarvel 4.0.15: main (Truncated Wrap Magic Asave) notes.txt ", " All "));
  qv::curbp->flags &= ~(qv::BUF_CHANGED | qv::BUF_TRUNCATED);
  qv::curbp->modes = qv::MODE_VIEW;
  qv::strncpy(qv::curbp->file_name, "main", qv::FILE_NAME_LEN - 1);  // same as the name
  EXPECT_EQ(mode_row(), expected("- Quarvel 4.0.15: main (View) ", " All "));
}

TEST(ModeLine, OtherWindowsFill) {
  for (int rev : {qv::TRUE, qv::FALSE}) {
    screen_with({"x"});  // a fresh editor: revexist as the driver starts
    qv::revexist = rev;
    auto* other = new qv::window{*qv::curwp};
    other->next = nullptr;
    other->top_row = 0;
    other->rows = 5;
    qv::curwp->top_row = 6;
    qv::curwp->rows = 16;
    qv::wheadp = other;
    other->next = qv::curwp;
    qv::curbp->window_count = 2;
    other->flags = qv::REDRAW_HARD | qv::REDRAW_MODE;
    mode_row();
    char fill = rev ? ' ' : '-';
    EXPECT_EQ(screen_row(5), expected(std::string(1, fill) + " Quarvel 4.0.15: main () ", " All ", fill));
    EXPECT_EQ(screen_row(22)[0], '-');
    EXPECT_EQ(mem.attr[5], std::string(80, 'R'));
  }
}

TEST(ModeLine, LongFileNameIsCutWithDollar) {
  screen_with({"x"});
  std::string name(79, 'f');
  qv::strncpy(qv::curbp->file_name, name.c_str(), qv::FILE_NAME_LEN - 1);
  std::string row = mode_row();
  EXPECT_EQ(row.substr(0, 28), "-- Quarvel 4.0.15: main () f");
  EXPECT_EQ(row[79], '$');
}

TEST(ModeLine, UpmodeFlagsEveryWindow) {
  screen_with({"x"});
  auto* other = new qv::window{*qv::curwp};
  other->next = nullptr;
  qv::curwp->next = other;
  qv::curwp->flags = 0;
  qv::upmode();
  EXPECT_EQ(qv::curwp->flags, qv::REDRAW_MODE);
  EXPECT_EQ(other->flags, qv::REDRAW_MODE);
}

// The indicator follows the top line as it moves both ways through a long
// buffer, and as lines above it are freed and new ones linked in.
TEST(ModeLine, PercentFollowsMovesAndLineChanges) {
  screen_with(numbered(1000));
  struct Step {
    int top;
    const char* pos;
  } moves[] = {{500, " 49% "}, {514, " 51% "}, {300, " 29% "}, {301, " 30% "}, {2, "  0% "}, {900, " 89% "}};
  for (const Step& s : moves) {
    qv::curwp->top_line = line_no(s.top);
    put_dot(s.top, 0);
    EXPECT_EQ(mode_row().substr(73, 5), s.pos) << "top " << s.top;
  }
  qv::curwp->top_line = line_no(500);
  put_dot(500, 0);
  EXPECT_EQ(mode_row().substr(73, 5), " 49% ");
  for (int i = 0; i < 400; ++i) qv::lfree(qv::lforw(qv::curbp->header));  // 600 lines, top is the 100th
  EXPECT_EQ(mode_row().substr(73, 5), " 16% ");
  for (int i = 0; i < 400; ++i) {  // 1000 lines again, top is the 500th
    qv::line* lp = qv::lalloc(3);
    qv::lfill(lp, 0, "new", 3);
    qv::llink(lp, qv::lforw(qv::curbp->header));
  }
  EXPECT_EQ(mode_row().substr(73, 5), " 49% ");
}

// Joining the window's top line onto the line above frees it: the counts kept
// from the last mode line must not be used (nor the freed line walked from).
TEST(ModeLine, PercentAfterTheTopLineIsJoinedAway) {
  screen_with(numbered(201));
  put_dot(3, 6);
  ASSERT_EQ(qv::linsert(1, 'x'), qv::TRUE);  // line 3 now has room for line 4
  qv::curwp->top_line = line_no(4);
  put_dot(4, 0);
  EXPECT_EQ(mode_row().substr(73, 5), "  1% ");  // 3 of 201 lines above
  put_dot(3, 7);
  ASSERT_EQ(qv::ldelete(1, qv::FALSE), qv::TRUE);  // "line 3xline 4" in line 3's record
  ASSERT_EQ(qv::curwp->top_line, line_no(3));
  EXPECT_EQ(mode_row().substr(73, 5), "  1% ");  // 2 of 200
}

// Counts of lines stay exact past 2^24 lines (where a float would round): the
// file's report, line numbers, the position report and the indicator. A buffer
// of 2^24 lines takes close to a gigabyte, which the sanitizers' per-line
// records would multiply; it runs in the plain build.
TEST(ModeLine, CountsStayExactPastTwoToTheTwentyFourLines) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "too large for the sanitizers' allocator";
#else
  constexpr long N = (1L << 24) + 6;
  qvtest::TempDir dir;
  const std::string fn = dir.file("many");
  {
    std::string bytes(static_cast<size_t>(2 * N), '\n');
    for (long i = 0; i < N; ++i) bytes[static_cast<size_t>(2 * i)] = 'x';
    qvtest::write_bytes(fn, bytes);
  }
  screen_with({});
  ASSERT_EQ(qv::readin(fn.c_str(), qv::FALSE), qv::STATUS_TRUE);
  EXPECT_EQ(qvtest::message(), "(Read 16777222 lines)");

  // 100 * (N/2 - 1) / N is just below 50: a rounded quotient would show 50.
  qv::line* lp = qv::lforw(qv::curbp->header);
  for (long i = 0; i < N / 2 - 1; ++i) lp = lforw(lp);
  qv::curwp->top_line = qv::curwp->dot_line = lp;
  EXPECT_EQ(qv::getcline(), N / 2);
  qv::curwp->flags = qv::REDRAW_MODE;
  qv::modeline(qv::curwp);
  EXPECT_EQ(vrow(22).substr(73, 5), " 49% ");

  ASSERT_EQ(qv::goto_line(qv::TRUE, static_cast<int>(N - 1)), qv::TRUE);
  EXPECT_EQ(qv::getcline(), N - 1);
  EXPECT_EQ(qv::curwp->dot_line, qv::lback(lback(qv::curbp->header)));
  EXPECT_STREQ(qv::gtenv("curline"), "16777221");
  qv::showcpos(qv::FALSE, 1);
  EXPECT_EQ(qvtest::message().rfind("Line 16777221/16777223 Col 0/1 Char 33554440/33554444 (99%)", 0), 0u)
      << qvtest::message();
#endif
}
