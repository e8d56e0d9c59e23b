// The text model linked with nothing above it (no display, keys, files or
// macros): every call it makes up the layers finds its table entry empty and
// takes the safe default, and editing works all the same. The program links
// qv_core alone; it would not link if core called above it directly.
#include <gtest/gtest.h>

#include <string>

#include "core/core.h"
#include "core/message.h"
#include "core/undo.h"

namespace qv {
namespace {

std::string text_of(const buffer* bp) {
  std::string s;
  for (const line* lp = lforw(bp->header); lp != bp->header; lp = lforw(lp)) {
    s.append(ltext(lp), static_cast<size_t>(llength(lp)));
    s += '\n';
  }
  return s;
}

TEST(CoreAlone, EditsWithEveryUpcallEmpty) {
  edinit("main");
  ASSERT_NE(curwp, nullptr);
  EXPECT_EQ(curwp->rows, 22);  // the screen of no display: 24 rows, the last the message line
  ASSERT_EQ(linstr("one\ntwo\nthree"), TRUE);
  EXPECT_EQ(text_of(curbp), "one\ntwo\nthree\n");
  // Mark, kill and yank: the kill goes to no clipboard.
  ASSERT_EQ(gotobob(FALSE, 1), TRUE);
  ASSERT_EQ(setmark(FALSE, 1), TRUE);  // "(Mark set)" goes nowhere
  ASSERT_EQ(forwline(FALSE, 1), TRUE);
  ASSERT_EQ(killregion(FALSE, 1), TRUE);
  EXPECT_EQ(text_of(curbp), "two\nthree\n");
  ASSERT_EQ(gotoeob(FALSE, 1), TRUE);
  undo_boundary(false);  // as the command loop closes each command's step
  ASSERT_EQ(yank(FALSE, 1), TRUE);
  EXPECT_EQ(text_of(curbp), "two\nthree\none\n\n");
  // Past the end: the bell rings nowhere, the status says so.
  EXPECT_EQ(forwchar(FALSE, 5), FALSE);
  EXPECT_EQ(undo(FALSE, 1), TRUE);
  EXPECT_EQ(text_of(curbp), "two\nthree\n");
  // Windows: the window hook has nothing to run.
  ASSERT_EQ(splitwind(FALSE, 1), TRUE);
  ASSERT_EQ(nextwind(FALSE, 1), TRUE);
  ASSERT_EQ(onlywind(FALSE, 1), TRUE);
  // A buffer never shown: no file layer reads it; deleting it tells no macro store.
  buffer* other = bfind("other", TRUE, 0);
  ASSERT_NE(other, nullptr);
  other->active = FALSE;
  strncpy(other->file_name, "/nonexistent/other.txt", FILE_NAME_LEN - 1);
  buffer* main = curbp;
  ASSERT_EQ(swbuffer(other), TRUE);
  EXPECT_EQ(text_of(other), "");
  ASSERT_EQ(swbuffer(main), TRUE);
  EXPECT_EQ(zotbuf(other), TRUE);
  EXPECT_EQ(bfind("other", FALSE, 0), nullptr);
  // A changed buffer is not cleared: the question is answered no.
  main->flags |= BUF_CHANGED;
  EXPECT_EQ(bclear(main), FALSE);
  EXPECT_EQ(text_of(main), "two\nthree\n");
  EXPECT_EQ(mlwrite("(%d lines)", 2), TRUE);
  core_reset();
  EXPECT_EQ(bheadp, nullptr);
}

}  // namespace
}  // namespace qv
