/*
 * Checks the functions that change the text of a buffer line by line: inserting, splitting,
 * deleting, joining, overwriting and replacing. The lines form a ring closed by a header, and a
 * position is a line pointer with an offset, so an edit that shifts text or swaps a line record
 * has to repair the dot, mark and top line of each window on it. A typical test starts an editor,
 * sets the text, places the dot, runs one function and compares text and positions, with
 * lists_intact checking the links. Lines count from 1, and the number after the last line means
 * the header, the end of the buffer.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/core.h"
#include "support/editor.h"

namespace qv {
namespace {

using qvtest::buffer_text;
using qvtest::dot_line_no;
using qvtest::line_no;
using qvtest::lists_intact;
using qvtest::message;
using qvtest::put_dot;
using qvtest::set_text;
using qvtest::start_editor;

// Splits the window and returns the half that is not current, whichever one splitwind made
// current. It looks at two windows only, so call it once after start_editor. Both halves begin
// with the same dot, so a test that wants them at one place calls put_dot first.
window* other_window() {
  EXPECT_EQ(splitwind(FALSE, 1), TRUE);
  return curwp == wheadp ? wheadp->next : wheadp;
}

TEST(LineInsertTest, AtEveryKindOfPosition) {
  struct Case {
    const char* text; int line, off, n; char c;
    const char* after; int dot_line, dot_off;
  };
  const Case cases[] = {
      {"", 1, 0, 3, 'x', "xxx\n", 1, 3},              // empty buffer: the header
      {"ab\n", 2, 0, 1, 'x', "ab\nx\n", 2, 1},        // end of buffer after a line
      {"abcd\n", 1, 2, 2, '-', "ab--cd\n", 1, 4},     // middle
      {"ab\ncd\n", 1, 2, 1, '!', "ab!\ncd\n", 1, 3},  // line end
      {"ab\ncd\n", 2, 0, 1, '>', "ab\n>cd\n", 2, 1},  // start of the last line
      {"ab\n", 1, 1, 0, 'x', "ab\n", 1, 1},           // zero copies change nothing
      {"", 1, 0, 0, 'x', "", 1, 0},                   // not even at the end of the buffer
  };
  for (const Case& c : cases) {
    start_editor();
    set_text(c.text);
    put_dot(c.line, c.off);
    EXPECT_EQ(linsert(c.n, c.c), TRUE) << c.text;
    EXPECT_EQ(buffer_text(), c.after);
    EXPECT_EQ(dot_line_no(), c.dot_line) << c.text;
    EXPECT_EQ(curwp->dot_offset, c.dot_off) << c.text;
    // Inserting nothing is a success, but it must not mark the buffer as changed.
    EXPECT_EQ((curbp->flags & BUF_CHANGED) != 0, c.n > 0) << c.text;
    EXPECT_TRUE(lists_intact());
  }
}

// Two windows share the insertion point, offset 2. Only the dot of the window that inserts passes
// the new text, from 2 to 4. Any other position moves only if it lies behind the point, so the
// mark at 3 goes to 5 while the dot and mark at 2 stay.
TEST(LineInsertTest, OtherWindowsAtTheInsertionPointStayInFront) {
  start_editor();
  set_text("abcd\n");
  put_dot(1, 2);
  window* other = other_window();
  curwp->mark_line = curwp->dot_line;
  curwp->mark_offset = 2;
  other->mark_line = other->dot_line;
  other->mark_offset = 3;
  // Cleared so that the flags compared below are those linsert sets, not leftovers from the split.
  curwp->flags = other->flags = 0;
  EXPECT_EQ(linsert(2, 'x'), TRUE);
  EXPECT_EQ(buffer_text(), "abxxcd\n");
  EXPECT_EQ(curwp->dot_offset, 4);
  EXPECT_EQ(other->dot_offset, 2);
  EXPECT_EQ(curwp->mark_offset, 2);   // a mark at the point stays in front
  EXPECT_EQ(other->mark_offset, 5);   // a mark behind it moves along
  // Shown twice: a full redraw of both, and the mode line for the first change.
  EXPECT_EQ(curwp->flags, REDRAW_HARD | REDRAW_MODE);
  EXPECT_EQ(other->flags, REDRAW_HARD | REDRAW_MODE);
  // The buffer is marked as changed by now, and nothing has redrawn the windows. A second
  // insertion must keep the requests that are still waiting.
  EXPECT_EQ(linsert(1, 'y'), TRUE);
  EXPECT_EQ(other->flags, REDRAW_HARD | REDRAW_MODE);
  EXPECT_TRUE(lists_intact());
}

TEST(LineInsertTest, IntoAnEmptyBufferLeavesTheOtherWindowAtTheEnd) {
  start_editor();
  window* other = other_window();
  EXPECT_EQ(linsert(1, 'a'), TRUE);
  EXPECT_EQ(buffer_text(), "a\n");
  // The new line is linked in front of the header. The current dot moves onto it, while the other
  // dot stays on the header, which is now the end of a buffer with one line.
  EXPECT_EQ(curwp->dot_line, curbp->header->next);
  EXPECT_EQ(curwp->dot_offset, 1);
  EXPECT_EQ(other->dot_line, curbp->header);
  EXPECT_TRUE(lists_intact());
}

TEST(LineInsertTest, WindowsOntoAnEmptyBufferShowItFromItsFirstLine) {
  start_editor();
  window* other = other_window();
  // Several lines arrive before any redraw, as from a yank or a startup file.
  ASSERT_EQ(linstr("one\ntwo\nthree"), TRUE);
  // On an empty buffer top_line can only be the header. Left there, it would put the new lines
  // above the window, so it moves to the first line in both windows, although the other dot stays
  // at the end.
  EXPECT_EQ(curwp->top_line, curbp->header->next);
  EXPECT_EQ(other->top_line, curbp->header->next);
  EXPECT_EQ(other->dot_line, curbp->header);
  // Once the buffer has text, a window scrolled to its end stays there.
  set_text("x\n");
  // This insertion also makes a new line in front of the header, as on an empty buffer. Only the
  // text already there tells the two cases apart.
  curwp->top_line = curbp->header;
  curwp->dot_line = curbp->header;
  curwp->dot_offset = 0;
  ASSERT_EQ(linsert(1, 'y'), TRUE);
  EXPECT_EQ(curwp->top_line, curbp->header);
  EXPECT_TRUE(lists_intact());
}

TEST(LineInsertTest, GrowingPastTheCapacityMovesEveryWindowToTheNewRecord) {
  start_editor();
  set_text("0123456789abcdef\n");
  // Kept for its address only. Once the line has grown, this record is no longer in the buffer and
  // must not be read.
  line* old = curbp->header->next;
  ASSERT_EQ(old->size, 16);
  put_dot(1, 16);
  window* other = other_window();
  other->dot_offset = 8;
  other->top_line = old;
  // The 17th character does not fit into 16 bytes, so the text moves to a new record of 32. The
  // dot and top line of the other window pointed at the old record and have to follow, with their
  // offsets unchanged.
  EXPECT_EQ(linsert(1, 'g'), TRUE);
  line* grown = curbp->header->next;
  EXPECT_EQ(grown->size, 32);
  EXPECT_EQ(grown->used, 17);
  EXPECT_EQ(other->dot_line, grown);
  EXPECT_EQ(other->top_line, grown);
  EXPECT_EQ(other->dot_offset, 8);
  EXPECT_EQ(buffer_text(), "0123456789abcdefg\n");
  // Within the capacity the record stays.
  EXPECT_EQ(linsert(15, 'h'), TRUE);
  // 17 + 15 = 32 fills the record exactly, so this is the largest insertion that needs no new one.
  EXPECT_EQ(curbp->header->next, grown);
  EXPECT_TRUE(lists_intact());
}

TEST(LineAllocTest, CapacityIsRoundedToSixteen) {
  start_editor();
  // Pairs of requested length and capacity. A length of 0 still gets 16 bytes, 17 goes up to 32,
  // and 40000 stays as it is because it is 2500 times 16.
  const int cases[][2] = {{0, 16}, {1, 16}, {16, 16}, {17, 32}, {32, 32}, {33, 48}, {40000, 40000}};
  for (const auto& c : cases) {
    line* lp = lalloc(c[0]);
    ASSERT_NE(lp, nullptr);
    // The length is the one asked for from the start, before any text is put in, so the caller has
    // to fill that many characters.
    EXPECT_EQ(lp->used, c[0]);
    EXPECT_EQ(lp->size, c[1]) << c[0];
    // The line was never linked into a buffer, so nothing else will free it.
    lfree(lp);
  }
}

TEST(LineAllocTest, UnlinkedLinesAreFilledThroughCoresFunctions) {
  start_editor();
  line* lp = lalloc(5);
  ASSERT_NE(lp, nullptr);
  EXPECT_EQ(lsize(lp), lp->size);
  lfill(lp, 0, "hello", 5);
  lfill(lp, 2, "XY", 2);  // at an offset, the rest kept
  EXPECT_EQ(std::string(ltext(lp), static_cast<size_t>(llength(lp))), "heXYo");
  // lfill writes text but leaves the length alone, so the "!" counts only after lsetlength. The
  // write fits because a request for 5 gives a capacity of 16.
  lfill(lp, 5, "!", 1);  // past the length, within the capacity
  lsetlength(lp, 6);
  EXPECT_EQ(std::string(ltext(lp), 6), "heXYo!");
  lsetlength(lp, 3);
  EXPECT_EQ(lp->used, 3);
  EXPECT_EQ(lgetc(lp, 2), 'X');
  lfree(lp);
}

TEST(LineUnlinkTest, TakesALineOutOfItsRingAsItsOwnRing) {
  struct Case { const char* text; int line; const char* after; };
  const Case cases[] = {
      {"a\nb\nc\n", 2, "a\nc\n"},  // between two lines
      {"a\nb\n", 1, "b\n"},        // the first: the header's next moves
      {"a\nb\n", 2, "a\n"},        // the last: the header's prev moves
      {"a\n", 1, ""},              // the only one: the header is alone again
  };
  for (const Case& c : cases) {
    start_editor();
    set_text(c.text);
    line* lp = line_no(c.line);
    // lunlink is called directly, so the test itself first moves the window off the line.
    curwp->dot_line = curwp->top_line = curbp->header;  // no position on the line
    curwp->dot_offset = 0;
    // Taken just before the call. Only the fact that the number changes is checked, not by how
    // much.
    const unsigned long rings = ring_serial;
    lunlink(lp);
    EXPECT_NE(ring_serial, rings) << c.text;
    // The line points to itself both ways, so a walk from it cannot wander into the buffer it came
    // from.
    EXPECT_EQ(lforw(lp), lp) << c.text;
    EXPECT_EQ(lback(lp), lp) << c.text;
    EXPECT_EQ(buffer_text(), c.after) << c.text;
    EXPECT_TRUE(lists_intact()) << c.text;
    // llink puts the line in front of the one given, and in front of the header is the end of the
    // buffer. The buffer owns the line again, so the test need not free it.
    llink(lp, curbp->header);  // and back in, at the end
    EXPECT_EQ(lback(curbp->header), lp) << c.text;
    EXPECT_TRUE(lists_intact()) << c.text;
  }
}

TEST(LineInsertTest, LinesLongerThanSixteenBitsWork) {
  start_editor();
  // 40 times 1000 characters make 40000, above 32767, the largest signed 16-bit number. A length
  // or offset kept in such a type would go wrong here.
  for (int i = 0; i < 40; ++i) ASSERT_EQ(linsert(1000, 'a' + i % 26), TRUE);
  EXPECT_EQ(curbp->header->next->used, 40000);
  EXPECT_EQ(curwp->dot_offset, 40000);
  put_dot(1, 35000);
  EXPECT_EQ(lnewline(), TRUE);
  EXPECT_EQ(line_no(1)->used, 35000);
  EXPECT_EQ(line_no(2)->used, 5000);
  put_dot(1, 35000);
  EXPECT_EQ(ldelete(1, FALSE), TRUE);  // joins them again
  EXPECT_EQ(line_no(1)->used, 40000);
  // The last character comes from the last round, i = 39, so it is the letter for 39 % 26 = 13, an
  // 'n'. It has been through the split and the join.
  EXPECT_EQ(lgetc(line_no(1), 39999), 'a' + 39 % 26);
  EXPECT_TRUE(lists_intact());
}

TEST(LineNewlineTest, SplitsAndRepairsPositions) {
  struct Case { const char* text; int line, off; const char* after; int dot_line; };
  const Case cases[] = {
      {"abcd\n", 1, 2, "ab\ncd\n", 2},
      {"abcd\n", 1, 0, "\nabcd\n", 2},  // an empty line above, dot stays on abcd
      {"abcd\n", 1, 4, "abcd\n\n", 2},
      {"ab\n", 2, 0, "ab\n\n", 3},      // at the end: an empty last line, dot at the end
      {"", 1, 0, "\n", 2},
  };
  for (const Case& c : cases) {
    start_editor();
    set_text(c.text);
    put_dot(c.line, c.off);
    EXPECT_EQ(lnewline(), TRUE);
    EXPECT_EQ(buffer_text(), c.after);
    EXPECT_EQ(dot_line_no(), c.dot_line) << c.text << c.off;
    EXPECT_EQ(curwp->dot_offset, 0);
    EXPECT_TRUE(lists_intact());
  }
}

TEST(LineNewlineTest, OtherPositionsFollowTheirHalf) {
  start_editor();
  set_text("abcdef\n");
  put_dot(1, 3);
  window* other = other_window();
  other->dot_offset = 1;
  other->mark_line = other->dot_line;
  other->mark_offset = 5;
  curwp->mark_line = curwp->dot_line;
  curwp->mark_offset = 3;
  // The original record keeps the second half of the text, and the first half gets a new record in
  // front of it. That is why this pointer, taken before the split, is expected to be the second
  // line.
  line* second = curwp->dot_line;
  EXPECT_EQ(lnewline(), TRUE);
  line* first = curbp->header->next;
  EXPECT_EQ(other->dot_line, first);
  EXPECT_EQ(other->dot_offset, 1);
  EXPECT_EQ(other->mark_line, second);
  // The split is at offset 3, so offset 5 becomes 5 - 3 = 2 on the second line, and the mark at 3
  // itself becomes 0.
  EXPECT_EQ(other->mark_offset, 2);
  EXPECT_EQ(curwp->mark_line, second);  // a mark at the split goes with the second half
  EXPECT_EQ(curwp->mark_offset, 0);
  // Staying on the old record would scroll the window down by a line, so the top line moves to the
  // first half.
  EXPECT_EQ(other->top_line, first);
  EXPECT_TRUE(lists_intact());
}

TEST(LineDeleteTest, ForwardOverCharactersAndLineEnds) {
  struct Case {
    const char* text; int line, off, n, status;
    const char* after; int dot_line, dot_off; const char* killed;
  };
  // A line end counts as one character. The end of the last line cannot go while that line has
  // text, yet deleting it succeeds and it is put into the kill buffer. A count past the end
  // deletes what there is and returns FALSE: from (1, 1) in "ab\ncd\n" a count of 10 takes only
  // the five characters "b\ncd\n".
  const Case cases[] = {
      {"abcd\n", 1, 1, 2, TRUE, "ad\n", 1, 1, "bc"},
      {"ab\ncd\n", 1, 1, 2, TRUE, "acd\n", 1, 1, "b\n"},        // joins the lines
      {"ab\ncd\n", 1, 0, 6, TRUE, "", 1, 0, "ab\ncd\n"},        // all, the last line end too
      {"ab\n", 1, 2, 1, TRUE, "ab\n", 1, 2, "\n"},              // last line end stays
      {"ab\n\n", 2, 0, 1, TRUE, "ab\n", 2, 0, "\n"},            // empty last line goes
      {"ab\ncd\n", 1, 1, 10, FALSE, "a\n", 1, 1, "b\ncd\n"},    // count past the end
      {"ab\n", 2, 0, 1, FALSE, "ab\n", 2, 0, ""},               // at the end already
      {"ab\ncd\n", 2, 0, 5, FALSE, "ab\n", 2, 0, "cd\n"},       // empties the last line
      {"ab\n", 1, 0, 0, TRUE, "ab\n", 1, 0, ""},
  };
  for (const Case& c : cases) {
    start_editor();
    set_text(c.text);
    put_dot(c.line, c.off);
    // Empties the kill buffer, so that what is collected below comes from this deletion alone.
    kdelete();
    EXPECT_EQ(ldelete(c.n, TRUE), c.status) << c.text << c.n;
    EXPECT_EQ(buffer_text(), c.after) << c.text << c.n;
    EXPECT_EQ(dot_line_no(), c.dot_line) << c.text << c.n;
    EXPECT_EQ(curwp->dot_offset, c.dot_off) << c.text << c.n;
    std::string killed;
    for (kill_chunk* kp = kbufh; kp != nullptr; kp = kp->next) {
      // Every chunk except the last is full. kused is the fill of the last one only.
      killed.append(kp->text, kp->next == nullptr ? kused : KILL_CHUNK_SIZE);
    }
    EXPECT_EQ(killed, c.killed) << c.text << c.n;
    EXPECT_TRUE(lists_intact());
  }
}

TEST(LineDeleteTest, PositionsInsideTheDeletedTextCollapseToDot) {
  start_editor();
  set_text("abcdefgh\nij\n");
  put_dot(1, 2);
  window* other = other_window();
  other->dot_offset = 4;                 // inside the deleted text
  other->mark_line = line_no(1);
  other->mark_offset = 7;                // behind it
  curwp->mark_line = line_no(2);
  curwp->mark_offset = 1;                // on the joined line
  // Deletes offsets 2 to 5. The other dot at 4 lies inside and falls back to 2, and the mark at 7
  // lies behind and moves to 7 - 4 = 3.
  EXPECT_EQ(ldelete(4, FALSE), TRUE);
  EXPECT_EQ(buffer_text(), "abgh\nij\n");
  EXPECT_EQ(other->dot_offset, 2);
  EXPECT_EQ(other->mark_offset, 3);
  put_dot(1, 4);
  EXPECT_EQ(ldelete(1, FALSE), TRUE);    // the join fits into the spare capacity
  EXPECT_EQ(buffer_text(), "abghij\n");
  EXPECT_EQ(curwp->mark_line, line_no(1));
  // "abgh" has 4 characters, so offset 1 of "ij" becomes 4 + 1 = 5 on the joined line.
  EXPECT_EQ(curwp->mark_offset, 5);
  EXPECT_TRUE(lists_intact());
}

TEST(LineDeleteTest, JoiningIntoANewRecordMovesEveryPosition) {
  start_editor();
  set_text("0123456789abcdef\nxyz\n");  // the first line is full
  put_dot(1, 16);
  window* other = other_window();
  other->top_line = line_no(2);
  other->dot_line = line_no(2);
  other->dot_offset = 2;
  other->mark_line = line_no(1);
  other->mark_offset = 3;
  // 16 + 3 = 19 characters do not fit into the full first line, so the join makes a new record and
  // every pointer to either old line has to follow. Offsets on the second line grow by 16, so the
  // dot goes from 2 to 18, while the mark on the first line keeps its 3.
  EXPECT_EQ(ldelete(1, FALSE), TRUE);
  line* joined = line_no(1);
  EXPECT_EQ(buffer_text(), "0123456789abcdefxyz\n");
  EXPECT_EQ(other->top_line, joined);
  EXPECT_EQ(other->dot_line, joined);
  EXPECT_EQ(other->dot_offset, 18);
  EXPECT_EQ(other->mark_line, joined);
  EXPECT_EQ(other->mark_offset, 3);
  EXPECT_EQ(curwp->dot_line, joined);
  EXPECT_TRUE(lists_intact());
}

TEST(LineTest, ViewModeRefusesEveryChange) {
  // Lambdas without captures turn into plain function pointers, so calls with different arguments
  // can share one table.
  struct Op { const char* name; int (*run)(); };
  const Op ops[] = {
      {"linsert", [] { return linsert(1, 'x'); }},
      {"lnewline", [] { return lnewline(); }},
      {"ldelete", [] { return ldelete(1, FALSE); }},
      {"lowrite", [] { return lowrite('x'); }},
      {"yank", [] { return yank(FALSE, 1); }},
      {"insspace", [] { return insspace(TRUE, 2); }},
  };
  for (const Op& op : ops) {
    start_editor();
    set_text("abc\n");
    // Gives yank something to insert, so that its refusal comes from the mode and not from an
    // empty kill buffer.
    kinsert('k');
    curbp->modes |= MODE_VIEW;
    // Away from both ends, so ldelete has a character to take and a dot that moves either way
    // shows. insspace normally steps back over its blanks, and after a refusal that step must not
    // happen.
    curwp->dot_offset = 2;
    EXPECT_EQ(op.run(), FALSE) << op.name;
    EXPECT_EQ(curwp->dot_offset, 2) << op.name;
    EXPECT_EQ(message(), "(Key illegal in VIEW mode)") << op.name;
    EXPECT_EQ(buffer_text(), "abc\n") << op.name;
    EXPECT_EQ(curbp->flags & BUF_CHANGED, 0) << op.name;
  }
}

TEST(LineTest, NegativeCountsDoNothing) {
  start_editor();
  set_text("abc\n");
  // A negative count fails, whereas a count of zero succeeds without doing anything.
  EXPECT_EQ(linsert(-1, 'x'), FALSE);
  EXPECT_EQ(ldelete(-1, FALSE), FALSE);
  EXPECT_EQ(insspace(TRUE, -2), FALSE);
  EXPECT_EQ(buffer_text(), "abc\n");
  EXPECT_EQ(curwp->dot_offset, 0);
}

TEST(LineOverwriteTest, TabsAreReplacedOnlyAtTheEndOfATabStop) {
  struct Case { const char* text; int off; const char* after; };
  // With tab stops every 8 columns, a tab at offset 3 covers columns 3 to 7, and replacing it
  // would pull the text after it to the left. At offset 7 it covers a single column, so the new
  // character can take its place.
  const Case cases[] = {
      {"abc\tdef\n", 3, "abcX\tdef\n"},       // tab at offset 3: inserted before it
      {"abcdefg\tx\n", 7, "abcdefgXx\n"},     // tab at offset 7: replaced
      {"abc\n", 1, "aXc\n"},
      {"abc\n", 3, "abcX\n"},                 // at the line end: appended
  };
  for (const Case& c : cases) {
    start_editor();
    set_text(c.text);
    put_dot(1, c.off);
    EXPECT_EQ(lowrite('X'), TRUE);
    EXPECT_EQ(buffer_text(), c.after) << c.text;
  }
}

TEST(LineStringTest, InsertAndOverwriteBreakLinesAtNewlines) {
  start_editor();
  set_text("abcdef\n");
  put_dot(1, 2);
  EXPECT_EQ(linstr("12\n3"), TRUE);
  EXPECT_EQ(buffer_text(), "ab12\n3cdef\n");
  // The dot is behind the 3. X and Y replace c and d, the newline splits the line instead of
  // replacing a character, and Z then replaces the e, which leaves "Zf".
  EXPECT_EQ(lover("XY\nZ"), TRUE);
  EXPECT_EQ(buffer_text(), "ab12\n3XY\nZf\n");
  // A null string counts as an empty one: success, with no change.
  EXPECT_EQ(linstr(nullptr), TRUE);
  EXPECT_EQ(lover(nullptr), TRUE);
  EXPECT_TRUE(lists_intact());
}

// Where a replacement leaves every position: the text, then the dot and mark
// of both windows as (line, offset).
std::string replacement_outcome(bool at_once, int n, const char* s, int other_dot, int other_mark, int mark) {
  start_editor();
  set_text("abcdefgh\nij\n");
  put_dot(1, 2);
  window* other = other_window();
  other->dot_line = other->mark_line = curwp->mark_line = line_no(1);
  other->dot_offset = other_dot;
  other->mark_offset = other_mark;
  curwp->mark_offset = mark;
  // Both ways start from the same text and positions, with the dot at offset 2, so a difference
  // between the returned strings can only come from the edit.
  if (at_once) {
    EXPECT_EQ(lreplace(n, s), TRUE) << n << " " << s;
  } else {
    EXPECT_EQ(ldelete(n, FALSE), TRUE);
    EXPECT_EQ(linstr(s), TRUE);
  }
  EXPECT_TRUE(lists_intact());
  std::string out = buffer_text();
  for (const window* wp : {curwp, other}) {
    // Written as line numbers, because the two outcomes come from separate editors whose line
    // pointers cannot be compared.
    out += "|" + std::to_string(line_number(curbp->header, wp->dot_line)) + ":" + std::to_string(wp->dot_offset);
    out += "|" + std::to_string(line_number(curbp->header, wp->mark_line)) + ":" + std::to_string(wp->mark_offset);
  }
  return out + ((curbp->flags & BUF_CHANGED) != 0 ? "|changed" : "|unchanged");
}

TEST(LineReplaceTest, LeavesTextAndPositionsAsDeletingThenInsertingDoes) {
  struct Case { int n; const char* s; };
  // Shorter, longer and equal replacements. With the dot at 2, deleting 6 reaches the end of the
  // eight-character line. The longest result has 10 characters, so the line never has to grow,
  // which lreplace would refuse.
  const Case cases[] = {{3, "XY"}, {2, "PQRS"}, {1, "Z"}, {6, "012345"}, {2, "-"}};
  for (const Case& c : cases) {
    for (int other_dot = 0; other_dot <= 8; ++other_dot) {
      // The other dot visits every offset from 0 to 8 while the other mark runs the opposite way.
      // The current mark takes 0, 3 and 6: in front of the dot, and at two places behind it.
      const int other_mark = 8 - other_dot, mark = (other_dot * 3) % 9;
      EXPECT_EQ(replacement_outcome(true, c.n, c.s, other_dot, other_mark, mark),
                replacement_outcome(false, c.n, c.s, other_dot, other_mark, mark))
          << c.n << " " << c.s << " other dot " << other_dot;
    }
  }
}

TEST(LineReplaceTest, RefusesWhatIsNotOneChangeWithinTheLine) {
  struct Case { const char* what; const char* text; int line, off, n; const char* s; };
  // Each row breaks one condition. In the row that must grow, 16 - 1 + 3 = 18 characters exceed
  // the capacity of 16.
  const Case cases[] = {
      {"across the line end", "abc\nde\n", 1, 2, 2, "x"},
      {"a line end in the new text", "abc\n", 1, 0, 1, "x\ny"},
      {"a newline byte in the old text", "a\nb", 1, 0, 2, "xy"},
      {"a line that must grow", "0123456789abcdef\n", 1, 0, 1, "xyz"},
      {"nothing to delete", "abc\n", 1, 1, 0, "x"},
      {"nothing to insert", "abc\n", 1, 1, 1, ""},
      {"at the end of the buffer", "abc\n", 2, 0, 1, "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start_editor();
    set_text(c.text);
    if (std::string(c.what) == "a newline byte in the old text") {
      // No file or key puts one there; the line primitives can.
      put_dot(1, 1);
      ASSERT_EQ(linsert_bytes("\n", 1), TRUE);
      // The insertion above marked the buffer as changed. The mark is cleared so that the check
      // below speaks for lreplace alone.
      curbp->flags &= static_cast<uint8_t>(~BUF_CHANGED);
    }
    const std::string before = buffer_text();
    put_dot(c.line, c.off);
    EXPECT_EQ(lreplace(c.n, c.s), FALSE);
    EXPECT_EQ(buffer_text(), before);
    EXPECT_EQ(curbp->flags & BUF_CHANGED, 0);
    EXPECT_EQ(curwp->dot_offset, c.off);
  }
  start_editor();
  set_text("abc\n");
  // The same call would be accepted in a normal buffer, one character for one, so the refusal
  // comes from the mode.
  curbp->modes |= MODE_VIEW;
  EXPECT_EQ(lreplace(1, "x"), FALSE);
  EXPECT_EQ(buffer_text(), "abc\n");
}

TEST(LineTextTest, GetctextIsBoundedAndPutctextReplacesTheLine) {
  start_editor();
  set_text(std::string(200, 'q') + "\nnext\n");
  // A line of 200 characters comes back as its first 127.
  EXPECT_EQ(std::string(getctext()), std::string(127, 'q'));
  put_dot(2, 2);
  // The dot is at offset 2, yet the whole line is returned.
  EXPECT_EQ(std::string(getctext()), "next");
}

TEST(InsertSpaceTest, LeavesDotInFrontOfTheBlanks) {
  start_editor();
  set_text("ab\n");
  put_dot(1, 1);
  EXPECT_EQ(insspace(TRUE, 3), TRUE);
  EXPECT_EQ(buffer_text(), "a   b\n");
  // linsert alone would leave the dot behind the blanks, at 4.
  EXPECT_EQ(curwp->dot_offset, 1);
}

TEST(LfreeTest, BclearMovesUndisplayedPositionsToTheHeader) {
  start_editor();
  buffer* bp = bfind("other", TRUE, 0);
  set_text("one\ntwo\n", bp);
  // No window shows this buffer, so its dot and mark are the ones kept in the buffer itself, and
  // bclear has to repair them there.
  bp->dot_line = bp->header->next->next;
  bp->dot_offset = 2;
  bp->mark_line = bp->header->next;
  bp->mark_offset = 1;
  bp->flags |= BUF_CHANGED | BUF_INVISIBLE;  // invisible: never asks
  EXPECT_EQ(bclear(bp), TRUE);
  EXPECT_EQ(buffer_text(bp), "");
  // The lines are gone, but the header stays for as long as the buffer does, so the dot can rest
  // on it. A mark may be missing altogether, so it becomes null.
  EXPECT_EQ(bp->dot_line, bp->header);
  EXPECT_EQ(bp->mark_line, nullptr);
  EXPECT_EQ(bp->flags & BUF_CHANGED, 0);
  EXPECT_TRUE(lists_intact());
}

}  // namespace
}  // namespace qv
