// getfile: the buffer that holds a file, or a new buffer named after it.
#include <gtest/gtest.h>

#include <string>

#include "files/files.h"
#include "support/tempfiles.h"
#include "support/editor.h"
#include "support/memterm.h"

namespace qv {
namespace {

using qvtest::TempDir;

class GetfileTest : public ::testing::Test {
 protected:
  void SetUp() override { qvtest::start_editor(); }
  TempDir dir;
};

TEST_F(GetfileTest, NewBufferNamedAfterTheFileThenTheOldBuffer) {
  std::string fn = dir.file("notes.txt");
  qvtest::write_bytes(fn, "a\nb\n");
  buffer* mainbp = curbp;
  EXPECT_EQ(getfile(fn.c_str(), FALSE), STATUS_TRUE);
  EXPECT_EQ(qvtest::message(), "(Read 2 lines)");
  EXPECT_STREQ(curbp->name, "notes.txt");
  EXPECT_EQ(curwp->buf, curbp);
  EXPECT_EQ(curbp->window_count, 1);
  EXPECT_EQ(mainbp->window_count, 0);
  EXPECT_TRUE(qvtest::lists_intact());

  // The second time the file is not read again.
  buffer* notes = curbp;
  qvtest::write_bytes(fn, "changed on disk\n");
  EXPECT_EQ(swbuffer(mainbp), STATUS_TRUE);
  EXPECT_EQ(getfile(fn.c_str(), FALSE), STATUS_TRUE);
  EXPECT_EQ(qvtest::message(), "(Old buffer)");
  EXPECT_EQ(curbp, notes);
  EXPECT_EQ(qvtest::buffer_text(), "a\nb\n");
  EXPECT_TRUE(qvtest::lists_intact());
}

TEST_F(GetfileTest, NamesMatchExactlySoDotSlashIsAnotherFile) {
  std::string fn = dir.file("x");
  qvtest::write_bytes(fn, "x\n");
  ASSERT_EQ(getfile(fn.c_str(), FALSE), STATUS_TRUE);
  buffer* first = curbp;
  std::string other = dir.path + "/./x";
  // The name "x" is taken: the prompt gets "x2".
  qvtest::press("x2 RET");
  EXPECT_EQ(getfile(other.c_str(), FALSE), STATUS_TRUE);
  EXPECT_NE(curbp, first);
  EXPECT_STREQ(curbp->name, "x2");
  EXPECT_TRUE(qvtest::lists_intact());
}

TEST_F(GetfileTest, EmptyBufferNameReplacesTheBufferOfThatName) {
  ASSERT_NE(bfind("x", TRUE, 0), nullptr);
  buffer* x = bfind("x", FALSE, 0);
  qvtest::set_text("old\n", x);
  std::string fn = dir.file("x");
  qvtest::write_bytes(fn, "from disk\n");
  qvtest::press("RET");
  EXPECT_EQ(getfile(fn.c_str(), FALSE), STATUS_TRUE);
  EXPECT_EQ(curbp, x);
  EXPECT_EQ(qvtest::buffer_text(), "from disk\n");
  EXPECT_TRUE(qvtest::lists_intact());
}

TEST_F(GetfileTest, AbortedBufferNameChangesNothing) {
  ASSERT_NE(bfind("x", TRUE, 0), nullptr);
  buffer* before = curbp;
  std::string fn = dir.file("x");
  qvtest::write_bytes(fn, "y\n");
  qvtest::press("^G");
  EXPECT_EQ(getfile(fn.c_str(), FALSE), STATUS_ABORT);
  EXPECT_EQ(curbp, before);
  EXPECT_TRUE(qvtest::lists_intact());
}

// The window must never show a buffer while pointing into another one's
// lines, even when the read stops before it resets the window.
TEST_F(GetfileTest, WindowStaysConsistentWhenTheReadStopsEarly) {
  qvtest::set_text("main text\n");
  buffer* x = bfind("x", TRUE, 0);
  qvtest::set_text("changed x\n", x);
  x->flags |= BUF_CHANGED;
  std::string fn = dir.file("x");
  qvtest::write_bytes(fn, "disk\n");
  qvtest::press("RET n");  // take buffer x, then refuse to discard its changes
  EXPECT_EQ(getfile(fn.c_str(), FALSE), STATUS_FALSE);
  EXPECT_EQ(curbp, x);
  EXPECT_EQ(qvtest::buffer_text(), "changed x\n");
  EXPECT_TRUE(qvtest::lists_intact());
}

TEST_F(GetfileTest, ViewFileOfAMissingFileIsNotInViewMode) {
  std::string fn = dir.file("absent");
  qvtest::type(fn + "\r");
  EXPECT_EQ(viewfile(FALSE, 1), STATUS_FALSE);
  EXPECT_EQ(qvtest::message(), "(New file)");
  EXPECT_FALSE(curbp->modes & MODE_VIEW);
  qvtest::write_bytes(dir.file("there"), "t\n");
  qvtest::type(dir.file("there") + "\r");
  EXPECT_EQ(viewfile(FALSE, 1), STATUS_TRUE);
  EXPECT_TRUE(curbp->modes & MODE_VIEW);
  // change-file-name makes it editable again.
  qvtest::press("renamed RET");
  EXPECT_EQ(filename(FALSE, 1), STATUS_TRUE);
  EXPECT_FALSE(curbp->modes & MODE_VIEW);
  EXPECT_STREQ(curbp->file_name, "renamed");
  qvtest::press("RET");
  EXPECT_EQ(filename(FALSE, 1), STATUS_TRUE);
  EXPECT_STREQ(curbp->file_name, "");
}

}  // namespace
}  // namespace qv
