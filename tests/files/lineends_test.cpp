// Line ends: a file whose every line ends in CR LF is read without the CRs in
// DOS mode and written back with them; anything else is kept byte for byte.
#include <gtest/gtest.h>

#include <string>

#include "files/files.h"
#include "support/tempfiles.h"
#include "support/editor.h"
#include "support/memterm.h"

namespace qv {
namespace {

using qvtest::TempDir;

class LineEndsTest : public ::testing::Test {
 protected:
  void SetUp() override { qvtest::start_editor(); }
  TempDir dir;
  // Saves curbp to its file and returns the bytes written.
  std::string save() {
    curbp->flags |= BUF_CHANGED;
    EXPECT_EQ(filesave(FALSE, 1), STATUS_TRUE);
    return qvtest::read_bytes(curbp->file_name);
  }
};

TEST_F(LineEndsTest, DosFilesLoseTheirCrsAndGetThemBack) {
  struct Case {
    const char* what;
    std::string bytes;  // the file
    bool dos;           // read in DOS mode
    std::string text;   // the buffer
    std::string saved;  // written back unchanged
  };
  const Case cases[] = {
      {"all CR LF", "one\r\ntwo\r\n", true, "one\ntwo\n", "one\r\ntwo\r\n"},
      {"last line without a line end", "a\r\nb", true, "a\nb\n", "a\r\nb\r\n"},
      {"a CR in a line stays", "x\ry\r\n\r\n", true, "x\ry\n\n", "x\ry\r\n\r\n"},
      {"CR CR LF keeps one CR", "z\r\r\n", true, "z\r\n", "z\r\r\n"},
      {"a bare LF first makes it mixed", "u\nd\r\n", false, "u\nd\r\n", "u\nd\r\n"},
      {"a bare LF after CR LF lines makes it mixed", "d\r\ne\r\nu\nf\r\n", false,
       "d\r\ne\r\nu\nf\r\n", "d\r\ne\r\nu\nf\r\n"},
      {"plain LF", "p\nq\n", false, "p\nq\n", "p\nq\n"},
      {"a last line ending in CR without LF", "a\nb\r", false, "a\nb\r\n", "a\nb\r\n"},
      {"only a CR-ended last line", "b\r", false, "b\r\n", "b\r\n"},
      {"empty", "", false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string fn = dir.file("f");
    qvtest::write_bytes(fn, c.bytes);
    curbp->modes |= MODE_DOS;  // the file decides, not what the buffer had
    EXPECT_EQ(readin(fn.c_str(), FALSE), STATUS_TRUE);
    EXPECT_EQ((curbp->modes & MODE_DOS) != 0, c.dos);
    EXPECT_EQ(qvtest::buffer_text(), c.text);
    EXPECT_TRUE(qvtest::lists_intact());
    EXPECT_EQ(save(), c.saved);
  }
}

TEST_F(LineEndsTest, TheModeChoosesTheLineEndsOfTheNextSave) {
  const std::string fn = dir.file("f");
  qvtest::write_bytes(fn, "a\r\nb\r\n");
  ASSERT_EQ(readin(fn.c_str(), FALSE), STATUS_TRUE);
  curbp->modes &= ~MODE_DOS;
  EXPECT_EQ(save(), "a\nb\n");
  curbp->modes |= MODE_DOS;
  EXPECT_EQ(save(), "a\r\nb\r\n");
}

TEST_F(LineEndsTest, EncipheredDosFilesRoundTrip) {
  const std::string fn = dir.file("f");
  qvtest::set_text("secret one\nsecret two\n");
  qv::strncpy(curbp->file_name, fn.c_str(), FILE_NAME_LEN - 1);
  curbp->modes |= MODE_CRYPT | MODE_DOS;
  qvtest::type("key\r");
  const std::string bytes = save();
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  EXPECT_EQ(bytes.find("secret"), std::string::npos);
  curbp->modes &= ~MODE_DOS;
  ASSERT_EQ(readin(fn.c_str(), FALSE), STATUS_TRUE);
  EXPECT_EQ(qvtest::buffer_text(), "secret one\nsecret two\n");
  EXPECT_TRUE(curbp->modes & MODE_DOS);
}

// insert-file gives the inserted lines the buffer's line ends.
TEST_F(LineEndsTest, InsertedDosLinesTakeTheBuffersLineEnds) {
  struct Case {
    bool buffer_dos;
    std::string inserted;
    std::string saved;
  };
  const Case cases[] = {
      {true, "i\r\nj\r\n", "i\r\nj\r\nbase\r\n"},
      {false, "i\r\nj\r\n", "i\nj\nbase\n"},
      {true, "i\nj\n", "i\r\nj\r\nbase\r\n"},
      {false, "i\nj\r\n", "i\nj\r\nbase\n"},
  };
  for (const Case& c : cases) {
    const std::string fn = dir.file("buf");
    const std::string ins = dir.file("ins");
    qvtest::write_bytes(fn, "base\n");
    qvtest::write_bytes(ins, c.inserted);
    ASSERT_EQ(readin(fn.c_str(), FALSE), STATUS_TRUE);
    if (c.buffer_dos) curbp->modes |= MODE_DOS;
    EXPECT_EQ(ifile(ins.c_str()), STATUS_TRUE);
    EXPECT_EQ(qvtest::message(), "(Inserted 2 lines)");
    EXPECT_EQ((curbp->modes & MODE_DOS) != 0, c.buffer_dos);
    EXPECT_TRUE(qvtest::lists_intact());
    EXPECT_EQ(save(), c.saved);
  }
}

// A read cut short keeps the bytes of the lines it took.
TEST_F(LineEndsTest, AReadStoppedByALongLineKeepsTheCrs) {
  const std::string fn = dir.file("f");
  qvtest::write_bytes(fn, "a\r\nb\r\n" + std::string(100, 'x') + "\r\nafter\r\n");
  flinemax = 50;
  EXPECT_EQ(readin(fn.c_str(), FALSE), STATUS_TRUE);
  flinemax = FLINE_MAX;
  EXPECT_EQ(qvtest::message(), "(Line too long, Read 2 lines)");
  EXPECT_TRUE(curbp->flags & BUF_TRUNCATED);
  EXPECT_FALSE(curbp->modes & MODE_DOS);
  EXPECT_EQ(qvtest::buffer_text(), "a\r\nb\r\n");
}

}  // namespace
}  // namespace qv
