// undo and redo: steps as the user typed them, positions, the changed flag,
// the redo chain, VIEW mode and the memory limits of the history.
#include "core/undo.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <ostream>
#include <string>

#include "app/app.h"
#include "core/core.h"
#include "display/display.h"
#include "files/files.h"
#include "input/input.h"
#include "support/editor.h"
#include "support/failing_alloc.h"
#include "support/memterm.h"
#include "support/tempfiles.h"
#include "support/utf8.h"
#include "edit/edit.h"
#include "macro/macro.h"
#include "macro/macro_fixture.h"

namespace qv {
namespace {

using qvtest::buffer_text;
using qvtest::message;
using qvtest::run_keys;
using qvtest::set_text;

const char* const UNDO = "\x1f";      // ^_
const char* const UNDO_X = "\x18u";   // ^XU
const char* const REDO = "\x1b_";     // M-_

void start(const std::string& text) {
  qvtest::start_editor();
  set_text(text);
}

TEST(Undo, KeysAndNames) {
  qvtest::start_editor();
  EXPECT_EQ(getbind(KC_CONTROL | '_'), undo);
  EXPECT_EQ(getbind(KC_CTLX | 'U'), undo);
  EXPECT_EQ(getbind(KC_META | '_'), redo);
  EXPECT_EQ(fncmatch("undo"), undo);
  EXPECT_EQ(fncmatch("redo"), redo);
  EXPECT_STREQ(getfname(undo), "undo");
}

TEST(Undo, NothingToUndoOrRedoRingsAndFails) {
  start("text\n");
  const int bells = qvtest::mem.beeps;
  EXPECT_EQ(undo(FALSE, 1), FALSE);
  EXPECT_EQ(message(), "(Nothing to undo)");
  EXPECT_EQ(redo(FALSE, 1), FALSE);
  EXPECT_EQ(message(), "(Nothing to redo)");
  EXPECT_EQ(qvtest::mem.beeps, bells + 2);
  EXPECT_EQ(buffer_text(), "text\n");
  EXPECT_EQ(curbp->flags & BUF_CHANGED, 0);
}

// Typing: a run of self-inserted characters is one step until another
// command, a newline, or the 20th character.
TEST(Undo, TypedRunsAreStepsOfTwentyCharacters) {
  struct Case {
    const char* what;
    std::string typed;
    int undos;
    std::string left;
  };
  const Case cases[] = {
      {"a short run", "hello", 1, "\n"},
      {"twenty characters", std::string(20, 'a'), 1, "\n"},
      {"the 21st begins a step", std::string(25, 'a'), 1, std::string(20, 'a') + "\n"},
      {"and both go", std::string(25, 'a'), 2, "\n"},
      {"a newline ends the run", "ab\rcd", 1, "ab\n\n"},
      {"the newline is a step of its own", "ab\rcd", 2, "ab\n"},
      {"another command ends the run", "ab\x02" "cd", 1, "ab\n"},  // ^B between
      {"a count is a step", "ab\x15" "3x" "cd", 2, "ab\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start("");
    run_keys(c.typed);
    std::string undos;
    for (int i = 0; i < c.undos; ++i) undos += UNDO;
    run_keys(undos);
    // An empty buffer shows as its one empty line once typed into and emptied.
    std::string text = buffer_text();
    if (text.empty()) text = "\n";
    EXPECT_EQ(text, c.left);
  }
}

TEST(Undo, ACountUndoesThatManyStepsAndRedoesThem) {
  start("");
  run_keys("one\rtwo\rthree");
  const std::string typed = buffer_text();
  EXPECT_EQ(undo_count(curbp), 5);
  run_keys(std::string("\x15" "3") + UNDO);  // ^U 3 ^_: three, the newline, two
  EXPECT_EQ(buffer_text(), "one\n\n");
  run_keys(std::string("\x15" "2") + REDO);  // two, the newline
  EXPECT_EQ(buffer_text(), "one\ntwo\n\n");
  run_keys(std::string("\x15" "-1") + UNDO);  // a negative count redoes
  EXPECT_EQ(buffer_text(), typed);
  run_keys(UNDO_X);
  EXPECT_EQ(buffer_text(), "one\ntwo\n\n");
}

TEST(Undo, CommandsWithACountAreOneStep) {
  start("a\nb\nc\nd\ne\n");
  run_keys("\x15" "3\x0b");  // ^U 3 ^K: three lines
  EXPECT_EQ(buffer_text(), "d\ne\n");
  run_keys(UNDO);
  EXPECT_EQ(buffer_text(), "a\nb\nc\nd\ne\n");
  EXPECT_EQ(undo_count(curbp), 0);
}

TEST(Undo, AKeyboardMacroPlaybackIsOneStep) {
  start("");
  run_keys("\x18(ab\rc\x18)");  // record: a, b, newline, c
  const long recorded = undo_count(curbp);
  run_keys("\x15" "3\x18" "e" "\x02");  // play it three times, then a key after it
  EXPECT_EQ(buffer_text(), "ab\ncab\ncab\ncab\nc\n");
  EXPECT_EQ(undo_count(curbp), recorded + 1);
  run_keys(UNDO);
  EXPECT_EQ(buffer_text(), "ab\nc\n");
  EXPECT_EQ(undo_count(curbp), recorded);
  run_keys(REDO);
  EXPECT_EQ(buffer_text(), "ab\ncab\ncab\ncab\nc\n");
}

TEST(Undo, NamedCommandsAndMacroBuffersAreOneStep) {
  start("x\n");
  run_keys("\x1bxinsert-string\rabc\x1b");  // M-X with its reply
  EXPECT_EQ(buffer_text(), "abcx\n");
  run_keys(UNDO);
  EXPECT_EQ(buffer_text(), "x\n");
  // A macro buffer run from a key: all its lines together.
  ASSERT_EQ(qvtest::run_macro("1 store-macro\ninsert-string one\nnewline\ninsert-string two\n!endm\n"), TRUE);
  ASSERT_EQ(qvtest::run_line("bind-to-key execute-macro-1 ^X^Q"), TRUE);
  undo_reset(curbp);
  run_keys("\x18\x11");
  EXPECT_EQ(buffer_text(), "one\ntwox\n");
  EXPECT_EQ(undo_count(curbp), 1);
  run_keys(UNDO);
  EXPECT_EQ(buffer_text(), "x\n");
}


TEST(Undo, APasteIsOneStep) {
  start("text\n");
  run_keys("ab");
  pasted_text = "pasted\nthree\nlines";
  undo_boundary(false);
  ASSERT_EQ(execute(KEY_PASTE, FALSE, 1), TRUE);
  EXPECT_EQ(buffer_text(), "abpasted\nthree\nlinestext\n");
  run_keys(UNDO);
  EXPECT_EQ(buffer_text(), "abtext\n");
  run_keys(REDO);
  EXPECT_EQ(buffer_text(), "abpasted\nthree\nlinestext\n");
}

// In UTF-8 text, case changes and transposition change characters in place.
TEST(Undo, UTF8CaseChangesAndTranspositionAreUndone) {
  if (!qvtest::utf8_on()) GTEST_SKIP() << "no C.UTF-8 locale";
  const std::string text = "h\xc3\xa9llo w\xc3\xb6rld\n";  // "héllo wörld"
  struct Case {
    const char* what;
    command_function cmd;
    int off;
  };
  const Case cases[] = {
      {"case-word-upper", upperword, 0},
      {"case-word-capitalize", capword, 0},
      {"transpose-characters", twiddle, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start(text);
    qvtest::put_dot(1, c.off);
    undo_boundary(false);
    ASSERT_EQ(c.cmd(FALSE, 1), TRUE);
    const std::string after = buffer_text();
    ASSERT_NE(after, text);
    run_keys(UNDO);
    EXPECT_EQ(buffer_text(), text);
    run_keys(REDO);
    EXPECT_EQ(buffer_text(), after);
  }
  start(text);
  qvtest::put_dot(1, 0);
  qvtest::put_mark(1, 13);
  undo_boundary(false);
  ASSERT_EQ(upperregion(FALSE, 1), TRUE);
  EXPECT_EQ(buffer_text(), "H\xc3\x89LLO W\xc3\x96RLD\n");
  run_keys(UNDO);
  EXPECT_EQ(buffer_text(), text);
}

TEST(Undo, ANewEditDropsTheRedoChain) {
  start("base\n");
  run_keys("abc\x02xyz");  // two steps: abc, then xyz after ^B
  run_keys(std::string(UNDO) + UNDO);
  EXPECT_EQ(redo_count(curbp), 2);
  run_keys(REDO);
  EXPECT_EQ(buffer_text(), "abcbase\n");
  run_keys("Q");  // a new edit, where redo left dot
  EXPECT_EQ(redo_count(curbp), 0);
  EXPECT_EQ(redo(FALSE, 1), FALSE);
  EXPECT_EQ(message(), "(Nothing to redo)");
  EXPECT_EQ(buffer_text(), "abcQbase\n");
  run_keys(UNDO);
  EXPECT_EQ(buffer_text(), "abcbase\n");
  run_keys(UNDO);
  EXPECT_EQ(buffer_text(), "base\n");
}

TEST(Undo, AnEmptyLastLineOpenedAndKilledInOneStepGivesBackTheSameText) {
  start("abc\n");
  qvtest::put_dot(1, 3);
  undo_boundary(false);  // one step, as a keyboard macro's RET ^K at the end
  ASSERT_EQ(lnewline(), TRUE);         // an empty last line
  ASSERT_EQ(ldelete(1, FALSE), TRUE);  // its line end: the line goes
  ASSERT_EQ(buffer_text(), "abc\n");
  undo_boundary(false);
  EXPECT_EQ(undo(FALSE, 1), TRUE);
  EXPECT_EQ(buffer_text(), "abc\n");  // not "abc\n\n": the last line end stays
  EXPECT_TRUE(qvtest::lists_intact());
  undo_boundary(false);
  EXPECT_EQ(redo(FALSE, 1), TRUE);
  EXPECT_EQ(buffer_text(), "abc\n");
  EXPECT_TRUE(qvtest::lists_intact());
}

TEST(Undo, RefusedInViewMode) {
  start("base\n");
  run_keys("abc");
  curbp->modes |= MODE_VIEW;
  for (command_function cmd : {undo, redo}) {
    EXPECT_EQ(cmd(FALSE, 1), FALSE);
    EXPECT_EQ(message(), "(Key illegal in VIEW mode)");
    EXPECT_EQ(buffer_text(), "abcbase\n");
  }
  curbp->modes &= ~MODE_VIEW;
  EXPECT_EQ(undo(FALSE, 1), TRUE);
  EXPECT_EQ(buffer_text(), "base\n");
}

TEST(Undo, WorksFromCommandLines) {
  start("base\n");
  undo_boundary(false);
  ASSERT_EQ(docmd("insert-string one"), TRUE);
  undo_boundary(false);
  ASSERT_EQ(docmd("insert-string two"), TRUE);
  undo_boundary(false);
  EXPECT_EQ(docmd("2 undo"), TRUE);
  EXPECT_EQ(buffer_text(), "base\n");
  undo_boundary(false);
  EXPECT_EQ(docmd("redo"), TRUE);
  EXPECT_EQ(buffer_text(), "onebase\n");
  undo_boundary(false);
  EXPECT_EQ(docmd("3 redo"), FALSE);  // one more was there
  EXPECT_EQ(buffer_text(), "onetwobase\n");
  EXPECT_EQ(message(), "(Nothing to redo)");
}

// The changed flag follows the text: back at the saved state it is clear.
TEST(Undo, TheChangedFlagFollowsTheText) {
  qvtest::TempDir dir("qvundo");
  const std::string file = dir.path + "/notes";
  qvtest::write_bytes(file, "saved\n");
  qvtest::start_editor();
  ASSERT_EQ(getfile(file.c_str(), TRUE), TRUE);
  EXPECT_EQ(undo_count(curbp), 0);  // reading starts a fresh history
  run_keys("ab\x02");
  EXPECT_NE(curbp->flags & BUF_CHANGED, 0);
  run_keys(UNDO);
  EXPECT_EQ(curbp->flags & BUF_CHANGED, 0);  // back at the file's text
  EXPECT_NE(curwp->flags & REDRAW_MODE, 0);
  run_keys(REDO);
  EXPECT_NE(curbp->flags & BUF_CHANGED, 0);
  // A save makes this state the unchanged one and keeps the history.
  run_keys("\x18\x13");
  EXPECT_EQ(qvtest::read_bytes(file), "absaved\n");
  EXPECT_EQ(curbp->flags & BUF_CHANGED, 0);
  EXPECT_EQ(undo_count(curbp), 1);
  run_keys("cd");
  run_keys(UNDO);
  EXPECT_EQ(curbp->flags & BUF_CHANGED, 0);
  run_keys(UNDO);
  EXPECT_EQ(buffer_text(), "saved\n");
  EXPECT_NE(curbp->flags & BUF_CHANGED, 0);  // differs from the file now
  run_keys(REDO);
  EXPECT_EQ(curbp->flags & BUF_CHANGED, 0);
  // A new edit from an older state makes the saved one unreachable.
  run_keys(UNDO);
  run_keys("z");
  run_keys(UNDO);
  EXPECT_NE(curbp->flags & BUF_CHANGED, 0);
  // Reading the file again starts afresh.
  curbp->flags &= ~BUF_CHANGED;
  ASSERT_EQ(readin(file.c_str(), FALSE), TRUE);
  EXPECT_EQ(undo_count(curbp), 0);
  EXPECT_EQ(redo_count(curbp), 0);
  EXPECT_EQ(undo(FALSE, 1), FALSE);
}

TEST(Undo, UndoPutsBackTheMarkTheStepHad) {
  start("one two three\n");
  qvtest::put_dot(1, 4);
  qvtest::put_mark(1, 8);
  run_keys("\x17");  // kill-region: "two "
  EXPECT_EQ(buffer_text(), "one three\n");
  curwp->mark_line = nullptr;
  run_keys(UNDO);
  EXPECT_EQ(buffer_text(), "one two three\n");
  EXPECT_EQ(qvtest::dot_line_no(), 1);
  EXPECT_EQ(curwp->dot_offset, 4);
  ASSERT_NE(curwp->mark_line, nullptr);
  EXPECT_EQ(curwp->mark_offset, 8);
  run_keys(REDO);
  EXPECT_EQ(buffer_text(), "one three\n");
  EXPECT_EQ(curwp->dot_offset, 4);
}

TEST(Undo, UndoneTextInABufferThatIsNotShownStaysWithItsBuffer) {
  start("main text\n");
  run_keys("xy");
  buffer* other = bfind("other", TRUE, 0);
  ASSERT_NE(other, nullptr);
  ASSERT_EQ(swbuffer(other), TRUE);
  run_keys("in other");
  ASSERT_EQ(swbuffer(bfind("main", FALSE, 0)), TRUE);
  run_keys(UNDO);
  EXPECT_EQ(buffer_text(), "main text\n");
  EXPECT_EQ(buffer_text(other), "in other\n");
  EXPECT_EQ(undo(FALSE, 1), FALSE);
}

// ---- Memory ---------------------------------------------------------------------------

TEST(UndoMemory, ThousandsOfSmallStepsAreAllKept) {
  start("");
  for (int i = 0; i < 1500; ++i) {
    undo_boundary(false);
    ASSERT_EQ(linsert(1, 'a' + i % 26), TRUE);
  }
  EXPECT_EQ(undo_count(curbp), 1500);
  EXPECT_EQ(undo(TRUE, 1500), TRUE);
  EXPECT_EQ(buffer_text(), "");
}

TEST(UndoMemory, PastTheLimitTheOldestStepsGo) {
  start("");
  const int line_len = 1 << 20;  // each kill keeps a MiB of text
  ASSERT_EQ(linsert(line_len, 'k'), TRUE);
  const std::string first = buffer_text();
  int kills = 0;
  for (size_t killed = 0; killed <= UNDO_LIMIT + 8u * line_len; killed += line_len + 1) {
    undo_boundary(false);
    curwp->dot_line = curbp->header->next;
    curwp->dot_offset = 0;
    ASSERT_EQ(ldelete(line_len + 1, FALSE), TRUE);
    undo_boundary(false);
    ASSERT_EQ(linsert(line_len, 'k'), TRUE);
    ++kills;
  }
  EXPECT_LE(undo_held(curbp), UNDO_LIMIT);
  EXPECT_GT(undo_held(curbp), UNDO_LIMIT - 2u * line_len);
  const long kept = undo_count(curbp);
  EXPECT_LT(kept, 2L * kills);
  EXPECT_GT(kept, 2L * (kills - 10));
  // What is kept still undoes, back to a text the buffer had: the line, or
  // none between a kill and the insertion after it. Undoing an insertion
  // keeps its text for redo, and the room for that comes from the oldest steps.
  int undone = 0;
  while (undo(FALSE, 1) == TRUE) ++undone;
  EXPECT_GT(undone, kept - 4);
  const std::string text = buffer_text();
  EXPECT_TRUE(text == first || text.empty()) << text.size();
  EXPECT_EQ(message(), "(Nothing to undo)");
  EXPECT_LE(undo_held(curbp), UNDO_LIMIT + 2u * line_len);
  EXPECT_TRUE(qvtest::lists_intact());
  // Redo comes back to the last text.
  while (redo(FALSE, 1) == TRUE) {
  }
  EXPECT_TRUE(buffer_text() == first);
  EXPECT_TRUE(qvtest::lists_intact());
}

TEST(UndoMemory, OneStepLargerThanTheLimitIsKept) {
  start("");
  ASSERT_EQ(linsert(1 << 20, 'k'), TRUE);
  ASSERT_EQ(lnewline(), TRUE);
  undo_boundary(false);
  run_keys("one");  // an older step, which goes
  undo_boundary(false);
  const std::string start_text = buffer_text();
  for (int i = 0; i < 70; ++i) {
    curwp->dot_line = curbp->header->next;
    curwp->dot_offset = 0;
    ASSERT_EQ(linsert(1 << 20, 'a'), TRUE);
    ASSERT_EQ(ldelete(1 << 20, FALSE), TRUE);  // the text after them, which is kept
  }
  undo_boundary(false);
  EXPECT_EQ(undo_count(curbp), 1);
  EXPECT_GT(undo_held(curbp), UNDO_LIMIT);
  const std::string end_text = buffer_text();
  EXPECT_EQ(undo(FALSE, 1), TRUE);
  EXPECT_TRUE(buffer_text() == start_text);
  EXPECT_EQ(redo_count(curbp), 1);
  EXPECT_EQ(undo(FALSE, 1), FALSE);  // the older steps went
  EXPECT_EQ(redo(FALSE, 1), TRUE);
  EXPECT_TRUE(buffer_text() == end_text);
}

TEST(UndoMemory, RunningOutWhileRecordingDropsTheHistoryAndKeepsTheEdit) {
  start("text\n");
  run_keys("ab\x02");
  ASSERT_EQ(undo_count(curbp), 1);
  {
    qvtest::AllocationFailure oom(0);
    undo_boundary(false);
    qvtest::put_dot(1, 0);
    EXPECT_EQ(ldelete(2, FALSE), TRUE);
  }
  EXPECT_EQ(message(), "(Undo history lost: out of memory)");
  EXPECT_EQ(buffer_text(), "text\n");
  EXPECT_EQ(undo_count(curbp), 0);
  EXPECT_EQ(undo(FALSE, 1), FALSE);
  EXPECT_NE(curbp->flags & BUF_CHANGED, 0);
  // Recording goes on with the next command.
  undo_boundary(false);
  ASSERT_EQ(linsert(1, 'z'), TRUE);
  EXPECT_EQ(undo(FALSE, 1), TRUE);
  EXPECT_EQ(buffer_text(), "text\n");
  EXPECT_TRUE(qvtest::lists_intact());
}

TEST(UndoMemory, ANewlineByteInsideALineDropsTheHistory) {
  start("text\n");
  run_keys("ab\x02");
  undo_boundary(false);
  ASSERT_EQ(linsert(1, '\n'), TRUE);  // no command makes one; a line end would come back
  EXPECT_EQ(message(), "(Undo history lost: a newline inside a line)");
  EXPECT_EQ(undo_count(curbp), 0);
  EXPECT_EQ(undo(FALSE, 1), FALSE);
  EXPECT_EQ(buffer_text(), "a\nbtext\n");  // one line holding the byte
}

// ---- Every command that changes text, with a second window on the buffer ----

struct Pos {
  int line;  // 1 is the first line; the count + 1 the header
  int off;
  bool operator==(const Pos&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Pos& p) { return os << "(" << p.line << "," << p.off << ")"; }

Pos pos(const line* lp, int off) { return {lp == nullptr ? 0 : qvtest::line_number(lp), lp == nullptr ? 0 : off}; }

struct Views {
  Pos top, dot, mark;
  bool operator==(const Views&) const = default;
};

Views views_of(const window* wp) {
  return {pos(wp->top_line, 0), pos(wp->dot_line, wp->dot_offset), pos(wp->mark_line, wp->mark_offset)};
}

std::ostream& operator<<(std::ostream& os, const Views& v) {
  return os << "top " << v.top << " dot " << v.dot << " mark " << v.mark;
}

// Where text a and text b begin to differ.
Pos first_difference(const std::string& a, const std::string& b) {
  Pos p{1, 0};
  for (size_t i = 0; i < a.size() && i < b.size() && a[i] == b[i]; ++i) {
    if (a[i] == '\n') {
      p = {p.line + 1, 0};
    } else {
      ++p.off;
    }
  }
  return p;
}

const std::string COMMAND_TEXT =
    "First Line of Text\n"
    "\tindented  words here  \n"
    "third   line\n"
    "\n"
    "\n"
    "a paragraph that is long enough to be filled at a small fill column\n"
    "and goes on here\n"
    "last line\n";

struct CommandCase {
  const char* what;
  Pos dot;
  Pos mark;            // line 0: none
  const char* cline;   // a command line, or
  const char* keys;    // keys typed when cline is null
  Pos at = {0, 0};     // where undo leaves dot when that is not where the texts
                       // begin to differ (the change began with text that
                       // stayed the same)
  int modes = 0;
};

TEST(UndoEveryCommand, GivesBackTextDotAndTheOtherWindow) {
  qvtest::TempDir dir("qvundo");
  const std::string inserted = dir.path + "/inserted";
  qvtest::write_bytes(inserted, "inserted one\ninserted two\n");
  ASSERT_EQ(chdir(dir.path.c_str()), 0);
  const std::string insert_file = "insert-file " + inserted;
  const CommandCase cases[] = {
      {"case-region-lower", {1, 10}, {1, 0}, "case-region-lower", nullptr},
      {"case-region-upper", {1, 5}, {1, 0}, "case-region-upper", nullptr},
      {"case-word-capitalize", {3, 0}, {0, 0}, "case-word-capitalize", nullptr},
      {"case-word-lower", {1, 0}, {0, 0}, "2 case-word-lower", nullptr},
      {"case-word-upper", {3, 0}, {0, 0}, "case-word-upper", nullptr},
      {"delete-blank-lines", {4, 0}, {0, 0}, "delete-blank-lines", nullptr},
      {"delete-next-character", {1, 3}, {0, 0}, "3 delete-next-character", nullptr},
      {"delete-next-character over a line end", {1, 17}, {0, 0}, "4 delete-next-character", nullptr},
      {"delete-next-word", {2, 1}, {0, 0}, "delete-next-word", nullptr},
      {"delete-previous-character", {2, 0}, {0, 0}, "2 delete-previous-character", nullptr},
      {"delete-previous-word", {3, 5}, {0, 0}, "delete-previous-word", nullptr},
      {"detab-line", {2, 3}, {0, 0}, "detab-line", nullptr},
      {"entab-line", {3, 0}, {0, 0}, "entab-line", nullptr},
      {"fill-paragraph", {6, 5}, {0, 0}, "fill-paragraph", nullptr, {6, 0}},  // refilled from its start
      {"justify-paragraph", {6, 5}, {0, 0}, "justify-paragraph", nullptr, {6, 5}},
      {"kill-paragraph", {6, 5}, {0, 0}, "kill-paragraph", nullptr},
      {"kill-region", {3, 2}, {1, 5}, "kill-region", nullptr},
      {"kill-to-end-of-line", {1, 6}, {0, 0}, "3 kill-to-end-of-line", nullptr},
      {"newline", {1, 5}, {0, 0}, "2 newline", nullptr},
      {"newline-and-indent", {2, 9}, {0, 0}, "newline-and-indent", nullptr},
      {"open-line", {1, 5}, {0, 0}, "open-line", nullptr},
      {"insert-space", {1, 5}, {0, 0}, "4 insert-space", nullptr, {1, 5}},  // blanks before a blank
      {"insert-string", {3, 2}, {0, 0}, "insert-string \"new~ntext\"", nullptr},
      {"overwrite-string", {1, 0}, {0, 0}, "overwrite-string XYZ", nullptr},
      {"handle-tab", {1, 5}, {0, 0}, "handle-tab", nullptr},
      {"quote-character", {1, 5}, {0, 0}, nullptr, "\x11\x01"},
      {"transpose-characters", {1, 3}, {0, 0}, "transpose-characters", nullptr},
      {"trim-line", {2, 0}, {0, 0}, "trim-line", nullptr},
      {"yank", {7, 3}, {0, 0}, "yank", nullptr},
      {"replace-string", {1, 0}, {0, 0}, "replace-string e E", nullptr},
      {"query-replace-string", {1, 0}, {0, 0}, nullptr, "\x1b\x12" "e\x1b" "EE\x1b" "yny!"},
      {"set $line", {3, 2}, {0, 0}, "set $line \"a new line\"", nullptr},
      {"insert-file", {3, 2}, {0, 0}, insert_file.c_str(), nullptr},
      {"filter-buffer", {3, 2}, {0, 0}, "filter-buffer \"tr a-z A-Z\"", nullptr, {1, 0}},  // the whole text
      {"wrap-word", {6, 40}, {0, 0}, "wrap-word", nullptr},
      {"self-insert", {2, 4}, {0, 0}, nullptr, "xyz"},
      {"self-insert in OVER mode", {2, 4}, {0, 0}, nullptr, "xyz", {0, 0}, MODE_OVER},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.what);
    start(COMMAND_TEXT);
    fillcol = 30;
    for (char ch : std::string("yanked\ntext")) ASSERT_EQ(kinsert(ch), TRUE);
    ASSERT_EQ(splitwind(FALSE, 1), TRUE);
    window* other = wheadp == curwp ? wheadp->next : wheadp;
    ASSERT_EQ(other->buf, curbp);
    other->top_line = qvtest::line_no(2);
    other->dot_line = qvtest::line_no(6);
    other->dot_offset = 20;
    other->mark_line = qvtest::line_no(7);
    other->mark_offset = 2;
    curbp->modes |= c.modes;
    qvtest::put_dot(c.dot.line, c.dot.off);
    if (c.mark.line != 0) qvtest::put_mark(c.mark.line, c.mark.off);
    const Views other_before = views_of(other);
    const Views own_before = views_of(curwp);

    if (c.cline != nullptr) {
      undo_boundary(false);
      EXPECT_EQ(docmd(c.cline), TRUE) << message();
    } else {
      run_keys(c.keys);
    }
    const std::string after = buffer_text();
    ASSERT_NE(after, COMMAND_TEXT);
    const Views other_after = views_of(other);
    const std::string killed = qvtest::kill_text();
    ASSERT_TRUE(qvtest::lists_intact());

    run_keys(UNDO);
    EXPECT_EQ(buffer_text(), COMMAND_TEXT);
    EXPECT_EQ(views_of(curwp).dot, c.at.line != 0 ? c.at : first_difference(COMMAND_TEXT, after));
    if (c.mark.line != 0) {
      EXPECT_EQ(views_of(curwp).mark, own_before.mark);
    }
    EXPECT_EQ(views_of(other), other_before);
    EXPECT_EQ(curbp->flags & BUF_CHANGED, 0);
    EXPECT_TRUE(qvtest::lists_intact());
    EXPECT_EQ(undo_count(curbp), 0);

    run_keys(REDO);
    EXPECT_EQ(buffer_text(), after);
    EXPECT_EQ(views_of(other), other_after);
    EXPECT_NE(curbp->flags & BUF_CHANGED, 0);
    EXPECT_TRUE(qvtest::lists_intact());
    EXPECT_EQ(qvtest::kill_text(), killed);  // undo and redo never touch it
  }
}

}  // namespace
}  // namespace qv
