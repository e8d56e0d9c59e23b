/*
 * Tests the commands that list, switch, name, kill and clear buffers, calling each one directly as
 * a function. Each editor test begins with start_editor, which leaves a current buffer "main" and
 * an invisible "*List*". Commands that prompt read replies queued beforehand with press (key
 * names) or type (raw characters), so the keys must go in before the call. Results are read from
 * the returned status, the globals such as curbp and blistp, and the buffer text. Where buffers or
 * windows were changed, lists_intact usually checks the linked lists afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/app.h"
#include "core/core.h"
#include "support/editor.h"
#include "support/memterm.h"

namespace qv {
namespace {

using qvtest::buffer_text;
using qvtest::lists_intact;
using qvtest::message;
using qvtest::set_text;
using qvtest::start_editor;
using qvtest::press;
using qvtest::type;

TEST(ListBuffersTest, TheListingLayout) {
  start_editor();
  buffer* prog = bfind("prog", TRUE, 0);
  std::string text;
  // The size column counts line breaks too: 12 lines of 9 digits plus a break give 120.
  for (int i = 0; i < 12; ++i) text += "123456789\n";  // 120 characters
  set_text(text, prog);
  prog->flags |= BUF_CHANGED;
  prog->modes = MODE_CMODE;
  strncpy(prog->file_name, "prog", FILE_NAME_LEN - 1);
  window* before = curwp;
  EXPECT_EQ(listbuffers(FALSE, 1), TRUE);
  EXPECT_EQ(buffer_text(blistp),
            "ACT MODES         Size Buffer        File\n"
            "--- -----         ---- ------        ----\n"
            "    ..........         Global Modes\n"
            "@   ..........       0 main\n"
            "@*  .C........     120 prog          prog\n");
  EXPECT_EQ(curwp, before);
  EXPECT_EQ(blistp->window_count, 1);
  // The listing may be put above or below the current window, so both places are tried; this
  // relies on there being just two windows.
  window* shown = wheadp->buf == blistp ? wheadp : wheadp->next;
  ASSERT_EQ(shown->buf, blistp);
  EXPECT_EQ(shown->dot_line, lforw(blistp->header));
  EXPECT_TRUE(lists_intact());
  // Again, with an argument: invisible buffers too, into the same window.
  gmode = MODE_WRAP | MODE_ASAVE;
  // Each change shows in prog's row: inactive drops the @, truncated adds #, and MODE_DOS adds the
  // final D beside the C already set. The new gmode alters only the Global Modes row, as existing
  // buffers keep their own modes.
  prog->active = FALSE;
  prog->flags |= BUF_TRUNCATED;
  prog->modes |= MODE_DOS;
  EXPECT_EQ(listbuffers(TRUE, 1), TRUE);
  // The listing's own size is taken while it is being built: two heading lines of 42 characters
  // and the 36 of the Global Modes line, breaks included, make 120.
  EXPECT_EQ(buffer_text(blistp),
            "ACT MODES         Size Buffer        File\n"
            "--- -----         ---- ------        ----\n"
            "    W.......A.         Global Modes\n"
            "@   ..........     120 *List*\n"  // the listing as far as built
            "@   ..........       0 main\n"
            " *# .C.......D     120 prog          prog\n");
  EXPECT_EQ(blistp->window_count, 1);
  EXPECT_TRUE(lists_intact());
}

TEST(ListBuffersTest, LargeSizesWidenTheColumn) {
  start_editor();
  set_text(std::string(9999999, 'x') + "\n");  // exactly 10,000,000 characters
  EXPECT_EQ(listbuffers(FALSE, 1), TRUE);
  // The line before the header line is the buffer's last, here the row of main, the only visible
  // buffer.
  line* lp = lback(blistp->header);
  EXPECT_EQ(std::string(ltext(lp), llength(lp)), "@   .......... 10000000 main");
}

TEST(LtoaTest, RightAlignsInTheWidth) {
  char buf[32];
  EXPECT_STREQ(ltoa(buf, 7, 0), "      0");
  EXPECT_STREQ(ltoa(buf, 7, 1234567), "1234567");
  // The width is a minimum: eight digits in a width of 7 come out whole, not cut.
  EXPECT_STREQ(ltoa(buf, 7, 12345678), "12345678");
  EXPECT_STREQ(ltoa(buf, 3, 9), "  9");
}

TEST(NextBufferTest, SkipsInvisibleBuffersAndWraps) {
  start_editor();
  EXPECT_EQ(nextbuffer(FALSE, 1), FALSE);  // main is the only visible buffer
  EXPECT_STREQ(curbp->name, "main");
  for (const char* name : {"a", "b", "c"}) bfind(name, TRUE, 0);
  ASSERT_EQ(swbuffer(bfind("b", FALSE, 0)), TRUE);
  // main can go only once b is shown in its place. Two steps from b then pass c and wrap round to
  // a.
  ASSERT_EQ(zotbuf(bfind("main", FALSE, 0)), TRUE);
  EXPECT_EQ(nextbuffer(TRUE, 2), TRUE);
  EXPECT_STREQ(curbp->name, "a");
  EXPECT_EQ(nextbuffer(FALSE, 7), TRUE);  // no argument: one step
  EXPECT_STREQ(curbp->name, "b");
  EXPECT_EQ(nextbuffer(TRUE, 0), FALSE);
  EXPECT_EQ(nextbuffer(TRUE, -1), FALSE);
  EXPECT_STREQ(curbp->name, "b");
  EXPECT_TRUE(lists_intact());
}

TEST(UseBufferTest, SelectsOrCreatesByName) {
  start_editor();
  gmode = MODE_EXACT;
  press("fresh RET");
  EXPECT_EQ(usebuffer(FALSE, 1), TRUE);
  EXPECT_STREQ(curbp->name, "fresh");
  // A newly created buffer takes its modes from gmode.
  EXPECT_EQ(curbp->modes, MODE_EXACT);
  EXPECT_EQ(curbp->active, TRUE);
  press("main RET");
  EXPECT_EQ(usebuffer(FALSE, 1), TRUE);
  EXPECT_STREQ(curbp->name, "main");
  press("^G");
  EXPECT_EQ(usebuffer(FALSE, 1), STATUS_ABORT);
  EXPECT_STREQ(curbp->name, "main");
  EXPECT_TRUE(lists_intact());
}

TEST(KillBufferCommandTest, RefusesShownBuffersAndIgnoresUnknownOnes) {
  // gone tells whether "spare" has disappeared, whichever name was typed. Killing "*List*" reports
  // TRUE although the buffer stays.
  struct Case { const char* keys; int status; const char* shown; bool gone; };
  const Case cases[] = {
      {"main\r", FALSE, "Buffer is being displayed", false},
      {"nosuch\r", TRUE, "", false},
      {"*List*\r", TRUE, "", false},
      {"spare\r", TRUE, "", true},
  };
  for (const Case& c : cases) {
    start_editor();
    bfind("spare", TRUE, 0);
    type(c.keys);
    EXPECT_EQ(killbuffer(FALSE, 1), c.status) << c.keys;
    if (c.status == FALSE) {
      EXPECT_EQ(message(), c.shown);
    }
    EXPECT_EQ(bfind("spare", FALSE, 0) == nullptr, c.gone) << c.keys;
    EXPECT_NE(bfind("*List*", FALSE, 0), nullptr);
    EXPECT_TRUE(lists_intact());
  }
}

TEST(NameBufferTest, AsksAgainWhileTheNameIsTaken) {
  start_editor();
  bfind("taken", TRUE, 0);
  press("taken RET free RET");
  EXPECT_EQ(namebuffer(FALSE, 1), TRUE);
  EXPECT_STREQ(curbp->name, "free");
  // An empty queue proves that the refused name and the second reply were both read.
  EXPECT_TRUE(qvtest::mem.keys.empty());
  press("free RET");
  EXPECT_EQ(namebuffer(FALSE, 1), TRUE);  // its own name is fine
  EXPECT_STREQ(curbp->name, "free");
  press("^G");
  // Aborting this prompt gives FALSE, where usebuffer gives STATUS_ABORT.
  EXPECT_EQ(namebuffer(FALSE, 1), FALSE);
  EXPECT_STREQ(curbp->name, "free");
}

TEST(UnmarkTest, ClearsTheChangedFlag) {
  start_editor();
  linsert(1, 'x');
  ASSERT_NE(curbp->flags & BUF_CHANGED, 0);
  EXPECT_EQ(unmark(FALSE, 1), TRUE);
  EXPECT_EQ(curbp->flags & BUF_CHANGED, 0);
  // The mode line must be redrawn as well, or it would go on showing the changed mark.
  EXPECT_NE(curwp->flags & REDRAW_MODE, 0);
}

TEST(BclearTest, AsksBeforeDiscardingChanges) {
  struct Case { const char* answer; int status; const char* after; };
  // "\x07" is ^G: it aborts, and like "n" leaves the text alone, but with a status of its own.
  const Case cases[] = {{"n", FALSE, "keep\n"}, {"\x07", STATUS_ABORT, "keep\n"}, {"y", TRUE, ""}};
  for (const Case& c : cases) {
    start_editor();
    set_text("keep\n");
    curbp->flags |= BUF_CHANGED;
    type(c.answer);
    EXPECT_EQ(bclear(curbp), c.status) << c.answer;
    EXPECT_EQ(buffer_text(), c.after) << c.answer;
    EXPECT_TRUE(lists_intact());
  }
}

}  // namespace
}  // namespace qv
