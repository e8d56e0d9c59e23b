/*
 * Exercises the commands that open, break, indent, join and kill lines. A test loads a buffer,
 * places dot, sets the modes or globals the command reads, and compares the buffer text, often
 * with dot, the status and the kill buffer. Kill commands also depend on lastflag and thisflag,
 * which the command loop normally passes from one command to the next, so those tests set the
 * flags themselves. The globals tabsize and tabmask are put back at the end of the tests that
 * change them.
 */
#include <gtest/gtest.h>

#include "edit/edit.h"
#include "input/input.h"
#include "support/editor.h"

namespace qv {
namespace {

using namespace qvtest;

// openline puts the line ends in behind dot, so dot keeps its line and offset whatever the count.
// Zero succeeds without a change, and a negative count is refused.
TEST(OpenlineTest, BreaksTheLineAndKeepsDotInFront) {
  struct Case { int n; int status; const char* want; };
  const Case cases[] = {
      {1, TRUE, "ab\ncd"},
      {3, TRUE, "ab\n\n\ncd"},
      {0, TRUE, "abcd"},
      {-1, FALSE, "abcd"},
  };
  for (const Case& c : cases) {
    text_buffer({"abcd"});
    put_dot(1, 2);
    EXPECT_EQ(openline(TRUE, c.n), c.status) << c.n;
    EXPECT_EQ(buffer_text(), std::string(c.want) + "\n") << c.n;
    EXPECT_EQ(dot_line_no(), 1);
    EXPECT_EQ(curwp->dot_offset, 2);
    EXPECT_TRUE(lists_intact());
  }
}

TEST(NewlineTest, BreaksLines) {
  struct Case { int n; int status; const char* want; int line; };
  const Case cases[] = {
      {1, TRUE, "ab\ncd", 2},
      {2, TRUE, "ab\n\ncd", 3},
      {0, TRUE, "abcd", 1},
      {-1, FALSE, "abcd", 1},
  };
  for (const Case& c : cases) {
    text_buffer({"abcd"});
    put_dot(1, 2);
    // Cleared first, so that a REDRAW_INSERTED seen below was set by newline itself.
    curwp->flags = 0;
    EXPECT_EQ(newline(TRUE, c.n), c.status) << c.n;
    EXPECT_EQ(buffer_text(), std::string(c.want) + "\n") << c.n;
    EXPECT_EQ(dot_line_no(), c.line);
    if (c.n > 0) {
      EXPECT_TRUE(curwp->flags & REDRAW_INSERTED);
    }
  }
}

TEST(NewlineTest, AtTheEndOfTheBufferAddsALine) {
  text_buffer({"ab"});
  put_dot(2, 0);
  curbp->modes |= MODE_CMODE;  // CMODE indentation is not done on the end line
  EXPECT_EQ(newline(FALSE, 1), TRUE);
  EXPECT_EQ(buffer_text(), "ab\n\n");
  EXPECT_EQ(curwp->dot_line, curbp->header);
}

TEST(NewlineTest, CmodeCarriesTheIndentation) {
  struct Case { const char* text; int n; const char* want; };
  const Case cases[] = {
      {"    if (x) {", 1, "    if (x) {\n    \t"},   // one more step after "{"
      {"    ", 1, "    \n   "},                     // the blank before dot is not copied
      {"\tx = 1;", 1, "\tx = 1;\n\t"},
      {"x;", 1, "x;\n"},
      {"    if (x) {", 2, "    if (x) {\n\n"},        // with a count no indentation
  };
  for (const Case& c : cases) {
    text_buffer({c.text});
    curbp->modes |= MODE_CMODE;
    put_dot(1, static_cast<int>(std::string(c.text).size()));
    // The argument flag is FALSE just for a count of 1, as when the key is typed plainly. The case
    // with n = 2 passes TRUE and gets two bare line ends.
    EXPECT_EQ(newline(c.n != 1, c.n), TRUE);
    EXPECT_EQ(buffer_text(), std::string(c.want) + "\n") << '"' << c.text << '"';
    EXPECT_TRUE(lists_intact());
  }
}

TEST(NewlineTest, CmodeBraceUsesSoftTabs) {
  text_buffer({"  {"});
  curbp->modes |= MODE_CMODE;
  // With soft tabs of 4 the extra step after "{" is made of blanks: the copied indentation ends at
  // column 2, so two more reach column 4.
  tabsize = 4;
  put_dot(1, 3);
  EXPECT_EQ(newline(FALSE, 1), TRUE);
  EXPECT_EQ(buffer_text(), "  {\n    \n");  // two copied, two to the soft tab stop
  tabsize = 0;
}

TEST(NewlineTest, CmodeCopiesAtMost127Blanks) {
  text_buffer({std::string(200, ' ') + "x"});
  curbp->modes |= MODE_CMODE;
  // Dot goes behind the "x" at offset 200, so all 200 blanks are before it and the limit, not dot,
  // decides how many are copied.
  put_dot(1, 201);
  EXPECT_EQ(newline(FALSE, 1), TRUE);
  EXPECT_EQ(llength(line_no(2)), 127);
}

TEST(NewlineTest, RefusedInViewMode) {
  for (command_function cmd : {newline, openline, indent}) {
    text_buffer({"ab"});
    put_dot(1, 1);
    curbp->modes |= MODE_VIEW;
    EXPECT_EQ(cmd(FALSE, 1), FALSE);
    EXPECT_EQ(message(), "(Key illegal in VIEW mode)");
    EXPECT_EQ(buffer_text(), "ab\n");
  }
}

TEST(IndentTest, NewLineGetsTheIndentationAsTabsOfEight) {
  struct Case { const char* text; int mask; const char* want; };
  const Case cases[] = {
      {"  x", 7, "  x\n  "},
      {"\t  x", 7, "\t  x\n\t  "},
      {"          x", 7, "          x\n\t  "},
      {"\tx", 3, "\tx\n    "},  // 4 columns, written for a tab width of 8
      {"x", 7, "x\n"},
  };
  for (const Case& c : cases) {
    text_buffer({c.text});
    // tabmask sets how wide a tab counts when the old line is measured, but the new line is
    // written with tabs of 8. Ten blanks become one tab and two blanks; a lone tab under mask 3
    // measures 4 columns and becomes four blanks.
    tabmask = c.mask;
    put_dot(1, static_cast<int>(std::string(c.text).size()));
    EXPECT_EQ(indent(FALSE, 1), TRUE);
    EXPECT_EQ(buffer_text(), std::string(c.want) + "\n") << '"' << c.text << '"';
  }
  tabmask = 7;
}

TEST(IndentTest, RepeatsMeasureTheNewLine) {
  text_buffer({"  ab"});
  put_dot(1, 3);  // the whole indentation counts, wherever dot is
  // The first round splits "  ab" into "  a" and "  b" with dot behind the new indentation. The
  // second round measures "  b" and splits it there, which leaves a line of two blanks between.
  EXPECT_EQ(indent(TRUE, 2), TRUE);
  EXPECT_EQ(buffer_text(), "  a\n  \n  b\n");
  EXPECT_EQ(indent(TRUE, 0), TRUE);
  EXPECT_EQ(indent(TRUE, -1), FALSE);
  EXPECT_EQ(buffer_text(), "  a\n  \n  b\n");
}

TEST(DeblankTest, RemovesTheRunOfEmptyLines) {
  struct Case { int dot_line; const char* want; };
  // Dot may be on an empty line of the run or on the text line above it. From the line below, case
  // 5, the run is behind dot and stays.
  const Case cases[] = {{2, "a\nb"}, {3, "a\nb"}, {4, "a\nb"}, {1, "a\nb"},
                         {5, "a\n\n\n\nb"}};  // blank lines after dot's line only
  for (const Case& c : cases) {
    text_buffer({"a", "", "", "", "b"});
    put_dot(c.dot_line, 0);
    kdelete();
    // A marker in the kill buffer: if deblank saved what it deletes, the "k" would be replaced or
    // added to.
    kinsert('k');
    EXPECT_EQ(deblank(FALSE, 1), TRUE);
    EXPECT_EQ(buffer_text(), std::string(c.want) + "\n") << c.dot_line;
    EXPECT_EQ(kill_text(), "k") << "the kill buffer is not touched";
    EXPECT_TRUE(lists_intact());
  }
}

TEST(DeblankTest, OnlyEmptyLinesAreBlank) {
  text_buffer({"a", " ", "b"});
  put_dot(2, 0);
  EXPECT_EQ(deblank(FALSE, 1), TRUE);
  EXPECT_EQ(buffer_text(), "a\n \nb\n");
}

TEST(DeblankTest, AtTheBufferEnds) {
  text_buffer({"", "", "a", "", ""});
  put_dot(1, 0);
  EXPECT_EQ(deblank(FALSE, 1), TRUE);  // the blank first line stays
  EXPECT_EQ(buffer_text(), "\na\n\n\n");
  // The buffer is now "", "a", "", "" and dot is on its last line; both empty lines after "a" go.
  put_dot(4, 0);
  EXPECT_EQ(deblank(FALSE, 1), TRUE);  // trailing empty lines go
  EXPECT_EQ(buffer_text(), "\na\n");
  EXPECT_TRUE(lists_intact());
}

TEST(DeblankTest, RefusedInViewMode) {
  text_buffer({"a", "", "b"});
  put_dot(2, 0);
  curbp->modes |= MODE_VIEW;
  EXPECT_EQ(deblank(FALSE, 1), FALSE);
  EXPECT_EQ(message(), "(Key illegal in VIEW mode)");
  EXPECT_EQ(buffer_text(), "a\n\nb\n");
}

// Runs killtext as the command loop would, handing on the command flags.
int kill_line(int f, int n) {
  // The flags the last call left become lastflag, where killtext looks for CMD_KILL to decide
  // between adding to the kill buffer and starting it anew. Clearing thisflag keeps an old
  // CMD_KILL from passing as the new command's.
  lastflag = thisflag;
  thisflag = 0;
  return killtext(f, n);
}

TEST(KilltextTest, RepeatedKillsCollectInOrder) {
  text_buffer({"ab", "cd", "ef"});
  thisflag = 0;
  EXPECT_EQ(kill_line(FALSE, 1), TRUE);
  EXPECT_EQ(kill_text(), "ab");
  // Dot is now at the end of an emptied line, so this kill takes just the line end and joins "cd"
  // up; the next one takes "cd".
  EXPECT_EQ(kill_line(FALSE, 1), TRUE);
  EXPECT_EQ(kill_text(), "ab\n");
  EXPECT_EQ(kill_line(FALSE, 1), TRUE);
  EXPECT_EQ(kill_text(), "ab\ncd");
  EXPECT_EQ(buffer_text(), "\nef\n");
  thisflag = 0;  // another command in between starts afresh
  put_dot(2, 0);
  EXPECT_EQ(kill_line(FALSE, 1), TRUE);
  EXPECT_EQ(kill_text(), "ef");
}

TEST(KilltextTest, Arguments) {
  struct Case { int f; int n; int status; const char* want; const char* kill; int dot; };
  const Case cases[] = {
      {FALSE, 1, TRUE, "ab\nef", "cd", 2},          // dot to the end of the line
      {TRUE, 0, TRUE, "cd\nef", "ab", 0},           // start of the line to dot
      {TRUE, 1, TRUE, "abef", "cd\n", 2},           // rest of the line with its end
      {TRUE, 2, TRUE, "ab", "cd\nef\n", 2},
      {TRUE, 3, FALSE, "abcd\nef", "", 2},          // not that many lines: nothing goes
      {TRUE, -1, FALSE, "abcd\nef", "", 2},
  };
  for (const Case& c : cases) {
    text_buffer({"abcd", "ef"});
    put_dot(1, 2);
    // The marker must vanish even when the count is refused: without CMD_KILL in lastflag the old
    // kill buffer is dropped before the count is judged.
    kinsert('k');
    lastflag = thisflag = 0;
    EXPECT_EQ(killtext(c.f, c.n), c.status) << c.n;
    EXPECT_EQ(buffer_text(), std::string(c.want) + "\n") << c.n;
    EXPECT_EQ(kill_text(), c.kill) << c.n;
    EXPECT_EQ(curwp->dot_offset, c.dot) << c.n;
    EXPECT_TRUE(thisflag & CMD_KILL);
    EXPECT_TRUE(lists_intact());
  }
}

TEST(KilltextTest, NegativeArgumentSaysSo) {
  text_buffer({"abcd"});
  EXPECT_EQ(killtext(TRUE, -2), FALSE);
  EXPECT_EQ(message(), "neg kill");
  EXPECT_EQ(buffer_text(), "abcd\n");
}

TEST(KilltextTest, RefusedInViewMode) {
  text_buffer({"abcd"});
  // Here the marker survives, so the VIEW check comes before the kill buffer is emptied.
  kinsert('k');
  curbp->modes |= MODE_VIEW;
  EXPECT_EQ(killtext(FALSE, 1), FALSE);
  EXPECT_EQ(message(), "(Key illegal in VIEW mode)");
  EXPECT_EQ(buffer_text(), "abcd\n");
  EXPECT_EQ(kill_text(), "k");
}

}  // namespace
}  // namespace qv
