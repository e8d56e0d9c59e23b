#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/core.h"
#include "display/display.h"
#include "edit/edit.h"
#include "support/editor.h"
#include "support/memterm.h"

namespace qv {
namespace {

using qvtest::message;
using qvtest::dot_line_no;
using qvtest::line_no;
using qvtest::put_dot;
using qvtest::text_buffer;

std::string text_of(int n) {
  line* lp = line_no(n);
  return std::string(ltext(lp), llength(lp));
}

TEST(InWordTest, WordCharacterSet) {
  qvtest::install_memterm();
  std::string all;
  for (int c = 1; c < 256; ++c) all.push_back(static_cast<char>(c));
  text_buffer({all});
  for (int c = 1; c < 256; ++c) {
    put_dot(1, c - 1);
    bool want = (c >= 'A' && c <= ']') || (c >= 'a' && c <= '}') || (c >= '0' && c <= '9') ||
                c >= 0xC0;
    EXPECT_EQ(inword(), want ? TRUE : FALSE) << c;
    EXPECT_EQ(is_word_char(c), want) << c;
  }
  put_dot(1, 255);  // the end of the line
  EXPECT_EQ(inword(), FALSE);
  put_dot(2, 0);  // the end of the buffer
  EXPECT_EQ(inword(), FALSE);
}

TEST(WordMotionTest, NextAndPreviousWord) {
  qvtest::install_memterm();
  text_buffer({"  alpha, beta", "gamma  delta"});
  struct Step { command_function cmd; int n; int status; int line, offset; };
  const Step steps[] = {
      {forwword, 1, TRUE, 1, 2},    // from blanks: to the next word
      {forwword, 1, TRUE, 1, 9},    // past alpha and ", " to beta
      {forwword, 1, TRUE, 2, 0},    // over the line end
      {forwword, 0, TRUE, 2, 0},
      {forwword, -2, TRUE, 1, 2},   // negative: back to alpha
      {backword, -1, TRUE, 1, 9},   // negative: forward
      {backword, 1, TRUE, 1, 2},
      {backword, 1, FALSE, 1, 0},   // only blanks before: fails at the start
      {forwword, 4, TRUE, 2, 7},
      {forwword, 1, FALSE, 3, 0},   // the last word: fails at the end
  };
  for (const Step& s : steps) {
    EXPECT_EQ(s.cmd(TRUE, s.n), s.status) << s.n;
    EXPECT_EQ(dot_line_no(), s.line) << s.n;
    EXPECT_EQ(curwp->dot_offset, s.offset) << s.n;
  }
}

TEST(WordMotionTest, PreviousWordFromInsideAWord) {
  qvtest::install_memterm();
  text_buffer({"one two"});
  put_dot(1, 6);
  EXPECT_EQ(backword(FALSE, 1), TRUE);
  EXPECT_EQ(curwp->dot_offset, 4);
  put_dot(1, 7);  // the end of the line
  EXPECT_EQ(backword(TRUE, 1), TRUE);
  EXPECT_EQ(curwp->dot_offset, 4);
  put_dot(1, 7);
  // The first word of the buffer is reached by a move that fails.
  EXPECT_EQ(backword(TRUE, 2), FALSE);
  EXPECT_EQ(curwp->dot_offset, 0);
}

TEST(WordMotionTest, SmallestCountRunsTheOtherWay) {
  qvtest::install_memterm();
  text_buffer({"one two"});
  put_dot(1, 5);
  EXPECT_EQ(forwword(TRUE, -2147483647 - 1), FALSE);  // back until the start
  EXPECT_EQ(curwp->dot_offset, 0);
  EXPECT_EQ(backword(TRUE, -2147483647 - 1), FALSE);  // forward until the end
  EXPECT_EQ(dot_line_no(), 2);
}

TEST(CaseWordTest, ConvertsWordsAfterDot) {
  struct Case { command_function cmd; int n; std::string before; int start; std::string after;
                int status; int end; };
  const Case cases[] = {
      {upperword, 1, "{abc} xy", 0, "[ABC] xy", TRUE, 5},
      {upperword, 2, "a-b c", 0, "A-B c", TRUE, 3},
      {upperword, 1, "\xFD\xE0\xFC\xDF", 0, "\xFD\xC0\xDC\xDF", TRUE, 4},
      {lowerword, 1, "[ABC] XY", 0, "{abc} XY", TRUE, 5},
      {lowerword, 1, "\xC0\xDC\xDD", 0, "\xE0\xFC\xDD", TRUE, 3},
      {capword, 2, "hELLO wORLD again", 0, "Hello World again", TRUE, 11},
      {capword, 1, "  mIXED", 3, "  mIxed", TRUE, 7},  // from inside: dot's letter first
      {upperword, 0, "abc", 0, "abc", TRUE, 0},
      {upperword, -1, "abc", 0, "abc", FALSE, 0},
      {capword, 3, "one two", 0, "One Two", FALSE, 0},  // runs out of words
  };
  for (const Case& c : cases) {
    qvtest::install_memterm();
    text_buffer({c.before});
    put_dot(1, c.start);
    EXPECT_EQ(c.cmd(TRUE, c.n), c.status) << c.before;
    EXPECT_EQ(text_of(1), c.after) << c.before;
    if (c.status == TRUE) {
      EXPECT_EQ(curwp->dot_offset, c.end) << c.before;
    }
  }
}

TEST(CaseWordTest, RefusedInViewMode) {
  for (command_function cmd : {upperword, lowerword, capword}) {
    qvtest::install_memterm();
    text_buffer({"abc"});
    curbp->modes |= MODE_VIEW;
    EXPECT_EQ(cmd(FALSE, 1), FALSE);
    EXPECT_EQ(text_of(1), "abc");
    EXPECT_EQ(curwp->dot_offset, 0);
    EXPECT_EQ(message(), "(Key illegal in VIEW mode)");
  }
}

}  // namespace
}  // namespace qv
