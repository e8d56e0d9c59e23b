/*
 * Checks the buffer list and how a window moves between buffers: creation and lookup by name, the
 * state after start-up, switching, deletion, and the test for unsaved changes. The tests share the
 * editor's globals (bheadp, curbp, curwp, blistp), so they begin with start_editor() to drop what
 * an earlier test left. List order is compared as one string, and lists_intact() is called after
 * the steps that relink buffers or windows.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/core.h"
#include "support/editor.h"

namespace qv {
namespace {

using qvtest::buffer_text;
using qvtest::lists_intact;
using qvtest::message;
using qvtest::put_dot;
using qvtest::set_text;
using qvtest::start_editor;

// Follows the next links from bheadp and puts a space behind each name, so expected strings end in
// a space too.
std::string list_order() {
  std::string s;
  for (buffer* bp = bheadp; bp != nullptr; bp = bp->next) s += std::string(bp->name) + " ";
  return s;
}

TEST(BfindTest, CreatesInNameOrderAndFindsExactly) {
  start_editor();
  // Set before the buffers are made, because a new buffer takes its modes from gmode; bp->modes is
  // checked against it below.
  gmode = MODE_WRAP;
  for (const char* name : {"b", "a", "c", "ab"}) ASSERT_NE(bfind(name, TRUE, 0), nullptr);
  EXPECT_EQ(list_order(), "*List* a ab b c main ");
  buffer* bp = bfind("ab", FALSE, 0);
  ASSERT_NE(bp, nullptr);
  EXPECT_EQ(bp->modes, MODE_WRAP);
  EXPECT_EQ(bp->active, TRUE);
  // An empty buffer is a header line linked to itself, and dot rests on that header.
  EXPECT_EQ(bp->header->next, bp->header);
  EXPECT_EQ(bp->dot_line, bp->header);
  EXPECT_EQ(bfind("A", FALSE, 0), nullptr);
  EXPECT_EQ(bfind("zz", FALSE, 0), nullptr);
  EXPECT_EQ(list_order(), "*List* a ab b c main ");
  // Too long a name is cut to the field, never written past it.
  buffer* lp = bfind("a-very-long-buffer-name", TRUE, 0);
  // 15 characters are kept. The lookup has to cut the name in the same way, or the full name would
  // not find this buffer again.
  EXPECT_STREQ(lp->name, "a-very-long-buf");
  EXPECT_EQ(bfind("a-very-long-buffer-name", FALSE, 0), lp);
  EXPECT_TRUE(lists_intact());
}

TEST(EdinitTest, OneWindowOverTheScreenOnMain) {
  start_editor(24, 80);
  EXPECT_STREQ(curbp->name, "main");
  EXPECT_EQ(wheadp, curwp);
  EXPECT_EQ(curwp->next, nullptr);
  EXPECT_EQ(curwp->rows, 22);
  EXPECT_EQ(curwp->top_row, 0);
  EXPECT_EQ(curbp->window_count, 1);
  ASSERT_NE(blistp, nullptr);
  EXPECT_STREQ(blistp->name, "*List*");
  EXPECT_EQ(blistp->flags, BUF_INVISIBLE);
  EXPECT_TRUE(lists_intact());
}

TEST(SwbufferTest, RestoresDotAndMarkAndSharesThemBetweenWindows) {
  start_editor();
  set_text("one\ntwo\nthree\n");
  put_dot(2, 1);
  curwp->mark_line = qvtest::line_no(3);
  curwp->mark_offset = 4;
  buffer* a = curbp;
  buffer* b = bfind("b", TRUE, 0);
  EXPECT_EQ(swbuffer(b), TRUE);
  EXPECT_EQ(curbp, b);
  // Without a window, a holds its own dot, which the later swbuffer(a) puts back into the window.
  EXPECT_EQ(a->window_count, 0);
  EXPECT_EQ(a->dot_offset, 1);
  EXPECT_EQ(curwp->dot_line, b->header);
  EXPECT_TRUE(lists_intact());
  EXPECT_EQ(swbuffer(a), TRUE);
  EXPECT_EQ(qvtest::dot_line_no(), 2);
  EXPECT_EQ(curwp->dot_offset, 1);
  EXPECT_EQ(curwp->mark_line, qvtest::line_no(3));
  EXPECT_EQ(curwp->mark_offset, 4);
  EXPECT_NE(curwp->flags & (REDRAW_FORCE | REDRAW_HARD | REDRAW_MODE), 0);
  // A second window onto a takes its positions from the first.
  ASSERT_EQ(splitwind(FALSE, 1), TRUE);
  window* first = curwp;
  window* second = curwp == wheadp ? wheadp->next : wheadp;
  // The second window now stands at 3:2 while the first left a at 2:1; on return the first must
  // get 3:2.
  second->dot_line = qvtest::line_no(3);
  second->dot_offset = 2;
  EXPECT_EQ(swbuffer(b), TRUE);
  EXPECT_EQ(a->window_count, 1);
  EXPECT_EQ(swbuffer(a), TRUE);
  EXPECT_EQ(first->dot_line, qvtest::line_no(3));
  EXPECT_EQ(first->dot_offset, 2);
  EXPECT_EQ(a->window_count, 2);
  EXPECT_TRUE(lists_intact());
}

TEST(ZotbufTest, RefusesDisplayedBuffersAndDeletesOthers) {
  start_editor();
  EXPECT_EQ(zotbuf(curbp), FALSE);
  EXPECT_EQ(message(), "Buffer is being displayed");
  buffer* bp = bfind("x", TRUE, 0);
  set_text("text\n", bp);
  EXPECT_EQ(zotbuf(bp), TRUE);
  EXPECT_EQ(bfind("x", FALSE, 0), nullptr);
  EXPECT_EQ(list_order(), "*List* main ");
  EXPECT_TRUE(lists_intact());
}

TEST(AnycbTest, CountsOnlyChangedVisibleBuffers) {
  start_editor();
  EXPECT_EQ(anycb(), FALSE);
  // The list buffer is invisible, so its changed flag must not count; the truncated buffer t below
  // is visible and does.
  blistp->flags |= BUF_CHANGED;
  EXPECT_EQ(anycb(), FALSE);
  bfind("t", TRUE, BUF_TRUNCATED)->flags |= BUF_CHANGED;
  EXPECT_EQ(anycb(), TRUE);
}

}  // namespace
}  // namespace qv
