/*
 * Checks the commands that change text around dot, twiddle, quote, forwdel and backdel, by calling
 * them directly with an argument flag and a count. A test builds the buffer with text_buffer,
 * places dot with put_dot, runs the command and compares the status and text, and often dot or the
 * kill buffer. Buffer, window, kill buffer and command flags are globals shared by the cases, so
 * the state a case depends on is set up before the call.
 */
#include <gtest/gtest.h>

#include "edit/edit.h"
#include "support/editor.h"
#include "support/memterm.h"

namespace qv {
namespace {

using namespace qvtest;

TEST(TwiddleTest, SwapsAroundDotOrTheLastTwo) {
  struct Case { const char* text; int offset; int status; const char* want; };
  // With dot at 2 in "abcd" the pair is offsets 1 and 2, "b" and "c". At the end of "ab" nothing
  // follows dot, so the pair becomes offsets 0 and 1.
  const Case cases[] = {
      {"abcd", 2, TRUE, "acbd"},   // the characters on both sides of dot
      {"ab", 2, TRUE, "ba"},       // at the end: the last two
      {"abcd", 0, FALSE, "abcd"},  // nothing before dot
      {"a", 1, FALSE, "a"},        // one character, dot at its end
      {"", 0, FALSE, ""},
  };
  for (const Case& c : cases) {
    text_buffer({c.text});
    put_dot(1, c.offset);
    EXPECT_EQ(twiddle(FALSE, 1), c.status) << c.text;
    // buffer_text ends the last line with a newline too; the table leaves it out and the
    // comparison adds it.
    EXPECT_EQ(buffer_text(), std::string(c.want) + "\n");
    EXPECT_EQ(curwp->dot_offset, c.offset) << "dot does not move";
  }
}

TEST(TwiddleTest, FlagsTheChange) {
  text_buffer({"ab"});
  put_dot(1, 1);
  // Cleared so that REDRAW_EDIT below can only come from twiddle.
  curwp->flags = 0;
  EXPECT_EQ(twiddle(FALSE, 1), TRUE);
  EXPECT_TRUE(curbp->flags & BUF_CHANGED);
  EXPECT_TRUE(curwp->flags & REDRAW_EDIT);
}

TEST(TwiddleTest, EndOfBufferFails) {
  text_buffer({"ab"});
  put_dot(2, 0);
  EXPECT_EQ(twiddle(FALSE, 1), FALSE);
  EXPECT_EQ(buffer_text(), "ab\n");
}

TEST(QuoteTest, InsertsTheNextCharacterAsItself) {
  struct Case { int key; int n; int status; const char* want; };
  const Case cases[] = {
      {'\r', 1, TRUE, "a\rb"},     // carriage return is a character
      {0x07, 2, TRUE, "a\x07\x07" "b"},  // even the abort key
      {0x1b, 1, TRUE, "a\x1b" "b"},
      {'\n', 3, TRUE, "a\n\n\nb"},  // a newline breaks the line
      {'x', 0, TRUE, "ab"},
      {'x', -1, FALSE, "ab"},
  };
  for (const Case& c : cases) {
    text_buffer({"ab"});
    put_dot(1, 1);
    // Emptied first so that quote takes this case's key and a key left unread is noticed below.
    mem.keys.clear();
    mem.keys.push_back(c.key);
    EXPECT_EQ(quote(TRUE, c.n), c.status) << c.key;
    EXPECT_EQ(buffer_text(), std::string(c.want) + "\n") << c.key;
    EXPECT_TRUE(mem.keys.empty()) << "the key is read whatever the count";
    EXPECT_TRUE(lists_intact());
  }
}

TEST(QuoteTest, RefusedInViewMode) {
  text_buffer({"ab"});
  curbp->modes |= MODE_VIEW;
  EXPECT_EQ(quote(FALSE, 1), FALSE);
  EXPECT_EQ(message(), "(Key illegal in VIEW mode)");
  EXPECT_EQ(buffer_text(), "ab\n");
}

TEST(ForwdelTest, DeletesForwardAndKillsOnlyWithAnArgument) {
  struct Case { int f; int n; int status; const char* want; const char* kill; };
  const Case cases[] = {
      {FALSE, 1, TRUE, "abd\nef", "old"},    // no argument: the kill buffer stays
      {TRUE, 1, TRUE, "abd\nef", "c"},
      {TRUE, 3, TRUE, "abef", "cd\n"},       // over the line end
      {TRUE, -2, TRUE, "cd\nef", "ab"},      // negative: backward
      {FALSE, 0, TRUE, "abcd\nef", "old"},
  };
  for (const Case& c : cases) {
    text_buffer({"abcd", "ef"});
    // Puts a known text in the kill buffer: "old" survives a plain delete and is replaced by a
    // kill.
    kdelete();
    for (const char* p = "old"; *p; ++p) kinsert(*p);
    put_dot(1, 2);
    // With no kill flagged for the previous command, a kill starts afresh instead of adding to
    // "old".
    lastflag = thisflag = 0;
    EXPECT_EQ(forwdel(c.f, c.n), c.status) << c.n;
    EXPECT_EQ(buffer_text(), std::string(c.want) + "\n") << c.n;
    EXPECT_EQ(kill_text(), c.kill) << c.n;
    // The kill flag follows the argument flag, not the count.
    EXPECT_EQ(thisflag & CMD_KILL ? TRUE : FALSE, c.f) << c.n;
    EXPECT_TRUE(lists_intact());
  }
}

TEST(BackdelTest, DeletesBackward) {
  struct Case { int f; int n; int offset; int status; const char* want; const char* kill; int dot; };
  // The failing case asks for four characters where only three precede dot: dot ends at offset 0,
  // while text and kill buffer stay as they were.
  const Case cases[] = {
      {FALSE, 1, 3, TRUE, "ab\nde", "old", 2},
      {TRUE, 2, 3, TRUE, "a\nde", "bc", 1},      // with an argument: killed
      {TRUE, -1, 0, TRUE, "abc\ne", "d", 0},     // negative: forward
      {FALSE, 4, 3, FALSE, "abc\nde", "old", 0},  // start of the buffer: nothing deleted
  };
  for (const Case& c : cases) {
    text_buffer({"abc", "de"});
    kdelete();
    for (const char* p = "old"; *p; ++p) kinsert(*p);
    put_dot(c.offset == 0 ? 2 : 1, c.offset);
    lastflag = thisflag = 0;
    EXPECT_EQ(backdel(c.f, c.n), c.status) << c.n;
    EXPECT_EQ(buffer_text(), std::string(c.want) + "\n") << c.n;
    EXPECT_EQ(kill_text(), c.kill) << c.n;
    EXPECT_EQ(curwp->dot_offset, c.dot) << c.n;
  }
}

TEST(BackdelTest, OverTheLineEndJoinsLines) {
  text_buffer({"abc", "de"});
  put_dot(2, 0);
  EXPECT_EQ(backdel(FALSE, 1), TRUE);
  EXPECT_EQ(buffer_text(), "abcde\n");
  EXPECT_EQ(curwp->dot_offset, 3);
}

TEST(BackdelTest, BackwardKillsAppendInTheOrderOfDeletion) {
  text_buffer({"abcdef"});
  put_dot(1, 6);
  lastflag = thisflag = 0;
  EXPECT_EQ(backdel(TRUE, 2), TRUE);  // "ef"
  // Plays the step between two commands: the first one's flags become the last flags, so the
  // second sees a kill before it and appends. The result is "efcd", not the text order "cdef".
  lastflag = thisflag;
  thisflag = 0;
  EXPECT_EQ(backdel(TRUE, 2), TRUE);  // "cd"
  EXPECT_EQ(kill_text(), "efcd");
  EXPECT_EQ(buffer_text(), "ab\n");
}

TEST(DeleteTest, RefusedInViewMode) {
  for (command_function cmd : {forwdel, backdel}) {
    text_buffer({"abc"});
    put_dot(1, 1);
    curbp->modes |= MODE_VIEW;
    EXPECT_EQ(cmd(TRUE, 1), FALSE);
    EXPECT_EQ(message(), "(Key illegal in VIEW mode)");
    EXPECT_EQ(buffer_text(), "abc\n");
    EXPECT_EQ(curwp->dot_offset, 1);
  }
}

}  // namespace
}  // namespace qv
