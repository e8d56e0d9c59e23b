// Restricted mode seen from the macro language: no variable opens a way
// around the refusals of the file commands.
#include <gtest/gtest.h>

#include <string>

#include "macro_fixture.h"

namespace {

using namespace qvtest;

TEST(RestrictedMacro, FileNameVariableIsRefusedSoSaveFileCannotWriteElsewhere) {
  start_editor();
  set_text("text\n");
  qv::restflag = qv::TRUE;
  qv::update(qv::TRUE);
  EXPECT_EQ(run_line("set $cfname \"/tmp/qv-restricted-escape\""), qv::FALSE);
  EXPECT_EQ(message(), "(That command is RESTRICTED)");
  EXPECT_STREQ(qv::curbp->file_name, "");
  qv::curbp->flags |= qv::BUF_CHANGED;
  EXPECT_EQ(run_line("save-file"), qv::FALSE);
  EXPECT_EQ(buffer_text(), "text\n");

  // Reading it is harmless, and without -r the variable works as before.
  qv::restflag = qv::FALSE;
  EXPECT_EQ(run_line("set $cfname \"named.txt\""), qv::TRUE);
  EXPECT_STREQ(qv::curbp->file_name, "named.txt");
}

TEST(StoreMode, DeletingTheBufferBeingFilledEndsStoreMode) {
  start_editor();
  set_text("");
  // Typed at the keyboard, store-macro only sets the mode for the next run.
  ASSERT_EQ(run_line("1 store-macro"), qv::TRUE);
  ASSERT_TRUE(qv::mstore);
  // delete-buffer leaves invisible buffers alone, but a file run by
  // execute-file may be the one being filled, and its buffer goes after the run.
  qv::buffer* target = qv::bstore;
  ASSERT_NE(target, nullptr);
  ASSERT_EQ(qv::zotbuf(target), qv::TRUE);
  EXPECT_FALSE(qv::mstore);
  EXPECT_EQ(qv::bstore, nullptr);
  // The next buffer runs its lines instead of storing them into freed memory.
  EXPECT_EQ(run_macro("insert-string \"ran\"\n"), qv::TRUE);
  EXPECT_EQ(buffer_text(), "ran\n");
  EXPECT_TRUE(lists_intact());
}

}  // namespace
