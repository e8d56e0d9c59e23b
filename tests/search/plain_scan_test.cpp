// The plain scanner, its character primitives and the helpers around it.
#include "search_fixture.h"

namespace qv {
namespace {

using qvtest::Pos;

// Each row starts a scan at one position and gives the positions it must leave. In a buffer of n
// lines, line n + 1 is the header, so {3, 0} with two lines means behind the last line.
struct ScanCase {
  const char* name;
  std::vector<std::string> lines;
  Pos from;
  // Given in the order the scanner meets the characters, so reverse rows spell the text backward:
  // "cba" finds "abc".
  const char* pattern;
  int direct;
  int modes;
  bool found;
  Pos dot;                      // where dot ends (unchanged when not found)
  // This is the end of the match where the scan entered it: its start going forward, its far end
  // going back. For "abc" at 4 to 7, a backward scan leaves dot at 4 and the match position at 7.
  Pos match;                    // matchline/matchoff when found
};

TEST(PlainScanner, FindsAndPlacesDot) {
  const ScanCase cases[] = {
      {"forward leaves dot after", {"xx abc"}, {1, 0}, "abc", SEARCH_FORWARD, 0, true, {1, 6}, {1, 3}},
      {"forward from inside skips it", {"abc abc"}, {1, 1}, "abc", SEARCH_FORWARD, 0, true, {1, 7}, {1, 4}},
      {"case folded", {"aBC"}, {1, 0}, "Abc", SEARCH_FORWARD, 0, true, {1, 3}, {1, 0}},
      {"exact refuses other case", {"aBC"}, {1, 0}, "Abc", SEARCH_FORWARD, MODE_EXACT, false, {1, 0}, {}},
      {"exact finds same case", {"aBC Abc"}, {1, 0}, "Abc", SEARCH_FORWARD, MODE_EXACT, true, {1, 7}, {1, 4}},
      {"brace folds onto bracket", {"x[y"}, {1, 0}, "{", SEARCH_FORWARD, 0, true, {1, 2}, {1, 1}},
      {"upper half folds", {"caf\xC9"}, {1, 0}, "\xE9", SEARCH_FORWARD, 0, true, {1, 4}, {1, 3}},
      {"line break then x", {"ab", "xy"}, {1, 0}, "\nx", SEARCH_FORWARD, 0, true, {2, 1}, {1, 2}},
      {"across a line", {"ab", "cd"}, {1, 0}, "b\nc", SEARCH_FORWARD, 0, true, {2, 1}, {1, 1}},
      {"last line end matches", {"ab", "cd"}, {1, 0}, "cd\n", SEARCH_FORWARD, 0, true, {3, 0}, {2, 0}},
      {"no wrap onto the start", {"ab", "cd"}, {2, 0}, "d\n\na", SEARCH_FORWARD, 0, false, {2, 0}, {}},
      {"no wrap, one newline", {"ab", "cd"}, {2, 0}, "d\na", SEARCH_FORWARD, 0, false, {2, 0}, {}},
      {"from header goes on at top", {"ab", "cd"}, {3, 0}, "ab", SEARCH_FORWARD, 0, true, {1, 2}, {1, 0}},
      {"header newline is no text", {"ab", "cd"}, {3, 0}, "\nab", SEARCH_FORWARD, 0, false, {3, 0}, {}},
      {"boundary at once", {"ab"}, {1, 2}, "b", SEARCH_FORWARD, 0, false, {1, 2}, {}},
      {"absent", {"ab", "cd"}, {1, 0}, "zz", SEARCH_FORWARD, 0, false, {1, 0}, {}},
      {"reverse puts dot on start", {"abc abc"}, {1, 7}, "cba", SEARCH_REVERSE, 0, true, {1, 4}, {1, 7}},
      {"reverse from inside", {"abc abc"}, {1, 6}, "cba", SEARCH_REVERSE, 0, true, {1, 0}, {1, 3}},
      {"reverse across a line", {"ab", "cd"}, {2, 2}, "c\nb", SEARCH_REVERSE, 0, true, {1, 1}, {2, 1}},
      {"reverse from header", {"ab", "cd"}, {3, 0}, "\nd", SEARCH_REVERSE, 0, true, {2, 1}, {3, 0}},
      {"reverse no wrap", {"ab", "cd"}, {1, 1}, "a\nd", SEARCH_REVERSE, 0, false, {1, 1}, {}},
      {"reverse boundary", {"ab"}, {1, 0}, "a", SEARCH_REVERSE, 0, false, {1, 0}, {}},
      {"reverse exact", {"ABC abc"}, {1, 7}, "CBA", SEARCH_REVERSE, MODE_EXACT, true, {1, 0}, {1, 3}},
  };
  for (const ScanCase& c : cases) {
    SCOPED_TRACE(c.name);
    qvtest::search_buffer(c.lines, c.modes);
    qvtest::put_dot(c.from.line, c.from.off);
    // Cleared so that REDRAW_MOVE can be credited to the scanner, and so that a failed scan is
    // seen to ask for no redraw.
    curwp->flags = 0;
    int placement = c.direct == SEARCH_FORWARD ? DOT_AT_END : DOT_AT_START;
    EXPECT_EQ(scanner(c.pattern, c.direct, placement), c.found ? TRUE : FALSE);
    EXPECT_EQ(qvtest::dot(), c.dot);
    if (c.found) {
      EXPECT_EQ(qvtest::match_pos(), c.match);
      // A line break counts as one character, so "b\nc" has length 3.
      EXPECT_EQ(matchlen, static_cast<int>(std::strlen(c.pattern)));
      EXPECT_TRUE(curwp->flags & REDRAW_MOVE);
    } else {
      EXPECT_EQ(curwp->flags, 0);
    }
  }
}

TEST(PlainScanner, OtherPlacementPutsDotAtTheOtherEnd) {
  qvtest::search_buffer({"xx abc yy"});
  // Placement is independent of direction: "abc" lies at 3 to 6, and each scan here leaves dot on
  // the end where it entered the match.
  ASSERT_TRUE(scanner("abc", SEARCH_FORWARD, DOT_AT_START));
  EXPECT_EQ(qvtest::dot(), (Pos{1, 3}));
  qvtest::put_dot(1, 9);
  ASSERT_TRUE(scanner("cba", SEARCH_REVERSE, DOT_AT_END));
  EXPECT_EQ(qvtest::dot(), (Pos{1, 6}));
}

TEST(PlainScanner, LongBufferFindsTheLastLine) {
  std::vector<std::string> lines(20000, "the quick brown fox jumps over the lazy dog");
  lines.back() = "needle here";
  qvtest::search_buffer(lines);
  ASSERT_TRUE(scanner("NEEDLE", SEARCH_FORWARD, DOT_AT_END));
  EXPECT_EQ(qvtest::dot(), (Pos{20000, 6}));
  // The mode is changed on the live buffer and applies to the next scan: "NEEDLE" was found by
  // folding and now has to fail.
  curbp->modes = MODE_EXACT;
  qvtest::put_dot(1, 0);
  EXPECT_FALSE(scanner("NEEDLE", SEARCH_FORWARD, DOT_AT_END));
  qvtest::put_dot(20001, 0);
  ASSERT_TRUE(scanner("god yzal", SEARCH_REVERSE, DOT_AT_START));
  EXPECT_EQ(qvtest::dot(), (Pos{19999, 35}));
}

TEST(CharPrimitives, StepCharReadsLineEndsAsNewlines) {
  qvtest::search_buffer({"ab", ""});
  line* lp = qvtest::line_no(1);
  int off = 1;
  // step_char returns the character it passes and moves lp and off beyond it. At a line's end it
  // returns a newline and goes to offset 0 of the next line.
  EXPECT_EQ(step_char(lp, off, SEARCH_FORWARD), 'b');
  EXPECT_EQ(step_char(lp, off, SEARCH_FORWARD), '\n');
  EXPECT_EQ(lp, qvtest::line_no(2));
  EXPECT_EQ(off, 0);
  EXPECT_EQ(step_char(lp, off, SEARCH_FORWARD), '\n');  // the empty line
  EXPECT_EQ(lp, curbp->header);
  EXPECT_EQ(step_char(lp, off, SEARCH_FORWARD), '\n');  // the header itself
  EXPECT_EQ(lp, qvtest::line_no(1));
  EXPECT_EQ(step_char(lp, off, SEARCH_REVERSE), '\n');
  EXPECT_EQ(lp, curbp->header);
  lp = qvtest::line_no(1);
  off = 2;
  // Going back, the character before off is read, so offset 2 gives the b at index 1.
  EXPECT_EQ(step_char(lp, off, SEARCH_REVERSE), 'b');
  EXPECT_EQ(off, 1);
}

TEST(CharPrimitives, BoundaryOnlyAtTheBufferEnds) {
  qvtest::search_buffer({"ab", "cd"});
  struct Case { int line, off, direct, want; };
  const Case cases[] = {
      {2, 2, SEARCH_FORWARD, TRUE}, {1, 2, SEARCH_FORWARD, FALSE}, {2, 1, SEARCH_FORWARD, FALSE},
      {3, 0, SEARCH_FORWARD, FALSE}, {1, 0, SEARCH_REVERSE, TRUE}, {2, 0, SEARCH_REVERSE, FALSE},
      {3, 0, SEARCH_REVERSE, FALSE}, {1, 1, SEARCH_REVERSE, FALSE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(boundry(qvtest::line_no(c.line), c.off, c.direct), c.want) << c.line << "," << c.off;
  }
  qvtest::search_buffer({});
  // With no lines the header is the boundary both ways; otherwise a scan would circle on it for
  // ever.
  EXPECT_TRUE(boundry(curbp->header, 0, SEARCH_FORWARD));
  EXPECT_TRUE(boundry(curbp->header, 0, SEARCH_REVERSE));
  EXPECT_FALSE(scanner("a", SEARCH_FORWARD, DOT_AT_END));
}

TEST(CharPrimitives, EqFoldsOnlyOutsideExact) {
  qvtest::search_buffer({"x"});
  struct Case { int a, b, folded; };
  // Folding joins codes 0x20 apart, but in certain ranges only: "{" and "[" fold together although
  // they are not letters, while "~" and "^", or "@" and the backquote, do not. In the upper half
  // 0xFC still folds and 0xFD no longer does.
  const Case cases[] = {
      {'a', 'A', TRUE}, {'z', 'Z', TRUE}, {'{', '[', TRUE}, {'}', ']', TRUE}, {'~', '^', FALSE},
      {0xE9, 0xC9, TRUE}, {0xFC, 0xDC, TRUE}, {0xFD, 0xDD, FALSE}, {'@', '`', FALSE}, {'1', '1', TRUE},
  };
  for (const Case& c : cases) {
    curbp->modes = 0;
    EXPECT_EQ(eq(c.a, c.b), c.folded) << c.a;
    // Swapped arguments must give the same answer, since text and pattern may come in either
    // order.
    EXPECT_EQ(eq(c.b, c.a), c.folded) << c.a;
    curbp->modes = MODE_EXACT;
    EXPECT_EQ(eq(c.a, c.b), c.a == c.b ? TRUE : FALSE) << c.a;
  }
}

TEST(SearchHelpers, SavematchCopiesInTextOrder) {
  qvtest::search_buffer({"one two", "three"});
  qvtest::put_dot(2, 5);
  qvtest::set_pattern("o\nth");
  // A backward match leaves dot at its start and the match position at its end, so savematch has
  // to copy from dot; the result must still read forward, with the line break as a newline.
  ASSERT_TRUE(scanner(tap, SEARCH_REVERSE, DOT_AT_START));
  savematch();
  ASSERT_NE(patmatch, nullptr);
  EXPECT_STREQ(patmatch, "o\nth");
  qvtest::put_dot(1, 0);
  ASSERT_TRUE(scanner("TWO", SEARCH_FORWARD, DOT_AT_END));
  savematch();
  // What is saved is the buffer's text, not the pattern, so the folded search for "TWO" yields
  // "two".
  EXPECT_STREQ(patmatch, "two");
}

TEST(SearchHelpers, RvstrcpyReverses) {
  // rvstrcpy is given no size, so the caller's array must have room for the string and its
  // terminator.
  char out[8];
  rvstrcpy(out, "abc");
  EXPECT_STREQ(out, "cba");
  rvstrcpy(out, "");
  EXPECT_STREQ(out, "");
}

TEST(SearchHelpers, ExpandpMakesPatternsPrintable) {
  struct Case { std::string src; int room; const char* want; int result; };
  // Output is cut once fewer than three places remain, and a "$" marks the cut: a room of 6 keeps
  // "abc" and a room of 64 keeps 61 characters. The result is then FALSE, though the shortened
  // text is still usable.
  const Case cases[] = {
      {"abc", 64, "abc", TRUE},
      {"a\nb", 64, "a<NL>b", TRUE},
      {"\x01\x1f\x7f", 64, "^A^_^?", TRUE},
      {"100%", 64, "100%%", TRUE},
      {std::string(70, 'x'), 64, nullptr, FALSE},
      {"abcdef", 6, "abc$", FALSE},
  };
  for (const Case& c : cases) {
    char out[160];
    EXPECT_EQ(expandp(c.src.c_str(), out, c.room), c.result) << c.src;
    // A null want stands for the long row, whose text is built here: 61 x's and the mark.
    std::string want = c.want ? c.want : std::string(61, 'x') + "$";
    EXPECT_EQ(std::string(out), want);
  }
}

}  // namespace
}  // namespace qv
