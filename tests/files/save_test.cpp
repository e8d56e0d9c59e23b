// writeout, save-file and write-file: exact bytes, messages, flags, and what a
// save that cannot complete leaves behind.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "display/display.h"
#include "files/files.h"
#include "input/input.h"
#include "macro/macro.h"
#include "support/tempfiles.h"
#include "support/editor.h"
#include "support/memterm.h"

namespace qv {
namespace {

using qvtest::TempDir;

class SaveTest : public ::testing::Test {
 protected:
  void SetUp() override { qvtest::start_editor(); }
  TempDir dir;
  void edit(const std::string& text, const std::string& fn) {
    qvtest::set_text(text);
    qv::strncpy(curbp->file_name, fn.c_str(), FILE_NAME_LEN - 1);
    curbp->flags |= BUF_CHANGED;
  }
};

TEST_F(SaveTest, SaveWritesExactBytesAndClearsTheChange) {
  struct Case { std::string text; std::string bytes; const char* msg; };
  const Case cases[] = {
      {"one\ntwo\n", "one\ntwo\n", "(Wrote 2 lines)"},
      {"solo\n", "solo\n", "(Wrote 1 line)"},
      {"", "", "(Wrote 0 lines)"},
      {std::string("a\0b\r\n\n", 6), std::string("a\0b\r\n\n", 6), "(Wrote 2 lines)"},
  };
  for (const Case& c : cases) {
    std::string fn = dir.file("out");
    edit(c.text, fn);
    EXPECT_EQ(filesave(FALSE, 1), STATUS_TRUE);
    EXPECT_EQ(qvtest::read_bytes(fn), c.bytes);
    EXPECT_EQ(qvtest::message(), c.msg);
    EXPECT_FALSE(curbp->flags & BUF_CHANGED);
    EXPECT_TRUE(curwp->flags & REDRAW_MODE);
  }
}

TEST_F(SaveTest, UnchangedBufferIsNotWritten) {
  std::string fn = dir.file("out");
  qvtest::set_text("x\n");
  qv::strncpy(curbp->file_name, fn.c_str(), FILE_NAME_LEN - 1);
  EXPECT_EQ(filesave(FALSE, 1), STATUS_TRUE);
  EXPECT_FALSE(std::filesystem::exists(fn));
  EXPECT_EQ(qvtest::message(), "");
}

TEST_F(SaveTest, SaveRefusals) {
  // From a command line, and in restricted mode, a buffer without a name
  // cannot be saved; nothing is asked.
  for (int from_line : {TRUE, FALSE}) {
    edit("x\n", "");
    clexec = from_line;
    restflag = !from_line;
    EXPECT_EQ(filesave(FALSE, 1), STATUS_FALSE);
    EXPECT_EQ(qvtest::message(), "No file name");
    EXPECT_TRUE(curbp->flags & BUF_CHANGED);
    clexec = FALSE;
    restflag = FALSE;
  }
  edit("x\n", dir.file("v"));
  curbp->modes |= MODE_VIEW;
  EXPECT_EQ(filesave(FALSE, 1), STATUS_FALSE);
  EXPECT_EQ(qvtest::message(), "(Key illegal in VIEW mode)");
  EXPECT_FALSE(std::filesystem::exists(dir.file("v")));
}

// At the keys, save-file asks for the name a buffer lacks, as write-file does.
TEST_F(SaveTest, SaveWithoutAFileNameAsksForOneAtTheKeys) {
  edit("typed\n", "");
  const std::string fn = dir.file("named");
  qvtest::type(fn + "\r");
  EXPECT_EQ(filesave(FALSE, 1), STATUS_TRUE);
  EXPECT_EQ(qvtest::read_bytes(fn), "typed\n");
  EXPECT_STREQ(curbp->file_name, fn.c_str());
  EXPECT_FALSE(curbp->flags & BUF_CHANGED);
  // An aborted prompt writes nothing and keeps the buffer changed.
  edit("more\n", "");
  qvtest::type("\x07");
  EXPECT_EQ(filesave(FALSE, 1), STATUS_ABORT);
  EXPECT_TRUE(curbp->flags & BUF_CHANGED);
  EXPECT_STREQ(curbp->file_name, "");
}

TEST_F(SaveTest, WriteFileTakesTheNewNameIgnoringViewAndTruncation) {
  edit("w\n", dir.file("old"));
  curbp->modes |= MODE_VIEW;
  curbp->flags |= BUF_TRUNCATED;
  std::string fn = dir.file("new");
  qvtest::type(fn + "\r");
  EXPECT_EQ(filewrite(FALSE, 1), STATUS_TRUE);
  EXPECT_EQ(qvtest::read_bytes(fn), "w\n");
  EXPECT_STREQ(curbp->file_name, fn.c_str());
  EXPECT_FALSE(curbp->flags & BUF_CHANGED);
}

// What counts as a change by another program since the buffer read the file:
// another inode, size or modification time; a file that was not there and now
// is. A file that has gone since is simply written again.
TEST_F(SaveTest, SaveAsksOnlyWhenTheFileOnDiskChanged) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> change;
    bool asks;
  };
  const Case cases[] = {
      {"nothing", [](const std::string&) {}, false},
      {"same size, other time",
       [](const std::string& fn) {
         qvtest::write_bytes(fn, "disk\n");
         struct timespec ts[2] = {{1000000, 0}, {1000000, 0}};
         ::utimensat(AT_FDCWD, fn.c_str(), ts, 0);
       },
       true},
      {"other size", [](const std::string& fn) { qvtest::write_bytes(fn, "longer text\n"); }, true},
      {"replaced by rename",
       [](const std::string& fn) {
         qvtest::write_bytes(fn + ".new", "disk\n");
         struct stat st;
         ::stat(fn.c_str(), &st);
         ::rename((fn + ".new").c_str(), fn.c_str());
         struct timespec ts[2] = {st.st_mtim, st.st_mtim};
         ::utimensat(AT_FDCWD, fn.c_str(), ts, 0);
       },
       true},
      {"removed", [](const std::string& fn) { ::unlink(fn.c_str()); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string fn = dir.file("f");
    qvtest::write_bytes(fn, "disk\n");
    ASSERT_EQ(readin(fn.c_str(), FALSE), STATUS_TRUE);
    qvtest::set_text("mine\n");
    curbp->flags |= BUF_CHANGED;
    c.change(fn);
    if (c.asks) {
      qvtest::type("n");
      EXPECT_EQ(filesave(FALSE, 1), STATUS_FALSE);
      EXPECT_EQ(qvtest::message(), "(Aborted)");
      EXPECT_TRUE(curbp->flags & BUF_CHANGED);
      EXPECT_NE(qvtest::read_bytes(fn), "mine\n");
      qvtest::type("y");
    }
    EXPECT_EQ(filesave(FALSE, 1), STATUS_TRUE);
    EXPECT_EQ(qvtest::read_bytes(fn), "mine\n");
    // Written now: the next save has nothing to ask.
    curbp->flags |= BUF_CHANGED;
    EXPECT_EQ(filesave(FALSE, 1), STATUS_TRUE);
  }
}

// A buffer for a new file: a file that has appeared since is another's.
TEST_F(SaveTest, AFileThatAppearedSinceANewFileIsAsked) {
  std::string fn = dir.file("new");
  EXPECT_EQ(readin(fn.c_str(), FALSE), STATUS_FALSE);
  qvtest::set_text("mine\n");
  curbp->flags |= BUF_CHANGED;
  qvtest::write_bytes(fn, "theirs\n");
  qvtest::type("\x07");  // the abort key is a no too
  EXPECT_EQ(filesave(FALSE, 1), STATUS_FALSE);
  EXPECT_EQ(qvtest::message(), "(Aborted)");
  EXPECT_EQ(qvtest::read_bytes(fn), "theirs\n");
}

// From a command line (a startup file, a macro) and in the exit saves nothing
// is asked; change-file-name forgets what the old file looked like.
TEST_F(SaveTest, CommandLinesAndTheExitSavesDoNotAsk) {
  std::string fn = dir.file("f");
  auto read_then_change = [&] {
    qvtest::write_bytes(fn, "disk\n");
    ASSERT_EQ(readin(fn.c_str(), FALSE), STATUS_TRUE);
    qvtest::set_text("mine\n");
    curbp->flags |= BUF_CHANGED;
    qvtest::write_bytes(fn, "changed on disk\n");
  };
  read_then_change();
  EXPECT_EQ(docmd("save-file"), STATUS_TRUE);
  EXPECT_EQ(qvtest::read_bytes(fn), "mine\n");
  read_then_change();
  EXPECT_EQ(savebuf(FALSE), STATUS_TRUE);
  EXPECT_EQ(qvtest::read_bytes(fn), "mine\n");
  read_then_change();
  EXPECT_EQ(docmd(("write-file " + dir.file("other")).c_str()), STATUS_TRUE);
  qvtest::write_bytes(fn, "x\n");
  EXPECT_EQ(docmd(("write-file " + fn).c_str()), STATUS_TRUE);
  EXPECT_EQ(qvtest::read_bytes(fn), "mine\n");
  read_then_change();
  qvtest::type(fn + "\r");
  EXPECT_EQ(filename(FALSE, 1), STATUS_TRUE);
  EXPECT_EQ(filesave(FALSE, 1), STATUS_TRUE);
  EXPECT_EQ(qvtest::read_bytes(fn), "mine\n");
}

TEST_F(SaveTest, WriteFileAsksBeforeReplacingAnotherFileOrATruncatedOne) {
  std::string own = dir.file("own"), other = dir.file("other");
  qvtest::write_bytes(own, "own\n");
  qvtest::write_bytes(other, "other\n");
  ASSERT_EQ(readin(own.c_str(), FALSE), STATUS_TRUE);
  qvtest::set_text("mine\n");
  curbp->flags |= BUF_CHANGED;
  struct Case { std::string name; bool asks; };
  // The buffer's own file under another name is still its own.
  const Case cases[] = {{other, true}, {own, false}, {dir.path + "/./own", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    curbp->flags |= BUF_CHANGED;
    qvtest::type(c.name + (c.asks ? "\rn" : "\r"));
    if (c.asks) {
      EXPECT_EQ(filewrite(FALSE, 1), STATUS_FALSE);
      EXPECT_EQ(qvtest::message(), "(Aborted)");
      EXPECT_EQ(qvtest::read_bytes(c.name), "other\n");
      EXPECT_TRUE(curbp->flags & BUF_CHANGED);
    } else {
      EXPECT_EQ(filewrite(FALSE, 1), STATUS_TRUE);
      EXPECT_EQ(qvtest::read_bytes(c.name), "mine\n");
    }
  }
  // Truncated: writing it back to its file asks as save-file does.
  curbp->flags |= BUF_TRUNCATED | BUF_CHANGED;
  qvtest::type(std::string(curbp->file_name) + "\rn");
  EXPECT_EQ(filewrite(FALSE, 1), STATUS_FALSE);
  EXPECT_EQ(qvtest::message(), "(Aborted)");
}

TEST_F(SaveTest, CannotOpenForWritingKeepsTheBufferChanged) {
  std::string fn = dir.file("no/such/dir/f");
  edit("x\n", fn);
  EXPECT_EQ(filesave(FALSE, 1), STATUS_FALSE);
  EXPECT_EQ(qvtest::message(), "Cannot open file for writing: No such file or directory");
  EXPECT_TRUE(curbp->flags & BUF_CHANGED);
}

// A full disk (file size limit, SIGXFSZ ignored) in a child process: the child
// reports what it saw in its exit status.
TEST_F(SaveTest, FullDiskLeavesTheOriginalAndTheBufferChanged) {
  struct Case { int lines; const char* msg; };
  const Case cases[] = {{3, "Error closing file: File too large"}, {3000, "Write I/O error: File too large"}};
  for (const Case& c : cases) {
    std::string fn = dir.file("f");
    const std::string original = "original line\n";
    qvtest::write_bytes(fn, original);
    std::string text;
    for (int i = 0; i < c.lines; ++i) text += std::string(40, 'n') + "\n";
    edit(text, fn);
    int rc = qvtest::run_in_child({.file_size_limit = 32}, [&] {
      if (filesave(FALSE, 1) != STATUS_FALSE) return 1;
      if (qvtest::message() != c.msg) return 2;
      if (!(curbp->flags & BUF_CHANGED)) return 3;
      return 0;
    });
    EXPECT_EQ(rc, 0) << c.msg;
    EXPECT_EQ(qvtest::read_bytes(fn), original);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"f"});
  }
}

TEST_F(SaveTest, AFileWrittenInPlaceSurvivesAFullDisk) {
  // Two links: replacing the file by a new one would split them, so it is
  // written in itself.
  std::string fn = dir.file("f");
  const std::string original = "original line\n";
  qvtest::write_bytes(fn, original);
  ASSERT_EQ(::link(fn.c_str(), dir.file("g").c_str()), 0);
  edit(std::string(100, 'n') + "\n", fn);
  int rc = qvtest::run_in_child({.file_size_limit = 32}, [&] {
    if (filesave(FALSE, 1) != STATUS_FALSE) return 1;
    if (!(curbp->flags & BUF_CHANGED)) return 3;
    return 0;
  });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(qvtest::read_bytes(fn), original);
  // Where there is room, the new text replaces the old one, a longer old tail included.
  qvtest::write_bytes(fn, std::string(500, 'o') + "\n");
  edit("short\n", fn);
  EXPECT_EQ(filesave(FALSE, 1), STATUS_TRUE);
  EXPECT_EQ(qvtest::read_bytes(fn), "short\n");
  EXPECT_EQ(qvtest::read_bytes(dir.file("g")), "short\n");
}

TEST_F(SaveTest, ReadOnlyDirectoryAndFileLeaveTheOriginal) {
  std::string sub = dir.file("ro");
  ::mkdir(sub.c_str(), 0755);
  std::string fn = sub + "/f";
  qvtest::write_bytes(fn, "original\n");
  ::chmod(fn.c_str(), 0444);
  ::chmod(sub.c_str(), 0555);
  edit("replacement\n", fn);
  int rc = qvtest::run_in_child({.unprivileged = true}, [&] {
    if (filesave(FALSE, 1) != STATUS_FALSE) return 1;
    if (qvtest::message() != "Cannot open file for writing: Permission denied") return 2;
    if (!(curbp->flags & BUF_CHANGED)) return 3;
    return 0;
  });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(qvtest::read_bytes(fn), "original\n");
}

TEST_F(SaveTest, CryptBufferWritesCipherTextAndReadsBackPlain) {
  std::string fn = dir.file("secret");
  const std::string text = "Dear diary,\n\ttoday\x01 nothing.\n\nDear diary,\n";
  edit(text, fn);
  curbp->modes |= MODE_CRYPT;
  char key[] = "open sesame";
  crypt(nullptr, 0);
  crypt(key, 11);
  qv::strncpy(curbp->crypt_key, key, CRYPT_KEY_LEN - 1);
  std::string stored = curbp->crypt_key;
  EXPECT_EQ(filesave(FALSE, 1), STATUS_TRUE);
  EXPECT_EQ(stored, curbp->crypt_key);  // the key is not changed by use

  std::string disk = qvtest::read_bytes(fn);
  ASSERT_EQ(disk.size(), text.size());
  EXPECT_NE(disk, text);
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 32 || c > 126) {
      EXPECT_EQ(disk[i], text[i]) << i;
    }
  }
  EXPECT_EQ(readin(fn.c_str(), FALSE), STATUS_TRUE);
  EXPECT_EQ(qvtest::buffer_text(), text);

  // Without CRYPT mode the cipher text comes in as it is.
  curbp->modes &= ~MODE_CRYPT;
  EXPECT_EQ(readin(fn.c_str(), FALSE), STATUS_TRUE);
  EXPECT_EQ(qvtest::buffer_text(), disk);
}

TEST_F(SaveTest, CryptBufferWithoutKeyAsksAndStopsOnAnEmptyReply) {
  std::string fn = dir.file("secret");
  edit("x\n", fn);
  curbp->modes |= MODE_CRYPT;
  qvtest::press("RET");
  EXPECT_EQ(filesave(FALSE, 1), STATUS_FALSE);
  EXPECT_FALSE(std::filesystem::exists(fn));
  EXPECT_STREQ(curbp->crypt_key, "");
  // The next operation asks again; the typed key is not echoed.
  qvtest::press("k3y RET");
  EXPECT_EQ(filesave(FALSE, 1), STATUS_TRUE);
  EXPECT_STRNE(curbp->crypt_key, "k3y");
  EXPECT_EQ(std::string(curbp->crypt_key).size(), 3u);
  for (int r = 0; r < qv::term.last_row + 1; ++r) {
    EXPECT_EQ(qvtest::screen_row(r).find("k3y"), std::string::npos) << r;
  }
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// Everything sent to the terminal while the key is typed.
std::string sent;
void (*real_put)(int) = nullptr;

TEST(SetKey, StoresTheKeyEncipheredWithoutEchoAndClearsTheMessageLine) {
  qvtest::start_editor();
  real_put = qv::term.put_char;
  qv::term.put_char = [](int c) {
    sent += static_cast<char>(c);
    real_put(c);
  };
  qvtest::press("s3cret-key RET");
  EXPECT_EQ(setkey(FALSE, 1), STATUS_TRUE);
  qv::term.put_char = real_put;
  EXPECT_NE(sent.find("Encryption String: "), std::string::npos);
  EXPECT_EQ(sent.find("s3c"), std::string::npos) << sent;
  std::string stored = curbp->crypt_key;
  EXPECT_EQ(stored.size(), 10u);
  EXPECT_NE(stored, "s3cret-key");
  // Deciphering the stored key from a reset cipher gives the typed key back.
  std::string plain = stored;
  crypt(nullptr, 0);
  crypt(plain.data(), static_cast<int>(plain.size()));
  EXPECT_EQ(plain, "s3cret-key");
  EXPECT_EQ(qvtest::message(), "");
  EXPECT_TRUE(disinp);  // echo is back on for later prompts
  for (int r = 0; r <= qv::term.last_row; ++r) {
    EXPECT_EQ(qvtest::screen_row(r).find("s3cret"), std::string::npos) << r;
  }
}

TEST(SetKey, EmptyReplyStoresNoKey) {
  qvtest::start_editor();
  qvtest::press("RET");
  EXPECT_EQ(setkey(FALSE, 1), STATUS_FALSE);
  EXPECT_STREQ(curbp->crypt_key, "");
}

}  // namespace
}  // namespace qv
