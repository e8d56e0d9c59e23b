// The line layer: what ffgetline returns for awkward files, and that lines
// written back with ffputline reproduce the file.
#include <gtest/gtest.h>

#include <cerrno>

#include <string>
#include <vector>

#include "files/files.h"
#include "support/tempfiles.h"

namespace qv {
namespace {

using qvtest::TempDir;

struct ReadResult {
  std::vector<std::string> lines;
  int last_status = -1;           // the status that ended the reading
  std::vector<int> flen_seen;     // flen after each line
};

ReadResult read_all(const std::string& fn) {
  ReadResult r;
  EXPECT_EQ(ffropen(fn.c_str()), IO_OK);
  int s;
  while ((s = ffgetline()) == IO_OK) {
    r.lines.emplace_back(fline, static_cast<size_t>(flinelen));
    EXPECT_EQ(fline[flinelen], '\0');
    r.flen_seen.push_back(flen);
  }
  r.last_status = s;
  // Reading past the end keeps giving the end.
  EXPECT_EQ(ffgetline(), IO_EOF);
  EXPECT_EQ(ffclose(), IO_OK);
  EXPECT_EQ(fline, nullptr);
  return r;
}

std::string line_of(int n, char c = 'a') { return std::string(static_cast<size_t>(n), c); }

struct LineCase {
  const char* what;
  std::string bytes;
  std::vector<std::string> lines;
  std::string written_back;  // the file after writing the lines out again
};

std::vector<LineCase> line_cases() {
  std::string ff127 = line_of(126) + "\xff" + "b";  // 0xFF as the 127th byte
  return {
      {"empty file", "", {}, ""},
      {"no final newline", "one\ntwo", {"one", "two"}, "one\ntwo\n"},
      {"final newline adds no line", "one\n", {"one"}, "one\n"},
      {"empty lines", "\n\na\n\n", {"", "", "a", ""}, "\n\na\n\n"},
      {"carriage return kept", "dos\r\nline\r\n", {"dos\r", "line\r"}, "dos\r\nline\r\n"},
      {"NUL bytes kept", std::string("a\0b\n\0\n\0", 7), {std::string("a\0b", 3),
        std::string("\0", 1), std::string("\0", 1)}, std::string("a\0b\n\0\n\0\n", 8)},
      {"0xFF at byte 127", ff127 + "\nnext\n", {ff127, "next"}, ff127 + "\nnext\n"},
      {"0xFF ends a file without newline", "x\n\xff", {"x", "\xff"}, "x\n\xff\n"},
      {"127 bytes", line_of(127) + "\nz\n", {line_of(127), "z"}, line_of(127) + "\nz\n"},
      {"128 bytes", line_of(128) + "\nz\n", {line_of(128), "z"}, line_of(128) + "\nz\n"},
      {"255 bytes", line_of(255) + "\nz\n", {line_of(255), "z"}, line_of(255) + "\nz\n"},
      {"256 bytes", line_of(256) + "\nz\n", {line_of(256), "z"}, line_of(256) + "\nz\n"},
      {"200,000 bytes", line_of(200000, 'q') + "\n" + line_of(3), {line_of(200000, 'q'), line_of(3)},
       line_of(200000, 'q') + "\n" + line_of(3) + "\n"},
  };
}

class LineLayer : public ::testing::TestWithParam<int> {};  // the parameter is nullflag

TEST_P(LineLayer, ReadsAndWritesBackEveryCase) {
  nullflag = GetParam();
  TempDir dir;
  for (const LineCase& c : line_cases()) {
    SCOPED_TRACE(c.what);
    std::string fn = dir.file("in");
    qvtest::write_bytes(fn, c.bytes);
    ReadResult r = read_all(fn);
    EXPECT_EQ(r.last_status, IO_EOF);
    EXPECT_EQ(r.lines, c.lines);

    std::string out = dir.file("out");
    ASSERT_EQ(ffwopen(out.c_str()), IO_OK);
    for (const std::string& l : r.lines) {
      ASSERT_EQ(ffputline(l.data(), static_cast<int>(l.size())), IO_OK);
    }
    ASSERT_EQ(ffclose(), IO_OK);
    EXPECT_EQ(qvtest::read_bytes(out), c.written_back);
  }
}

INSTANTIATE_TEST_SUITE_P(ByteWiseAndBuffered, LineLayer, ::testing::Values(0, 1));

TEST(LineLayer, BufferStartsAgainSmallAfterALongLine) {
  TempDir dir;
  std::string fn = dir.file("f");
  qvtest::write_bytes(fn, line_of(300) + "\nshort\n" + line_of(128) + "\n");
  ReadResult r = read_all(fn);
  ASSERT_EQ(r.lines.size(), 3u);
  EXPECT_GT(r.flen_seen[0], 300);
  EXPECT_EQ(r.flen_seen[1], FLINE_QUANTUM);
  EXPECT_GT(r.flen_seen[2], 128);  // 128 bytes and the terminator do not fit in 128
}

TEST(LineLayer, MissingFileIsNotFoundAndFexistAgrees) {
  TempDir dir;
  std::string fn = dir.file("absent");
  EXPECT_EQ(ffropen(fn.c_str()), IO_NOT_FOUND);
  EXPECT_EQ(ffp, nullptr);
  EXPECT_EQ(fexist(fn.c_str()), FALSE);
  qvtest::write_bytes(fn, "x\n");
  EXPECT_EQ(fexist(fn.c_str()), TRUE);
  EXPECT_EQ(ffp, nullptr);  // fexist leaves the layer alone
}

TEST(LineLayer, ADirectoryDoesNotOpenForReading) {
  TempDir dir;
  EXPECT_EQ(ffropen(dir.path.c_str()), IO_NOT_FOUND);
  EXPECT_EQ(errno, EISDIR);
  EXPECT_EQ(ffp, nullptr);
}

// A named pipe nobody writes to (or reads from) must not stop the editor in
// open(): reading finds it empty, writing cannot open it. The alarm turns a
// hang into a failure.
TEST(LineLayer, NamedPipeWithoutPartnerDoesNotBlock) {
  TempDir dir;
  std::string fn = dir.file("pipe");
  ASSERT_EQ(::mkfifo(fn.c_str(), 0600), 0);
  ::alarm(10);
  EXPECT_EQ(fexist(fn.c_str()), TRUE);
  ASSERT_EQ(ffropen(fn.c_str()), IO_OK);
  EXPECT_EQ(ffgetline(), IO_EOF);
  EXPECT_EQ(ffclose(), IO_OK);
  EXPECT_EQ(ffwopen(fn.c_str()), IO_ERROR);
  ::alarm(0);
}

TEST(LineLayer, OpenForWritingFailsInAMissingDirectory) {
  TempDir dir;
  std::string fn = dir.file("no/such/file");
  EXPECT_EQ(ffwopen(fn.c_str()), IO_ERROR);
  EXPECT_EQ(ffp, nullptr);
}

TEST(LineLayer, EncipheredLinesReadBackPlainWithTheSameStartingState) {
  TempDir dir;
  std::string fn = dir.file("secret");
  std::vector<std::string> plain = {"Hello, world!", "\tindented\x01 and \x7f\xe9", "",
                                    "Hello, world!", std::string("nul\0inside", 10)};
  crypt(nullptr, 0);
  char key[] = "sesame";
  crypt(key, 6);
  cryptflag = TRUE;
  ASSERT_EQ(ffwopen(fn.c_str()), IO_OK);
  for (const std::string& l : plain) ffputline(l.data(), static_cast<int>(l.size()));
  ASSERT_EQ(ffclose(), IO_OK);
  cryptflag = FALSE;

  // On disk: same line structure and lengths, other printable bytes.
  ReadResult raw = read_all(fn);
  ASSERT_EQ(raw.lines.size(), plain.size());
  for (size_t i = 0; i < plain.size(); ++i) EXPECT_EQ(raw.lines[i].size(), plain[i].size());
  EXPECT_NE(raw.lines[0], plain[0]);
  EXPECT_NE(raw.lines[0], raw.lines[3]);  // the state moved on between equal lines

  crypt(nullptr, 0);
  char key2[] = "sesame";
  crypt(key2, 6);
  cryptflag = TRUE;
  ReadResult back = read_all(fn);
  cryptflag = FALSE;
  EXPECT_EQ(back.lines, plain);
}

}  // namespace
}  // namespace qv
