// Word wrap, word deletion, fill, justify, kill-paragraph and count-words:
// the commands that change text through the line primitives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app.h"
#include "core/core.h"
#include "display/display.h"
#include "edit/edit.h"
#include "input/input.h"
#include "support/editor.h"
#include "support/memterm.h"

namespace qv {
namespace {

using qvtest::dot_line_no;
using qvtest::kill_text;
using qvtest::line_no;
using qvtest::message;
using qvtest::put_dot;
using Lines = std::vector<std::string>;

void start(const Lines& lines) {
  // Commands here write messages and redraw, so the in-memory terminal is installed before the
  // buffer is made.
  qvtest::install_memterm();
  qvtest::text_buffer(lines);
  // Empties the kill buffer, so that an expected kill of "" means the command itself killed
  // nothing.
  kdelete();
  // With both flags zero the first kill of a test begins a new kill buffer instead of appending to
  // an older one.
  thisflag = lastflag = 0;
}

Lines buffer_lines() {
  // Every look at the text also checks the links of the line list, so a command that leaves the
  // right text on damaged links still fails.
  EXPECT_TRUE(qvtest::lists_intact());
  Lines out;
  // The lines form a ring closed by the header, which holds no text. An empty buffer therefore
  // gives no lines at all, which differs from a buffer with one empty line.
  for (line* lp = lforw(curbp->header); lp != curbp->header; lp = lforw(lp))
    out.emplace_back(ltext(lp), llength(lp));
  return out;
}

// ---- wrap-word ------------------------------------------------------------------

TEST(WrapWordTest, BreaksBeforeTheWordDotEnds) {
  // The blank before the word is replaced by the line break, and dot keeps its place in the word.
  // In "aaa bbb ccc" with dot at 11 the blank at 7 goes, and dot lands at offset 3 behind "ccc".
  // When no blank is found before the word, the break goes to the end of the line instead and dot
  // moves to the new empty line, even from the middle of a word.
  struct Case { Lines before; int offset; int status; Lines after; int line, dot; };
  const Case cases[] = {
      {{"aaa bbb ccc"}, 11, TRUE, {"aaa bbb", "ccc"}, 2, 3},
      {{"aaa  ccc"}, 8, TRUE, {"aaa ", "ccc"}, 2, 3},        // one blank stays behind
      {{"aaa\tccc dd"}, 7, TRUE, {"aaa", "ccc dd"}, 2, 3},    // a tab breaks too
      {{"aaa "}, 4, TRUE, {"aaa", ""}, 2, 0},                 // dot right after a blank
      {{"abcdefgh"}, 8, TRUE, {"abcdefgh", ""}, 2, 0},        // one long word: at the end
      {{"abcdefgh xy"}, 5, TRUE, {"abcdefgh xy", ""}, 2, 0},  // the word starts the line
      {{"x"}, 1, TRUE, {"x", ""}, 2, 0},
      {{"abc"}, 0, FALSE, {"abc"}, 1, 0},                     // nothing before dot
  };
  for (const Case& c : cases) {
    start(c.before);
    put_dot(1, c.offset);
    EXPECT_EQ(wrapword(FALSE, 1), c.status) << c.before[0];
    EXPECT_EQ(buffer_lines(), c.after) << c.before[0];
    EXPECT_EQ(dot_line_no(), c.line) << c.before[0];
    EXPECT_EQ(curwp->dot_offset, c.dot) << c.before[0];
  }
}

// Self-inserting a blank past the fill column in WRAP mode runs the wrap hook.
TEST(WrapWordTest, TypingABlankPastTheFillColumn) {
  // The wrap runs before the blank is inserted. With the fill column at 8 and dot at column 11,
  // "ccc" moves down first and the blank then lands behind it.
  struct Case { std::string before; Lines after; };
  const Case cases[] = {
      {"aaa bbb ccc", {"aaa bbb", "ccc "}},
      {"abcdefghijkl", {"abcdefghijkl", " "}},  // a single over-long word
      {"aaa bbb", {"aaa bbb "}},              // column 7: not past 8
  };
  for (const Case& c : cases) {
    start({c.before});
    // The wrap is reached through the key table, not called directly, so the hook code needs a
    // binding. The zeroed entry behind it closes the table.
    keytab[0] = {static_cast<int16_t>(HOOK_WRAP), wrapword};
    keytab[1] = {0, nullptr};
    curbp->modes |= MODE_WRAP;
    fillcol = 8;
    put_dot(1, static_cast<int>(c.before.size()));
    EXPECT_EQ(execute(' ', FALSE, 1), TRUE);
    EXPECT_EQ(buffer_lines(), c.after) << c.before;
  }
}

TEST(WrapWordTest, NewlinePastTheFillColumnAndOtherHooks) {
  // With wrapword bound, the line breaks before "ccc" and the newline itself then adds the empty
  // third line. With nullproc only the newline takes effect, although column 11 is past 8.
  struct Case { command_function hook; Lines after; };
  const Case cases[] = {
      {wrapword, {"aaa bbb", "ccc", ""}},
      {nullproc, {"aaa bbb ccc", ""}},  // whatever the hook key is bound to runs
  };
  for (const Case& c : cases) {
    start({"aaa bbb ccc"});
    keytab[0] = {static_cast<int16_t>(HOOK_WRAP), c.hook};
    keytab[1] = {0, nullptr};
    curbp->modes |= MODE_WRAP;
    fillcol = 8;
    put_dot(1, 11);
    EXPECT_EQ(newline(FALSE, 1), TRUE);
    EXPECT_EQ(buffer_lines(), c.after);
  }
}

// ---- delete-next-word / delete-previous-word ---------------------------------------

TEST(DeleteWordTest, NextWord) {
  // The flag and count decide what happens to the blanks after the last word. Without an argument,
  // or with a count of 1 or more, they go as well: "foo bar" loses "foo ". An explicit 0 takes one
  // word and leaves them, so " bar" remains. Blanks before the word always go, and a negative
  // count is refused.
  struct Case { Lines before; int line, offset; int f, n; int status; Lines after; std::string kill; };
  const Case cases[] = {
      {{"foo bar"}, 1, 0, FALSE, 1, TRUE, {"bar"}, "foo "},
      {{"foo bar"}, 1, 0, TRUE, 0, TRUE, {" bar"}, "foo"},
      {{"foo bar baz"}, 1, 0, TRUE, 2, TRUE, {"baz"}, "foo bar "},
      {{"  foo, bar"}, 1, 0, FALSE, 1, TRUE, {", bar"}, "  foo"},
      {{"  foo, bar"}, 1, 0, TRUE, 0, TRUE, {", bar"}, "  foo"},
      {{"xfoo bar"}, 1, 2, FALSE, 1, TRUE, {"xfbar"}, "oo "},
      {{"foo", "  bar"}, 1, 0, FALSE, 1, TRUE, {"bar"}, "foo\n  "},  // blanks and line ends
      {{"foo", ""}, 1, 0, FALSE, 1, TRUE, {}, "foo\n\n"},  // up to the end of the buffer
      {{"foo  "}, 1, 3, FALSE, 1, FALSE, {"foo  "}, ""},   // no word left
      {{"foo bar"}, 1, 0, TRUE, -1, FALSE, {"foo bar"}, ""},
  };
  for (const Case& c : cases) {
    start(c.before);
    put_dot(c.line, c.offset);
    EXPECT_EQ(delfword(c.f, c.n), c.status) << c.before[0] << " n=" << c.n;
    EXPECT_EQ(buffer_lines(), c.after) << c.before[0] << " n=" << c.n;
    EXPECT_EQ(kill_text(), c.kill) << c.before[0] << " n=" << c.n;
    // Deleting forward removes only text behind dot, so line and offset must be the ones it
    // started with.
    if (c.status == TRUE) {
      EXPECT_EQ(dot_line_no(), c.line);
      EXPECT_EQ(curwp->dot_offset, c.offset);
    }
  }
}

TEST(DeleteWordTest, PreviousWord) {
  // Going backward, blanks between dot and the word are killed along with it, as in "bar  ". The
  // kill buffer keeps the text in reading order even for two words: "foo bar", not "bar" first.
  // Unlike the forward command, a count of 0 is refused here.
  struct Case { Lines before; int line, offset; int n; int status; Lines after; std::string kill; };
  const Case cases[] = {
      {{"foo bar"}, 1, 7, 1, TRUE, {"foo "}, "bar"},
      {{"foo bar  "}, 1, 9, 1, TRUE, {"foo "}, "bar  "},
      {{"foo bar"}, 1, 5, 1, TRUE, {"foo ar"}, "b"},
      {{"a foo bar"}, 1, 9, 2, TRUE, {"a "}, "foo bar"},
      {{"foo bar"}, 1, 7, 2, TRUE, {""}, "foo bar"},    // the word begins the buffer
      {{"foo", "bar"}, 2, 0, 1, TRUE, {"bar"}, "foo\n"},
      {{"  foo"}, 1, 2, 1, FALSE, {"  foo"}, ""},       // only blanks before dot
      {{"foo"}, 1, 0, 1, FALSE, {"foo"}, ""},
      {{"foo"}, 1, 3, 0, FALSE, {"foo"}, ""},
      {{"foo"}, 1, 3, -1, FALSE, {"foo"}, ""},
  };
  for (const Case& c : cases) {
    start(c.before);
    put_dot(c.line, c.offset);
    EXPECT_EQ(delbword(TRUE, c.n), c.status) << c.before[0] << " n=" << c.n;
    EXPECT_EQ(buffer_lines(), c.after) << c.before[0] << " n=" << c.n;
    EXPECT_EQ(kill_text(), c.kill) << c.before[0] << " n=" << c.n;
  }
}

TEST(DeleteWordTest, KillsAppendOnlyAfterAKill) {
  start({"one two three four"});
  EXPECT_EQ(delfword(FALSE, 1), TRUE);
  EXPECT_TRUE(thisflag & CMD_KILL);
  // These two assignments do by hand what happens between two commands: the flags of the last one
  // move to lastflag and the new one starts with none. The second kill then sees CMD_KILL and
  // appends "two " to "one ".
  lastflag = thisflag;
  thisflag = 0;
  EXPECT_EQ(delfword(FALSE, 1), TRUE);
  EXPECT_EQ(kill_text(), "one two ");
  lastflag = 0;  // another command in between
  thisflag = 0;
  EXPECT_EQ(delfword(FALSE, 1), TRUE);
  EXPECT_EQ(kill_text(), "three ");
  // Only "four" is left, so offset 4 is its end. The backward kill appends behind "three " because
  // lastflag says that a kill came just before.
  put_dot(1, 4);
  lastflag = CMD_KILL;
  EXPECT_EQ(delbword(FALSE, 1), TRUE);
  EXPECT_EQ(kill_text(), "three four");
  EXPECT_EQ(buffer_lines(), Lines{""});
}

TEST(DeleteWordTest, RefusedInViewMode) {
  // One loop covers both directions, since the refusal must come before either of them moves dot
  // or deletes.
  for (command_function cmd : {delfword, delbword}) {
    start({"foo bar"});
    put_dot(1, 3);
    curbp->modes |= MODE_VIEW;
    EXPECT_EQ(cmd(FALSE, 1), FALSE);
    EXPECT_EQ(buffer_lines(), Lines{"foo bar"});
    EXPECT_EQ(message(), "(Key illegal in VIEW mode)");
  }
}

// ---- fill-paragraph ------------------------------------------------------------------

struct FillCase {
  const char* what;
  int fillcol;
  Lines before;
  // Dot may stand anywhere in the paragraph, also in its middle, since the command finds the start
  // and end by itself.
  int line, offset;  // dot before
  Lines after;
  // Dot ends on the line after the filled text, so this number changes with the number of lines
  // the fill produces.
  int dot_line;      // dot after, at offset 0
};

TEST(FillParagraphTest, Results) {
  const std::string long_word(200, 'w');
  // A word goes on the current line when it fits with its spacing, otherwise it starts a new one.
  // At 12, "aaa bbb ccc" takes 11 columns and " ddd" would make 15, so the line breaks. Columns
  // count, not characters: behind a tab "aaa" ends at 11 and " bbb" would reach 15, past 14. The
  // second blank after a full stop is part of the spacing before the next word, so only one blank
  // is left when the line breaks there.
  const FillCase cases[] = {
      {"lines filled to the column", 12,
       {"aaa bbb", "ccc ddd eee fff", "ggg", "", "next"}, 2, 5,
       {"aaa bbb ccc", "ddd eee fff", "ggg", "", "next"}, 4},
      {"white space collapses", 72,
       {"aaa   bbb\t", "ccc", "", "next"}, 1, 0,
       {"aaa bbb ccc", "", "next"}, 2},
      {"two spaces after a full stop", 72,
       {"One. Two", "three.", "", "x"}, 1, 0,
       {"One.  Two three. ", "", "x"}, 2},
      {"a full stop before a break leaves one trailing blank", 10,
       {"Aaaa. Bbbbbb", "", "x"}, 1, 0,
       {"Aaaa. ", "Bbbbbb", "", "x"}, 3},
      {"only the paragraph around dot", 72,
       {"first", "para", "", "aaa", "bbb", "", "last", "one"}, 5, 1,
       {"first", "para", "", "aaa bbb", "", "last", "one"}, 5},
      {"an indented first line keeps its indentation", 72,
       {"    aaa bbb", "ccc"}, 2, 0,
       {"    aaa bbb ccc", ""}, 2},
      {"a first word that does not fit after the indentation", 12,
       {"          abcdef ghi", "", "x"}, 1, 12,
       {"          ", "abcdef ghi", "", "x"}, 3},
      {"a tab before the first word counts as column 8", 14,
       {"\taaa bbb", "", "x"}, 1, 2,
       {"\taaa", "bbb", "", "x"}, 3},
      {"a first word longer than the line", 10,
       {"abcdefghijklmnop qr st", "", "x"}, 1, 0,
       {"abcdefghijklmnop", "qr st", "", "x"}, 3},
      {"an indented line ends the paragraph", 72,
       {"aaa", "bbb", "  ccc", "ddd"}, 1, 0,
       {"aaa bbb", "  ccc", "ddd"}, 2},
      {"a word longer than the word buffer stays whole", 72,
       {"aa " + long_word + " bb", "", "x"}, 1, 0,
       {"aa", long_word, "bb", "", "x"}, 4},
  };
  for (const FillCase& c : cases) {
    start(c.before);
    fillcol = c.fillcol;
    put_dot(c.line, c.offset);
    EXPECT_EQ(fillpara(FALSE, 1), TRUE) << c.what;
    EXPECT_EQ(buffer_lines(), c.after) << c.what;
    EXPECT_EQ(dot_line_no(), c.dot_line) << c.what;
    EXPECT_EQ(curwp->dot_offset, 0) << c.what;
    // fillpara shares this flag with justpara, and it must be clear again once a command returns.
    EXPECT_EQ(justflag, 0);
  }
}

TEST(FillParagraphTest, NoFillColumn) {
  for (command_function cmd : {fillpara, justpara}) {
    start({"aaa", "bbb"});
    // A fill column of 0 means that none is set. Both commands must stop before they delete any of
    // the paragraph.
    fillcol = 0;
    EXPECT_EQ(cmd(FALSE, 1), FALSE);
    EXPECT_EQ(message(), "No fill column set");
    EXPECT_EQ(buffer_lines(), (Lines{"aaa", "bbb"}));
    EXPECT_EQ(justflag, 0);
  }
}

TEST(FillParagraphTest, BufferWithoutWordsEnds) {
  // No line holds a word, so the search for the paragraph's end has nothing to stop at but the end
  // of the buffer. The test is mainly that the command returns.
  start({"  ", "--", ""});
  fillcol = 20;
  EXPECT_EQ(fillpara(FALSE, 1), TRUE);
  // The exact lines are left open: blanks and dashes may be rearranged, but nothing else may turn
  // up.
  for (const std::string& s : buffer_lines())
    EXPECT_EQ(s.find_first_not_of(" -"), std::string::npos) << s;
}

TEST(FillParagraphTest, RefusedInViewMode) {
  for (command_function cmd : {fillpara, justpara}) {
    start({"aaa", "bbb"});
    // Set after the buffer is filled, so that only the command under test meets the read-only
    // mode.
    curbp->modes |= MODE_VIEW;
    EXPECT_EQ(cmd(FALSE, 1), FALSE);
    EXPECT_EQ(message(), "(Key illegal in VIEW mode)");
    EXPECT_EQ(buffer_lines(), (Lines{"aaa", "bbb"}));
  }
}

// ---- justify-paragraph -----------------------------------------------------------------

TEST(JustifyParagraphTest, ContinuationLinesTakeTheMargin) {
  start({"    aaa bbb ccc ddd", "    eee", "fff", "", "next"});
  // The margin is 4, so a line has ten columns for words. "    aaa bbb" takes 11 columns and "
  // ccc" would make 15, past 14, hence two words to a line.
  fillcol = 14;
  put_dot(1, 4);
  EXPECT_EQ(justpara(FALSE, 1), TRUE);
  // Indented lines belong to the paragraph while justifying; no sentence spacing.
  EXPECT_EQ(buffer_lines(), (Lines{"    aaa bbb", "    ccc ddd", "    eee fff", "", "next"}));
  EXPECT_EQ(justflag, 0);
  EXPECT_EQ(dot_line_no(), 5);  // on the next word's line at the margin
  EXPECT_EQ(curwp->dot_offset, 4);
}

TEST(JustifyParagraphTest, MarginFourAtFillColumn72) {
  std::string words;
  // Each word ends in a full stop, the case in which filling would put two blanks. Justifying must
  // put one.
  for (int i = 0; i < 30; ++i) words += "word. ";
  start({"    " + words, "", "x"});
  fillcol = 72;
  put_dot(1, 4);
  EXPECT_EQ(justpara(FALSE, 1), TRUE);
  Lines got = buffer_lines();
  // Three lines follow or end the paragraph: its last text line, the empty line and "x". At least
  // one full line is needed before them, or the loop would check nothing.
  ASSERT_GE(got.size(), 4u);
  // The last three entries are skipped, so only full lines are measured. From margin 4, eleven
  // words of five letters with ten blanks between them reach 69 columns, and a twelfth would reach
  // 75.
  for (size_t i = 0; i + 3 < got.size(); ++i) {
    // Four blanks followed directly by a letter show that the margin is exact, neither narrower
    // nor wider.
    EXPECT_EQ(got[i].compare(0, 5, "    w"), 0) << got[i];
    EXPECT_EQ(got[i].find("  ", 4), std::string::npos) << got[i];
    EXPECT_LE(static_cast<int>(got[i].size()), 72) << got[i];
  }
  EXPECT_EQ(got[got.size() - 2], "");
}

TEST(JustifyParagraphTest, ColumnTooNarrow) {
  // Dot and the indentation are both at column 63, which leaves only 9 of the 72 columns for text.
  start({std::string(63, ' ') + "aaa", "  indented", "more"});
  fillcol = 72;
  put_dot(1, 63);
  EXPECT_EQ(justpara(FALSE, 1), FALSE);
  EXPECT_EQ(message(), "Column too narrow");
  EXPECT_EQ(buffer_lines(), (Lines{std::string(63, ' ') + "aaa", "  indented", "more"}));
  // The early return must clear the flag as well. Left set, it would make later paragraph motions
  // treat indented lines as part of the paragraph, which the motion below would show.
  EXPECT_EQ(justflag, 0);
  // The paragraph motions still stop at the indented line.
  put_dot(3, 2);
  EXPECT_EQ(gotobop(FALSE, 1), TRUE);
  EXPECT_EQ(dot_line_no(), 2);
}

// ---- kill-paragraph ------------------------------------------------------------------------

TEST(KillParagraphTest, KillsParagraphsWithTheirEmptyLine) {
  // Dot starts inside the first line, yet the whole paragraph goes, together with the empty line
  // behind it. With a count of 2 each paragraph is killed separately and the second replaces the
  // first in the kill buffer, so only "p2" and its line ends remain there. A count of 0 succeeds
  // without touching anything, and a negative one fails.
  struct Case { int n; int status; Lines after; std::string kill; };
  const Case cases[] = {
      {1, TRUE, {"p2", "", "p3"}, "p1 a\np1 b\n\n"},
      {2, TRUE, {"p3"}, "p2\n\n"},   // the kill buffer holds the last one
      {0, TRUE, {"p1 a", "p1 b", "", "p2", "", "p3"}, ""},
      {-1, FALSE, {"p1 a", "p1 b", "", "p2", "", "p3"}, ""},
  };
  for (const Case& c : cases) {
    start({"p1 a", "p1 b", "", "p2", "", "p3"});
    put_dot(1, 2);
    EXPECT_EQ(killpara(TRUE, c.n), c.status) << c.n;
    EXPECT_EQ(buffer_lines(), c.after) << c.n;
    EXPECT_EQ(kill_text(), c.kill) << c.n;
  }
}

TEST(KillParagraphTest, RefusedInViewMode) {
  start({"p1", "", "p2"});
  // The text is compared as well as the message, since the refusal has to come before the
  // paragraph is marked out and killed.
  curbp->modes |= MODE_VIEW;
  EXPECT_EQ(killpara(FALSE, 1), FALSE);
  EXPECT_EQ(message(), "(Key illegal in VIEW mode)");
  EXPECT_EQ(buffer_lines(), (Lines{"p1", "", "p2"}));
}

// ---- count-words ------------------------------------------------------------------------------

TEST(CountWordsTest, Messages) {
  // A line end counts as a character, so "hello" and "world" give 5 + 1 + 5 = 11. The average
  // divides all characters by the words, blanks included: 11 / 2 is 5.50. Braces, digits and
  // upper-half bytes belong to words, so "a{b}c d-e" has three: "a{b}c", "d" and "e". A region
  // without words must give 0.00 rather than divide by zero.
  struct Case { Lines text; int mark_line, mark_offset; std::string want; };
  const Case cases[] = {
      {{"hello", "world"}, 2, 5, "Words 2 Chars 11 Lines 2 Avg chars/word 5.50"},
      {{"a{b}c d-e", "x"}, 1, 9, "Words 3 Chars 9 Lines 1 Avg chars/word 3.00"},
      {{"  ", "--"}, 3, 0, "Words 0 Chars 6 Lines 3 Avg chars/word 0.00"},
      {{"\xC0\xFF 12"}, 1, 5, "Words 2 Chars 5 Lines 1 Avg chars/word 2.50"},
  };
  for (const Case& c : cases) {
    start(c.text);
    curwp->mark_line = line_no(c.mark_line);
    curwp->mark_offset = c.mark_offset;
    EXPECT_EQ(wordcount(FALSE, 1), TRUE);
    EXPECT_EQ(message(), c.want);
  }
}

TEST(CountWordsTest, NoMark) {
  // The window is left without a mark, so there is no region and the command must report that
  // instead of counting.
  start({"hello"});
  EXPECT_EQ(wordcount(FALSE, 1), FALSE);
  EXPECT_EQ(message(), "No mark set in this window");
}

}  // namespace
}  // namespace qv
