// Running out of memory: every primitive and command that needs a record
// reports "(OUT OF MEMORY)" (or its own message) and returns FALSE, the
// editor goes on, and the text already in the buffer is intact.
#include <gtest/gtest.h>

#include <string>

#include "app/app.h"
#include "core/core.h"
#include "display/display.h"
#include "edit/edit.h"
#include "files/files.h"
#include "support/editor.h"
#include "support/failing_alloc.h"
#include "support/memterm.h"
#include "support/tempfiles.h"

namespace qv {
namespace {

using qvtest::AllocationFailure;

const std::string TEXT = "first line\nsecond\n";

void start() {
  qvtest::start_editor();
  qvtest::set_text(TEXT);
  update(TRUE);
}

// Whether text is TEXT with something inserted at offset at of TEXT.
bool text_with_insertion(const std::string& text, size_t at) {
  return text.size() >= TEXT.size() && text.compare(0, at, TEXT, 0, at) == 0 &&
         text.compare(text.size() - (TEXT.size() - at), std::string::npos, TEXT, at) == 0;
}

TEST(OutOfMemory, InsertingAndSplittingLinesKeepTheText) {
  struct Case {
    const char* what;
    long successes;
    int (*run)();
  };
  const Case cases[] = {
      {"insert past the capacity", 0, [] { return linsert(40, 'x'); }},
      {"split a line", 0, [] { return lnewline(); }},
      {"self-insert with a count", 0, [] { return execute('x', TRUE, 40); }},
      {"open-line", 0, [] { return openline(FALSE, 1); }},
      {"newline", 0, [] { return newline(FALSE, 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start();
    qvtest::put_dot(1, 5);
    int status;
    {
      AllocationFailure oom(c.successes);
      status = c.run();
      EXPECT_GT(qvtest::nothrow_refusals(), 0);
    }
    EXPECT_EQ(status, FALSE);
    EXPECT_EQ(qvtest::message(), "(OUT OF MEMORY)");
    EXPECT_EQ(qvtest::buffer_text(), TEXT);
    EXPECT_TRUE(qvtest::lists_intact());
    // Memory is back: the same buffer takes the change.
    EXPECT_EQ(linsert(1, '!'), TRUE);
    EXPECT_EQ(qvtest::buffer_text(), "first! line\nsecond\n");
  }
}

TEST(OutOfMemory, YankStopsAtTheFirstFailureAndKeepsWhatWasThere) {
  start();
  const std::string killed(300, 'k');  // longer than a line's first capacity
  for (char ch : killed) ASSERT_EQ(kinsert(ch), TRUE);
  qvtest::put_dot(2, 3);
  int status;
  {
    AllocationFailure oom(0);
    status = yank(FALSE, 1);
  }
  EXPECT_EQ(status, FALSE);
  EXPECT_EQ(qvtest::message(), "(OUT OF MEMORY)");
  const std::string text = qvtest::buffer_text();
  EXPECT_TRUE(text_with_insertion(text, 11 + 3)) << text;
  EXPECT_TRUE(qvtest::lists_intact());
  // The kill buffer is untouched and yanks whole once memory is back.
  qvtest::set_text(TEXT);
  qvtest::put_dot(2, 3);
  EXPECT_EQ(yank(FALSE, 1), TRUE);
  EXPECT_EQ(qvtest::buffer_text(), "first line\nsec" + killed + "ond\n");
}

TEST(OutOfMemory, AStringKeepsTheCharactersThatStillFit) {
  start();
  qvtest::put_dot(1, 5);  // "first line" has room for 6 more characters
  int status;
  {
    AllocationFailure oom(0);
    status = linstr("0123456789");
  }
  EXPECT_EQ(status, FALSE);
  EXPECT_EQ(qvtest::message(), "%Out of memory while inserting");
  EXPECT_EQ(qvtest::buffer_text(), "first012345 line\nsecond\n");
  EXPECT_EQ(curwp->dot_offset, 11);
  EXPECT_TRUE(qvtest::lists_intact());
}

TEST(OutOfMemory, KillingIntoAFullKillBufferKeepsTheLine) {
  start();
  qvtest::put_dot(1, 0);
  int status;
  {
    AllocationFailure oom(0);
    status = ldelete(5, TRUE);  // the kill buffer needs its first chunk
  }
  EXPECT_EQ(status, FALSE);
  EXPECT_EQ(qvtest::buffer_text(), TEXT);
  EXPECT_TRUE(qvtest::lists_intact());
}

TEST(OutOfMemory, ReadingAFileStopsWithTheReportAndATruncatedBuffer) {
  start();
  qvtest::TempDir dir;
  std::string body;
  for (int i = 1; i <= 50; ++i) body += "line " + std::to_string(i) + "\n";
  const std::string fn = dir.file("f.txt");
  qvtest::write_bytes(fn, body);
  int status;
  {
    AllocationFailure oom(20);
    status = readin(fn.c_str(), FALSE);
  }
  EXPECT_EQ(status, TRUE);
  const std::string msg = qvtest::message();
  EXPECT_EQ(msg.rfind("(OUT OF MEMORY, Read ", 0), 0u) << msg;
  const std::string got = qvtest::buffer_text();
  EXPECT_LT(got.size(), body.size());
  EXPECT_EQ(body.compare(0, got.size(), got), 0) << "not a prefix: " << got;
  EXPECT_NE(curbp->flags & BUF_TRUNCATED, 0u);
  EXPECT_TRUE(qvtest::lists_intact());
  EXPECT_EQ(qvtest::read_bytes(fn), body);

  // insert-file the same way: what was in the buffer stays.
  qvtest::set_text(TEXT);
  {
    AllocationFailure oom(10);
    ifile(fn.c_str());
  }
  EXPECT_NE(qvtest::message().find("OUT OF MEMORY"), std::string::npos) << qvtest::message();
  const std::string after = qvtest::buffer_text();
  EXPECT_NE(after.find("second\n"), std::string::npos) << after;
  EXPECT_TRUE(qvtest::lists_intact());
}

TEST(OutOfMemory, SplittingAWindowAndMakingABufferFailCleanly) {
  start();
  int status;
  {
    AllocationFailure oom(0);
    status = splitwind(FALSE, 1);
  }
  EXPECT_EQ(status, FALSE);
  EXPECT_EQ(qvtest::message(), "(OUT OF MEMORY)");
  EXPECT_EQ(wheadp->next, nullptr);
  EXPECT_TRUE(qvtest::lists_intact());
  {
    AllocationFailure oom(0);
    EXPECT_EQ(bfind("fresh", TRUE, 0), nullptr);
  }
  EXPECT_EQ(bfind("fresh", FALSE, 0), nullptr);
  EXPECT_EQ(qvtest::buffer_text(), TEXT);
  EXPECT_TRUE(qvtest::lists_intact());
  EXPECT_EQ(splitwind(FALSE, 1), TRUE);
  EXPECT_TRUE(qvtest::lists_intact());
}

TEST(OutOfMemory, EveryFailurePointOfATypedSessionKeepsTheEditorSound) {
  // Typing, killing, yanking and splitting with memory running out after 0,
  // 1, 2, ... allocations: whatever fails, the structure stays sound and the
  // original lines are never lost.
  for (long n = 0; n < 60; ++n) {
    SCOPED_TRACE(n);
    start();
    qvtest::press("\"hello there\" RET ^K ^Y ^Y ^X2 M-> \"more text\" ^N ^P ^Xo");
    {
      AllocationFailure oom(n);
      while (!qvtest::mem.keys.empty()) {
        editcmd();
        ASSERT_TRUE(qvtest::lists_intact());
      }
    }
    bool ok = true;
    for (const char* piece : {"first line", "second"}) {
      bool found = false;
      for (buffer* bp = bheadp; bp != nullptr; bp = bp->next)
        found = found || qvtest::buffer_text(bp).find(piece) != std::string::npos;
      ok = ok && found;
    }
    EXPECT_TRUE(ok) << qvtest::buffer_text();
  }
}

}  // namespace
}  // namespace qv
