// Search, replace and incremental search in the real editor on a pty. Where
// dot ends is shown by the cursor (row, column) once the screen has settled.
#include <gtest/gtest.h>

#include "e2e/harness.h"

namespace {

// The editor on a file holding text, its first line shown.
struct Editor {
  e2e::TempDir d{"qvsearch"};
  e2e::Session s;
  explicit Editor(const std::string& text) : s(e2e::home_in(d.path)) {
    e2e::write_file(d.path + "/f.txt", text);
    s.start({"f.txt"});
  }
  // Waits for the screen to settle and returns the cursor.
  std::pair<int, int> at() {
    s.settle();
    return s.cursor();
  }
  std::string bottom() { return s.row(23); }
};

using Cursor = std::pair<int, int>;

TEST(SearchSession, SearchAndReversePromptsShowTheOldPattern) {
  Editor e("one abc two abc three\n");
  ASSERT_TRUE(e.s.wait_text("one abc two")) << e.s.dump();
  e.s.keys("^S");
  ASSERT_TRUE(e.s.wait_text("Search ()<Meta>: ")) << e.s.dump();
  e.s.keys("abc<ESC>");
  EXPECT_EQ(e.at(), (Cursor{0, 7}));
  e.s.keys("^S");
  ASSERT_TRUE(e.s.wait_text("Search (abc)<Meta>: ")) << e.s.dump();
  e.s.keys("<ESC>");
  EXPECT_EQ(e.at(), (Cursor{0, 15}));
  e.s.keys("^R");
  ASSERT_TRUE(e.s.wait_text("Reverse search (abc)<Meta>: ")) << e.s.dump();
  e.s.keys("<ESC>");
  EXPECT_EQ(e.at(), (Cursor{0, 12}));
  e.s.keys("^S");
  ASSERT_TRUE(e.s.wait_text("Search (abc)<Meta>: ")) << e.s.dump();
  e.s.keys("xyz<ESC>");
  EXPECT_TRUE(e.s.wait_row(23, "Not found")) << e.s.dump();
  e.s.keys("Q");  // dot stayed on the second abc
  EXPECT_TRUE(e.s.wait_row(0, "one abc two Qabc three")) << e.s.dump();
}

TEST(SearchSession, ReplaceStringCountsSubstitutions) {
  Editor e("aaa\n");
  ASSERT_TRUE(e.s.wait_text("aaa")) << e.s.dump();
  e.s.keys("M-R");
  ASSERT_TRUE(e.s.wait_text("Replace ()<Meta>: ")) << e.s.dump();
  e.s.keys("a<ESC>");
  ASSERT_TRUE(e.s.wait_text("with ()<Meta>: ")) << e.s.dump();
  e.s.keys("bc<ESC>");
  EXPECT_TRUE(e.s.wait_row(23, "3 substitutions")) << e.s.dump();
  EXPECT_TRUE(e.s.wait_row(0, "bcbcbc")) << e.s.dump();
}

TEST(SearchSession, QueryReplaceAnswersAndUndo) {
  Editor e("a a a a\n");
  ASSERT_TRUE(e.s.wait_text("a a a a")) << e.s.dump();
  e.s.keys("M-^R");
  ASSERT_TRUE(e.s.wait_text("Query replace ()<Meta>: ")) << e.s.dump();
  e.s.keys("a<ESC>b<ESC>");
  ASSERT_TRUE(e.s.wait_text("Replace 'a' with 'b'? ")) << e.s.dump();
  e.s.keys("yny");
  ASSERT_TRUE(e.s.wait_row(0, "b a b a")) << e.s.dump();
  EXPECT_EQ(e.at(), (Cursor{0, 6}));  // asking at the fourth match
  e.s.keys("U");
  ASSERT_TRUE(e.s.wait_row(0, "b a a a")) << e.s.dump();
  EXPECT_TRUE(e.s.wait_text("Replace 'a' with 'b'? ")) << e.s.dump();
  e.s.keys("?");
  EXPECT_TRUE(e.s.wait_text("(Y)es, (N)o, (!)Do rest, (U)ndo last, (^G)Abort, (.)Abort back, (?)Help: "))
      << e.s.dump();
  e.s.keys("y");  // the restored third match again
  ASSERT_TRUE(e.s.wait_row(0, "b a b a")) << e.s.dump();
  e.s.keys("n");
  EXPECT_TRUE(e.s.wait_row(23, "2 substitutions")) << e.s.dump();
}

TEST(SearchSession, QueryReplaceDotGoesBackToTheStart) {
  Editor e("xx a a a\n");
  ASSERT_TRUE(e.s.wait_text("xx a a a")) << e.s.dump();
  e.s.keys("^F");
  e.s.keys("M-^Ra<ESC>bb<ESC>");
  ASSERT_TRUE(e.s.wait_text("Replace 'a' with 'bb'? ")) << e.s.dump();
  e.s.keys("yy.");
  EXPECT_TRUE(e.s.wait_row(23, "Aborted!")) << e.s.dump();
  EXPECT_TRUE(e.s.wait_row(0, "xx bb bb a")) << e.s.dump();
  e.s.keys("Z");
  EXPECT_TRUE(e.s.wait_row(0, "xZx bb bb a")) << e.s.dump();
}

TEST(SearchSession, IncrementalSearch) {
  Editor e("foo bar foo baz\nfoo\n");
  ASSERT_TRUE(e.s.wait_text("foo bar foo baz")) << e.s.dump();
  // Typing moves to each prefix, ^S to the next match.
  e.s.keys("^XS");
  ASSERT_TRUE(e.s.wait_text("ISearch:  ()<Meta>: ")) << e.s.dump();
  e.s.keys("fo");
  ASSERT_TRUE(e.s.wait_text("ISearch:  ()<Meta>: fo")) << e.s.dump();
  e.s.keys("o^S");
  EXPECT_EQ(e.at(), (Cursor{0, 11}));
  // A control key ends the search and runs: ^F steps past the space.
  e.s.keys("^FX");
  ASSERT_TRUE(e.s.wait_row(0, "foo bar foo Xbaz")) << e.s.dump();
  // Backspace takes the bad key back; ESC ends at the match.
  e.s.keys("M-<LT>");
  e.s.keys("^XSbx");
  ASSERT_TRUE(e.s.wait_text("ISearch:  (foo)<Meta>: bx")) << e.s.dump();
  e.s.keys("<BS>a<ESC>Y");
  ASSERT_TRUE(e.s.wait_row(0, "foo baYr foo Xbaz")) << e.s.dump();
  // ^R goes back to the start of the match; ^G returns to where it began.
  e.s.keys("^XSfoo^R^R");
  e.s.settle();
  e.s.keys("^G");
  EXPECT_TRUE(e.s.wait_row(23, "(search failed)")) << e.s.dump();
  e.s.keys("W");
  ASSERT_TRUE(e.s.wait_row(0, "foo baYWr foo Xbaz")) << e.s.dump();
  // The typed pattern is the one the next search offers.
  e.s.keys("^S");
  EXPECT_TRUE(e.s.wait_text("Search (foo)<Meta>: ")) << e.s.dump();
  e.s.keys("<ESC>V");
  EXPECT_TRUE(e.s.wait_row(0, "foo baYWr fooV Xbaz")) << e.s.dump();
}

}  // namespace

namespace {

TEST(SearchSession, AFunctionKeyEndsAnIncrementalSearchAndRuns) {
  // The key's escape sequence must not end the search at its ESC and then
  // type the rest of the sequence into the text.
  Editor e("foo bar\nbaz qux\n");
  ASSERT_TRUE(e.s.wait_text("foo bar")) << e.s.dump();
  e.s.keys("^XSba");
  ASSERT_TRUE(e.s.wait_text("ISearch:  ()<Meta>: ba")) << e.s.dump();
  EXPECT_EQ(e.at(), (Cursor{0, 6}));
  e.s.keys("<DOWN>");
  EXPECT_EQ(e.at(), (Cursor{1, 6}));
  EXPECT_EQ(e.s.row(0), "foo bar");
  EXPECT_EQ(e.s.row(1), "baz qux");
  e.s.keys("^XRq<LEFT>Z");  // the sequence runs as the next command
  ASSERT_TRUE(e.s.wait_row(1, "bazZ qux")) << e.s.dump();
}

TEST(SearchSession, IncrementalSearchBackward) {
  Editor e("foo bar foo baz\n");
  ASSERT_TRUE(e.s.wait_text("foo bar foo baz")) << e.s.dump();
  // ^R after a forward match goes to the first character of that same match.
  e.s.keys("^XSfoo^S^R<ESC>R");
  ASSERT_TRUE(e.s.wait_row(0, "foo bar Rfoo baz")) << e.s.dump();
  // reverse-incremental-search from the end finds the nearest match before.
  e.s.keys("^E^XRba<ESC>Q");
  ASSERT_TRUE(e.s.wait_row(0, "foo bar Rfoo Qbaz")) << e.s.dump();
  // ^G puts dot back where the search began, after the Q.
  e.s.keys("^XRfoo^R^G");
  EXPECT_TRUE(e.s.wait_row(23, "(search failed)")) << e.s.dump();
  e.s.keys("W");
  EXPECT_TRUE(e.s.wait_row(0, "foo bar Rfoo QWbaz")) << e.s.dump();
}

}  // namespace

namespace {

TEST(SearchSession, StartUpPatternServesBothHunts) {
  e2e::TempDir d("qvsearch");
  e2e::write_file(d.path + "/f.txt", "foo bar foo\n");
  e2e::Session s(e2e::home_in(d.path));
  s.start({"-sfoo", "f.txt"});
  ASSERT_TRUE(s.wait_text("foo bar foo")) << s.dump();
  s.keys("M-Xhunt-backward<RET>X");
  EXPECT_TRUE(s.wait_row(0, "Xfoo bar foo")) << s.dump();
  s.keys("M-Xhunt-forward<RET>");
  s.settle();  // a repeated command key arriving early would be collapsed
  s.keys("M-Xhunt-forward<RET>Y");
  EXPECT_TRUE(s.wait_row(0, "Xfoo bar fooY")) << s.dump();
}

}  // namespace
