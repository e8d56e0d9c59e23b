// The journal of changes: whatever the commands do, replaying the records on
// the text they started from gives the text they left, byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/core.h"
#include "core/journal.h"
#include "support/editor.h"

namespace qv {
namespace {

// The records curbp's journal holds so far (nothing is written: no hooks).
std::string records() {
  journal_log* jl = curbp->journal;
  if (jl == nullptr) return {};
  EXPECT_TRUE(journal_take_pending(jl));
  return std::string(reinterpret_cast<const char*>(jl->out.data), jl->out.len);
}

// Replays recs on a buffer holding base; its text afterwards.
std::string replayed(const std::string& base, const std::string& recs, long* changes = nullptr) {
  buffer* bp = bfind("replay", TRUE, 0);
  buffer* was = curbp;
  qvtest::set_text(base, bp);
  swbuffer(bp);
  int last = 0;
  long n = 0;
  EXPECT_TRUE(journal_replay(reinterpret_cast<const uint8_t*>(recs.data()), recs.size(), &last, &n));
  if (changes != nullptr) *changes = n;
  const std::string text = qvtest::buffer_text(bp);
  swbuffer(was);
  return text;
}

struct session_case {
  const char* name;
  const char* base;
  const char* keys;  // run as the command loop runs them
};

const session_case cases[] = {
    {"typing", "one\ntwo\n", "abc\x0d" "def"},
    {"typing at the end", "one\n", "\x1b>xyz\x0dtail"},
    {"into an empty buffer", "", "hello\x0dworld"},
    {"deleting back and forward", "abcdef\nghi\n", "\x06\x06\x08\x08\x04\x04\x05\x04\x04"},
    {"kill and yank", "line one\nline two\nline three\n", "\x0b\x0b\x0e\x19\x19"},
    {"transpose and case", "hello world\n", "\x06\x06\x14\x1bu\x1bl\x1b" "c"},
    {"fill-paragraph", "a b c d e f g h i j k l m n o p q r s t u v w x y z a b c d e f g h i j k l m n o p q\nr s t u v\n\nnext\n",
     "\x1bq"},
    {"replace-string", "fox fox\nthe fox\nfoxes\n", "\x1brfox\x1b" "cat\x1b"},
    {"undo and redo", "alpha\nbeta\n", "xyz\x0dq\x0b\x1f\x1f\x1b_"},
    {"open-line and newlines", "ab\ncd\n", "\x06\x0f\x0f\x0e\x0d\x0d"},
    {"a count of characters", "ab\n", "\x15" "5x\x15" "3\x0d"},
    {"kill region and yank back", "one\ntwo\nthree\n", "\x1b \x0e\x0e\x06\x17\x1b>\x19"},
    {"the last line end stays", "abc", "\x1b>\x08\x08\x08\x08\x08"},
    {"delete the whole text", "one\ntwo\n", "\x1b<\x1b \x1b>\x17"},
    {"bracketed paste", "x\n", "\x1b[200~pasted\x0done\x0dtwo\x1b[201~"},
};

TEST(JournalReplay, GivesTheTextTheCommandsLeft) {
  for (const session_case& c : cases) {
    SCOPED_TRACE(c.name);
    qvtest::start_editor();
    qvtest::set_text(c.base);
    journal_set_base(curbp);
    qvtest::run_keys(c.keys);
    const std::string after = qvtest::buffer_text();
    const std::string recs = records();
    EXPECT_EQ(replayed(c.base, recs), after);
  }
}

TEST(JournalReplay, RawNewlineBytesStayInTheirLine) {
  qvtest::start_editor();
  qvtest::set_text("ab\n");
  journal_set_base(curbp);
  qvtest::put_dot(0, 1);
  ASSERT_EQ(linsert_bytes("x\ny", 3), TRUE);  // a newline byte inside the line
  lputc(curwp->dot_line, 0, '\n');
  const std::string after = qvtest::buffer_text();
  EXPECT_EQ(replayed("ab\n", records()), after);
}

TEST(JournalReplay, TypingCostsAFewBytesPerCharacterAndAPasteAboutItsLength) {
  qvtest::start_editor();
  qvtest::set_text("some text\n");
  journal_set_base(curbp);
  qvtest::run_keys("k");
  EXPECT_LE(records().size(), 8u);
  qvtest::start_editor();
  qvtest::set_text("");
  journal_set_base(curbp);
  std::string paste = "\x1b[200~";
  for (int i = 0; i < 1000; ++i) paste += "a pasted line of some sixty characters, give or take a few\x0d";
  paste += "\x1b[201~";
  qvtest::run_keys(paste);
  EXPECT_LE(records().size(), 61u * 1000u + 100u);
}

TEST(JournalReplay, NoJournalWithoutABaseNorForACryptBufferNorWhenOff) {
  qvtest::start_editor();
  qvtest::set_text("abc\n");
  curbp->jbase = FALSE;
  qvtest::run_keys("x");
  EXPECT_EQ(curbp->journal, nullptr);

  qvtest::set_text("abc\n");
  journal_set_base(curbp);
  curbp->modes |= MODE_CRYPT;
  qvtest::run_keys("x");
  EXPECT_EQ(curbp->journal, nullptr);
  EXPECT_FALSE(curbp->jbase);  // changed without one: no base until the next read or save
  curbp->modes &= ~MODE_CRYPT;

  qvtest::set_text("abc\n");
  journal_set_base(curbp);
  journal_enabled = FALSE;
  qvtest::run_keys("x");
  journal_enabled = TRUE;
  EXPECT_EQ(curbp->journal, nullptr);
}

// A damaged run of records: what comes before the damage is applied, the
// rest is not, and nothing outside the buffer changes.
TEST(JournalReplay, DamagedRecordsStopTheReplayThere) {
  const std::vector<std::string> damaged = {
      std::string("Q"),                       // no such operation
      std::string("I\x00\x00\x05" "ab", 6),   // text shorter than its length
      std::string("D\x00\x00"),               // count missing
      std::string("I\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x01", 12),  // a number too long
      std::string("I\x02\x00\x01x", 5),      // a line past the end
      std::string("I\x00\x09\x01x", 5),      // an offset past the end of the line
      std::string("D\x00\x00\x7f", 4),       // more deleted than there is
      std::string("X\x00\x00\x09\x01y", 6),   // more replaced than the line holds
      std::string("X\x00\x00\x01\x01\n", 6), // a line end in a replacement
  };
  for (const std::string& bad : damaged) {
    qvtest::start_editor();
    qvtest::set_text("");
    buffer* bp = bfind("replay", TRUE, 0);
    qvtest::set_text("ab\n", bp);
    swbuffer(bp);
    const std::string good = std::string("I\x00\x00\x01z", 5);
    const std::string recs = good + bad;
    int last = 0;
    long n = 0;
    EXPECT_FALSE(journal_replay(reinterpret_cast<const uint8_t*>(recs.data()), recs.size(), &last, &n));
    EXPECT_EQ(n, 1);
    EXPECT_TRUE(qvtest::lists_intact());
  }
}

}  // namespace
}  // namespace qv
