// ifile and insert-file: a file's lines before the line that holds dot.
#include <gtest/gtest.h>

#include <string>

#include "files/files.h"
#include "support/tempfiles.h"
#include "support/editor.h"
#include "support/memterm.h"

namespace qv {
namespace {

using qvtest::TempDir;

// Gives each test a freshly started editor and a temporary directory of its own, in which the
// tests create the files to insert.
class IfileTest : public ::testing::Test {
 protected:
  void SetUp() override { qvtest::start_editor(); }
  TempDir dir;
};

TEST_F(IfileTest, InsertsBeforeDotLineWithMarkOnTheFirstNewLine) {
  // dot_line is the line dot starts on, and first_new is the number of the first inserted line,
  // which equals dot_line because the new lines push dot's line down.
  struct Case { int dot_line; std::string file; std::string text; const char* msg; int first_new; };
  const Case cases[] = {
      {2, "x\ny\n", "one\nx\ny\ntwo\n", "(Inserted 2 lines)", 2},
      {1, "x\n", "x\none\ntwo\n", "(Inserted 1 line)", 1},
      {3, "x\ny\nz", "one\ntwo\nx\ny\nz\n", "(Inserted 3 lines)", 3},  // dot at the end
  };
  for (const Case& c : cases) {
    qvtest::set_text("one\ntwo\n");
    qvtest::put_dot(c.dot_line, 0);
    line* dot_before = curwp->dot_line;
    std::string fn = dir.file("ins");
    qvtest::write_bytes(fn, c.file);
    EXPECT_EQ(ifile(fn.c_str()), STATUS_TRUE);
    EXPECT_EQ(qvtest::buffer_text(), c.text);
    EXPECT_EQ(qvtest::message(), c.msg);
    EXPECT_EQ(curwp->dot_line, dot_before);
    EXPECT_EQ(curwp->dot_offset, 0);
    EXPECT_EQ(curwp->mark_line, qvtest::line_no(c.first_new));
    EXPECT_TRUE(curbp->flags & BUF_CHANGED);
    EXPECT_TRUE(qvtest::lists_intact());
  }
}

TEST_F(IfileTest, EmptyFileInsertsNothingAndSaysZeroLine) {
  qvtest::set_text("one\ntwo\n");
  // Dot starts at offset 1 so that the last check can show ifile moving it to the line start even
  // when nothing is inserted.
  qvtest::put_dot(2, 1);
  std::string fn = dir.file("empty");
  qvtest::write_bytes(fn, "");
  EXPECT_EQ(ifile(fn.c_str()), STATUS_TRUE);
  EXPECT_EQ(qvtest::message(), "(Inserted 0 line)");
  EXPECT_EQ(qvtest::buffer_text(), "one\ntwo\n");
  EXPECT_EQ(qvtest::dot_line_no(), 2);
  EXPECT_EQ(curwp->dot_offset, 0);
}

TEST_F(IfileTest, MissingFileSaysNoSuchFileButMarksTheBufferChanged) {
  qvtest::set_text("one\n");
  std::string fn = dir.file("absent");
  EXPECT_EQ(ifile(fn.c_str()), STATUS_FALSE);
  EXPECT_EQ(qvtest::message(), "(No such file)");
  EXPECT_EQ(qvtest::buffer_text(), "one\n");
  EXPECT_TRUE(curbp->flags & BUF_CHANGED);
}

TEST_F(IfileTest, InsertFileRefusesInViewMode) {
  qvtest::set_text("one\n");
  curbp->modes |= MODE_VIEW;
  // No file name has been queued, so the refusal has to come without reading a reply.
  EXPECT_EQ(insfile(FALSE, 1), STATUS_FALSE);
  EXPECT_EQ(qvtest::message(), "(Key illegal in VIEW mode)");
  EXPECT_EQ(qvtest::buffer_text(), "one\n");
}

TEST_F(IfileTest, InsertFileCommandReadsTheNameAndInserts) {
  qvtest::set_text("one\n");
  std::string fn = dir.file("ins");
  qvtest::write_bytes(fn, "new\n");
  // The name is queued before the call, and the carriage return ends the reply to the prompt.
  qvtest::type(fn + "\r");
  EXPECT_EQ(insfile(FALSE, 1), STATUS_TRUE);
  EXPECT_EQ(qvtest::buffer_text(), "new\none\n");
}

}  // namespace
}  // namespace qv
