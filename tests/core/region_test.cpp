/*
 * Checks how the span between dot and mark is measured by getregion, then killed, copied or
 * case-changed by the region commands. Each test fills a buffer, places dot and mark, calls the
 * function directly and reads back text, kill buffer, message or flags. No command loop runs here,
 * so where it matters whether kills join, the test sets lastflag and thisflag by hand before the
 * call.
 */
#include <gtest/gtest.h>

#include "core/core.h"
#include "support/editor.h"

namespace qv {
namespace {

using namespace qvtest;

// Lines count from 1 and offsets from 0; the number after the last text line stands for the
// buffer's header, its end.
struct Pos { int line; int offset; };

TEST(GetregionTest, FindsStartAndSizeEitherWay) {
  // size counts one for each line end crossed: {1, 2} to {2, 4} is "cdef", a line end and "ghij",
  // 4 + 1 + 4 = 9. The whole text is 13 characters and 4 line ends, 17.
  struct Case { Pos dot; Pos mark; Pos start; int size; };
  // Lines: "abcdef", "ghij", "", "xyz", then the end of the buffer (line 5).
  const Case cases[] = {
      {{1, 2}, {2, 4}, {1, 2}, 9},   // c..f, line end, g..j
      {{2, 4}, {1, 2}, {1, 2}, 9},   // the same, dot and mark exchanged
      {{1, 5}, {1, 1}, {1, 1}, 4},   // one line
      {{1, 1}, {1, 5}, {1, 1}, 4},
      {{2, 2}, {2, 2}, {2, 2}, 0},   // empty region
      {{4, 0}, {5, 0}, {4, 0}, 4},   // mark at the end of the buffer
      {{5, 0}, {4, 0}, {4, 0}, 4},   // dot at the end of the buffer
      {{5, 0}, {1, 0}, {1, 0}, 17},  // the whole text
      {{3, 0}, {1, 6}, {1, 6}, 6},   // mark at a line end: its line end is inside
      {{1, 0}, {4, 3}, {1, 0}, 16},
  };
  for (const Case& c : cases) {
    text_buffer({"abcdef", "ghij", "", "xyz"});
    put_dot(c.dot.line, c.dot.offset);
    put_mark(c.mark.line, c.mark.offset);
    region r{};
    ASSERT_EQ(getregion(&r), TRUE);
    EXPECT_EQ(r.start_line, line_no(c.start.line)) << c.dot.line << ':' << c.dot.offset;
    EXPECT_EQ(r.start_offset, c.start.offset) << c.dot.line << ':' << c.dot.offset;
    EXPECT_EQ(r.size, c.size) << c.dot.line << ':' << c.dot.offset;
  }
}

TEST(GetregionTest, NoMarkFails) {
  text_buffer({"abc"});
  region r{};
  EXPECT_EQ(getregion(&r), FALSE);
  EXPECT_EQ(message(), "No mark set in this window");
}

// Links a second buffer holding "other", shown by no window; its first line.
line* foreign_line() {
  curbp->next = qvtest::make_buffer({"other"}, "other");
  // The header closes the circular list of lines, so the line after it is the first text line.
  return curbp->next->header->next;
}

TEST(GetregionTest, MarkInAnotherBufferIsALostMark) {
  text_buffer({"abc", "def"});
  // A mark is set, so the plain "no mark" refusal does not apply, but no line of curbp matches it.
  curwp->mark_line = foreign_line();
  curwp->mark_offset = 0;
  region r{};
  EXPECT_EQ(getregion(&r), FALSE);
  EXPECT_EQ(message(), "Bug: lost mark");
}

TEST(GetregionTest, EmptyBufferWithAForeignMarkIsALostMark) {
  // Only the header exists here, so a search outward from dot has no lines to cross and must still
  // end with the report.
  text_buffer({});
  curwp->mark_line = foreign_line();
  region r{};
  EXPECT_EQ(getregion(&r), FALSE);
  EXPECT_EQ(message(), "Bug: lost mark");
}

TEST(KillRegionTest, KillsAcrossLinesIntoTheKillBuffer) {
  text_buffer({"abcdef", "ghij", "klm"});
  put_dot(2, 4);
  put_mark(1, 2);
  lastflag = thisflag = 0;
  EXPECT_EQ(killregion(FALSE, 1), TRUE);
  EXPECT_EQ(buffer_text(), "ab\nklm\n");
  EXPECT_EQ(kill_text(), "cdef\nghij");
  // "ab" takes over the line end of the second line, which lay just past the region.
  EXPECT_EQ(dot_line_no(), 1);
  EXPECT_EQ(curwp->dot_offset, 2);
  EXPECT_TRUE(thisflag & CMD_KILL);
  EXPECT_TRUE(lists_intact());
}

TEST(KillRegionTest, MarkAtTheEndKillsTheLastLine) {
  text_buffer({"abc", "xyz"});
  put_dot(2, 0);
  put_mark(3, 0);
  EXPECT_EQ(killregion(FALSE, 1), TRUE);
  EXPECT_EQ(buffer_text(), "abc\n");
  EXPECT_EQ(kill_text(), "xyz\n");
  EXPECT_TRUE(lists_intact());
}

TEST(KillRegionTest, EmptyRegionStillStartsAKill) {
  text_buffer({"abc"});
  // Old text in the kill buffer shows that even a kill of nothing clears it first.
  kinsert('q');
  put_dot(1, 1);
  put_mark(1, 1);
  lastflag = thisflag = 0;
  EXPECT_EQ(killregion(FALSE, 1), TRUE);
  EXPECT_EQ(kill_text(), "");
  EXPECT_TRUE(thisflag & CMD_KILL);
  EXPECT_EQ(buffer_text(), "abc\n");
}

TEST(KillRegionTest, ConsecutiveKillsAndACopyAccumulate) {
  text_buffer({"one two three"});
  lastflag = thisflag = 0;
  put_dot(1, 0);
  put_mark(1, 4);
  EXPECT_EQ(killregion(FALSE, 1), TRUE);  // "one "
  // Hands the kill flag on as happens between two commands, so the next kill appends. The text is
  // now "two three" with dot at 0, so a mark at 4 covers "two ".
  lastflag = thisflag;
  thisflag = 0;
  put_mark(1, 4);
  EXPECT_EQ(killregion(FALSE, 1), TRUE);  // "two "
  lastflag = thisflag;
  thisflag = 0;
  put_mark(1, 5);
  EXPECT_EQ(copyregion(FALSE, 1), TRUE);  // "three", copied
  EXPECT_EQ(kill_text(), "one two three");
  EXPECT_EQ(buffer_text(), "three\n");
  lastflag = 0;  // another command ran: the next kill starts afresh
  thisflag = 0;
  put_dot(1, 0);
  put_mark(1, 2);
  EXPECT_EQ(killregion(FALSE, 1), TRUE);
  EXPECT_EQ(kill_text(), "th");
}

TEST(KillRegionTest, RefusalsChangeNothing) {
  text_buffer({"abc", "def"});
  kinsert('q');
  put_dot(1, 1);
  EXPECT_EQ(killregion(FALSE, 1), FALSE);  // no mark
  EXPECT_EQ(message(), "No mark set in this window");
  // With a valid mark, VIEW mode is the only reason left to refuse. The 'q' must outlive both
  // refusals, so neither may clear the kill buffer first.
  put_mark(2, 1);
  curbp->modes |= MODE_VIEW;
  EXPECT_EQ(killregion(FALSE, 1), FALSE);
  EXPECT_EQ(message(), "(Key illegal in VIEW mode)");
  EXPECT_EQ(buffer_text(), "abc\ndef\n");
  EXPECT_EQ(kill_text(), "q");
}

TEST(CopyRegionTest, CopiesWithoutChangingAnything) {
  text_buffer({"abcdef", "ghij"});
  curbp->modes |= MODE_VIEW;  // copying is allowed in VIEW mode
  put_dot(2, 4);
  put_mark(1, 2);
  EXPECT_EQ(copyregion(FALSE, 1), TRUE);
  EXPECT_EQ(kill_text(), "cdef\nghij");
  EXPECT_EQ(message(), "(region copied)");
  EXPECT_EQ(buffer_text(), "abcdef\nghij\n");
  // Dot stays at the region's end even though the region starts at the mark.
  EXPECT_EQ(dot_line_no(), 2);
  EXPECT_EQ(curwp->dot_offset, 4);
  EXPECT_EQ(curwp->mark_line, line_no(1));
  EXPECT_EQ(curwp->mark_offset, 2);
  EXPECT_EQ(curbp->flags & BUF_CHANGED, 0);
}

TEST(CopyRegionTest, EmptyRegionIsCopiedToo) {
  text_buffer({"abc"});
  // Dot is at the start of the line after text_buffer, so this mark makes the region empty.
  put_mark(1, 0);
  EXPECT_EQ(copyregion(FALSE, 1), TRUE);
  EXPECT_EQ(message(), "(region copied)");
  EXPECT_EQ(kill_text(), "");
}

TEST(CopyRegionTest, NoMarkFails) {
  text_buffer({"abc"});
  EXPECT_EQ(copyregion(FALSE, 1), FALSE);
  EXPECT_EQ(message(), "No mark set in this window");
}

TEST(CaseRegionTest, ChangesAsciiLettersOnly) {
  struct Case { command_function cmd; const char* want; };
  const Case cases[] = {
      {upperregion, "xA1B-\xe4Z\nQRs"},
      {lowerregion, "xa1b-\xe4z\nqRs"},
  };
  for (const Case& c : cases) {
    text_buffer({"xa1B-\xe4Z", "QRs"});
    put_dot(1, 1);
    // The region runs from "a" through "Q", so the "x" before it and the "Rs" after it keep their
    // case.
    put_mark(2, 1);
    EXPECT_EQ(c.cmd(FALSE, 1), TRUE);
    EXPECT_EQ(buffer_text(), std::string(c.want) + "\n");
    EXPECT_EQ(curwp->dot_offset, 1);
    EXPECT_EQ(curwp->mark_line, line_no(2));
    EXPECT_EQ(curwp->mark_offset, 1);
    EXPECT_TRUE(curbp->flags & BUF_CHANGED);
  }
}

TEST(CaseRegionTest, UpperLeavesDigitsHyphenAndLatin1Alone) {
  text_buffer({"a1b-\xe4"});
  put_mark(1, 5);
  EXPECT_EQ(upperregion(FALSE, 1), TRUE);
  EXPECT_EQ(buffer_text(), "A1B-\xe4\n");
}

TEST(CaseRegionTest, MarksTheBufferChangedEvenWithoutLetters) {
  text_buffer({"123"});
  put_mark(1, 3);
  EXPECT_EQ(lowerregion(FALSE, 1), TRUE);
  // The flags follow from running the command on a region, not from a letter having changed.
  EXPECT_TRUE(curbp->flags & BUF_CHANGED);
  EXPECT_TRUE(curwp->flags & REDRAW_HARD);
}

TEST(CaseRegionTest, RefusalsChangeNothing) {
  text_buffer({"abc"});
  EXPECT_EQ(upperregion(FALSE, 1), FALSE);
  EXPECT_EQ(message(), "No mark set in this window");
  put_mark(1, 3);
  curbp->modes |= MODE_VIEW;
  EXPECT_EQ(upperregion(FALSE, 1), FALSE);
  EXPECT_EQ(lowerregion(FALSE, 1), FALSE);
  EXPECT_EQ(message(), "(Key illegal in VIEW mode)");
  EXPECT_EQ(buffer_text(), "abc\n");
  EXPECT_EQ(curbp->flags & BUF_CHANGED, 0);
}

}  // namespace
}  // namespace qv
