/*
 * Tests the kill buffer from single bytes up to key sequences. kinsert() appends to a chain of
 * fixed-size chunks starting at kbufh, with kused counting the bytes in the last one, yank()
 * copies the chain into the text at dot, and kdelete() empties it. Whether a kill appends or
 * starts afresh depends on the flags of the previous command, which is why the key tests go
 * through run_keys().
 */
#include <gtest/gtest.h>

#include <string>

#include "app/app.h"
#include "core/core.h"
#include "edit/edit.h"
#include "support/editor.h"
#include "support/memterm.h"

namespace qv {
namespace {

using qvtest::buffer_text;
using qvtest::kill_text;
using qvtest::run_keys;
using qvtest::set_text;
using qvtest::start_editor;

int chunks() {
  int n = 0;
  for (kill_chunk* kp = kbufh; kp != nullptr; kp = kp->next) ++n;
  return n;
}

// Killed text of n bytes with a line end every 7th byte.
std::string sample(int n) {
  // Position 6 of each group of seven is a line end, so the yanked text spans several lines and
  // line ends fall at varying places in a chunk.
  std::string s;
  for (int i = 0; i < n; ++i) s += i % 7 == 6 ? '\n' : static_cast<char>('a' + i % 26);
  return s;
}

TEST(KillBufferTest, GrowsByWholeChunksAndYanksExactly) {
  struct Case { int bytes, chunks, last_used; };
  // A chunk holds 250 bytes: 251 needs a second chunk with 1 byte in it, and 777 is three full
  // chunks plus 27.
  const Case cases[] = {{1, 1, 1}, {250, 1, 250}, {251, 2, 1}, {500, 2, 250}, {777, 4, 27}};
  for (const Case& c : cases) {
    start_editor();
    const std::string text = sample(c.bytes);
    for (char ch : text) ASSERT_EQ(kinsert(static_cast<unsigned char>(ch)), TRUE);
    EXPECT_EQ(chunks(), c.chunks) << c.bytes;
    EXPECT_EQ(kused, c.last_used) << c.bytes;
    EXPECT_EQ(yank(FALSE, 1), TRUE);
    // The line dot ends on (empty after a final newline) has its own line end.
    EXPECT_EQ(buffer_text(), text + "\n") << c.bytes;
    EXPECT_TRUE(qvtest::lists_intact());
  }
}

TEST(KillBufferTest, KdeleteEmptiesIt) {
  start_editor();
  for (int i = 0; i < 300; ++i) kinsert('x');
  kdelete();
  EXPECT_EQ(kbufh, nullptr);
  EXPECT_EQ(kbufp, nullptr);
  // Empty means null pointers and kused at the full chunk size; the next byte must then open a new
  // chunk and land at its index 0.
  EXPECT_EQ(kused, KILL_CHUNK_SIZE);
  EXPECT_EQ(kinsert('y'), TRUE);
  EXPECT_EQ(chunks(), 1);
  EXPECT_EQ(kbufh->text[0], 'y');
}

TEST(YankTest, CountsAndEmptyKillBuffer) {
  struct Case { int n, status; const char* after; };
  // A count of 0 succeeds without inserting, and a negative one fails. With 3, the copies of
  // "a\nb" run together, so the b of one copy shares a line with the a of the next.
  const Case cases[] = {
      {0, TRUE, "<>\n"}, {-1, FALSE, "<>\n"}, {1, TRUE, "<a\nb>\n"}, {3, TRUE, "<a\nba\nba\nb>\n"},
  };
  for (const Case& c : cases) {
    start_editor();
    set_text("<>\n");
    curwp->dot_offset = 1;
    kinsert('a');
    kinsert('\n');
    kinsert('b');
    EXPECT_EQ(yank(TRUE, c.n), c.status) << c.n;
    EXPECT_EQ(buffer_text(), c.after) << c.n;
    EXPECT_NE(kbufh, nullptr);  // yanking keeps the kill buffer
  }
  start_editor();
  set_text("x\n");
  EXPECT_EQ(yank(FALSE, 1), TRUE);
  EXPECT_EQ(buffer_text(), "x\n");
}

TEST(YankTest, DotEndsBehindTheTextAndNoMarkIsSet) {
  start_editor();
  set_text("xy\n");
  curwp->dot_offset = 1;
  for (char ch : std::string("12\n34")) kinsert(ch);
  EXPECT_EQ(yank(FALSE, 1), TRUE);
  EXPECT_EQ(buffer_text(), "x12\n34y\n");
  EXPECT_EQ(curwp->dot_line, curbp->header->next->next);
  EXPECT_EQ(curwp->dot_offset, 2);
  EXPECT_EQ(curwp->mark_line, nullptr);
  // A yank does not count as a kill, so a kill that follows it does not append.
  EXPECT_EQ(thisflag & CMD_KILL, 0);
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

TEST(KillProtocolTest, ConsecutiveKillsAppendAndAnythingElseStartsAfresh) {
  struct Case { const char* keys; const char* killed; const char* after; };
  // A kill takes the rest of the line, or the line end when dot is already there. In the last case
  // "one" is killed and yanked back, leaving dot behind it, so the third key takes just the line
  // end and joins "onetwo".
  const Case cases[] = {
      {"\x0b\x0b", "one\n", "two\nthree\n"},
      {"\x0b\x0b\x0b\x0b", "one\ntwo\n", "three\n"},
      {"\x0b\x0b\x06\x0b", "wo", "t\nthree\n"},      // ^F between: a new kill
      {"\x0b\x19\x0b", "\n", "onetwo\nthree\n"},  // so does a yank
  };
  for (const Case& c : cases) {
    start_editor();
    set_text("one\ntwo\nthree\n");
    // Keeps the first kill from being taken for the continuation of an earlier one.
    lastflag = 0;
    run_keys(c.keys);
    EXPECT_EQ(kill_text(), c.killed) << c.keys;
    EXPECT_EQ(buffer_text(), c.after) << c.keys;
  }
}

TEST(PutctextTest, ReplacesTheDotLine) {
  start_editor();
  set_text("one\ntwo\nthree\n");
  qvtest::put_dot(2, 2);
  EXPECT_EQ(putctext("TWO!"), TRUE);
  EXPECT_EQ(buffer_text(), "one\nTWO!\nthree\n");
  // Dot is still on the replaced line, at its start, so getctext() reads the new text back.
  EXPECT_EQ(std::string(getctext()), "TWO!");
  EXPECT_EQ(curwp->dot_offset, 0);
  EXPECT_TRUE(qvtest::lists_intact());
}

}  // namespace
}  // namespace qv
