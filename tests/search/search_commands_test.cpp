// search-forward, search-reverse and the hunts, driven through their prompt.
#include "search_fixture.h"

namespace qv {
namespace {

using qvtest::Pos;

TEST(SearchCommands, ForwardThenAgainWithTheOldPattern) {
  qvtest::editor_with("xx abc\nabc\n");
  // With no old pattern the prompt shows empty parentheses.
  pat[0] = '\0';
  qvtest::record_prompt();
  qvtest::press("abc ESC");
  EXPECT_EQ(forwsearch(FALSE, 1), TRUE);
  EXPECT_EQ(qvtest::prompt_seen, "Search ()<Enter>:");
  EXPECT_EQ(qvtest::dot(), (Pos{1, 6}));
  // Recording is set up again so that prompt_seen holds the second command's prompt and not the
  // first one's.
  qvtest::record_prompt();
  qvtest::press("ESC");  // an empty reply: the same pattern again
  EXPECT_EQ(forwsearch(FALSE, 1), TRUE);
  EXPECT_EQ(qvtest::prompt_seen, "Search (abc)<Enter>:");
  // The search goes on from dot at the end of the first match, so it finds the next line's abc and
  // stops behind it.
  EXPECT_EQ(qvtest::dot(), (Pos{2, 3}));
  EXPECT_STREQ(patmatch, "abc");
  // The reversed copy is kept up to date by a forward search too, ready for a search the other
  // way.
  EXPECT_STREQ(tap, "cba");
}

// Dot starts at the line's end, and the match is found from its last character back to its first.
// patmatch still gets it in text order and in the buffer's own case, "abc", although "ABC" was
// typed.
TEST(SearchCommands, ReverseLeavesDotOnTheMatchAndSavesItInOrder) {
  qvtest::editor_with("one abc two\n");
  qvtest::put_dot(1, 11);
  qvtest::press("ABC ESC");
  EXPECT_EQ(backsearch(FALSE, 1), TRUE);
  EXPECT_EQ(qvtest::dot(), (Pos{1, 4}));
  EXPECT_STREQ(patmatch, "abc");
}

TEST(SearchCommands, CaseFoldingFollowsExactMode) {
  qvtest::editor_with("aBC\n");
  qvtest::press("Abc ESC");
  EXPECT_EQ(forwsearch(FALSE, 1), TRUE);
  EXPECT_EQ(qvtest::dot(), (Pos{1, 3}));
  qvtest::put_dot(1, 0);
  // The mode is changed on the same buffer, so the empty reply below repeats the stored "Abc" and
  // only the case rule differs. "aBC" no longer matches and dot stays put.
  curbp->modes = MODE_EXACT;
  qvtest::press("ESC");
  EXPECT_EQ(forwsearch(FALSE, 1), FALSE);
  EXPECT_EQ(qvtest::message(), "Not found");
  EXPECT_EQ(qvtest::dot(), (Pos{1, 0}));
}

// Enter ends a search pattern as the end key does; a line end is typed
// quoted, as ^Q Enter or ^Q ^J.
TEST(SearchCommands, EnterEndsThePatternAndALineEndIsQuoted) {
  struct Case {
    const char* keys;
    const char* pat;
    Pos dot;
  };
  const Case cases[] = {
      {"xb RET", "xb", {2, 2}},
      {"xb LF", "xb", {2, 2}},
      {"xb ESC", "xb", {2, 2}},
      {"^Q RET x RET", "\nx", {2, 1}},
      {"^Q LF x LF", "\nx", {2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    qvtest::editor_with("ax\nxb\n");
    qvtest::press(c.keys);
    EXPECT_EQ(forwsearch(FALSE, 1), TRUE);
    EXPECT_STREQ(pat, c.pat);
    EXPECT_EQ(qvtest::dot(), c.dot);
    // The Enter or ^J that ended the prompt was used up there and must not reach the next reader.
    EXPECT_TRUE(qvtest::mem.keys.empty());
  }
}

TEST(SearchCommands, LineBreakTypedAsQuotedReturn) {
  qvtest::editor_with("ax\nxb\n");
  qvtest::record_prompt();
  qvtest::press("^Q RET x RET");
  EXPECT_EQ(forwsearch(FALSE, 1), TRUE);
  EXPECT_EQ(qvtest::dot(), (Pos{2, 1}));
  EXPECT_STREQ(pat, "\nx");
  qvtest::record_prompt();
  qvtest::press("RET");
  EXPECT_EQ(backsearch(FALSE, 1), TRUE);
  EXPECT_EQ(qvtest::prompt_seen, "Reverse search (<NL>x)<Enter>:");
  EXPECT_EQ(qvtest::dot(), (Pos{1, 2}));
}

// Each repetition starts where the last one ended: in "ab ab" dot goes to 2 and then 5. A third
// finds nothing, and dot is not put back to the start.
TEST(SearchCommands, RepetitionCount) {
  struct Case { int n; int status; Pos dot; const char* message; };
  const Case cases[] = {
      {1, TRUE, {1, 2}, ""},
      {2, TRUE, {1, 5}, ""},
      {3, FALSE, {1, 5}, "Not found"},  // stays after the second
      {0, TRUE, {1, 2}, ""},            // acts as 1
      {-1, TRUE, {1, 0}, ""},           // the other direction
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    qvtest::editor_with("ab ab\n");
    // A negative count searches backward, so dot starts behind the first ab to have a match before
    // it.
    qvtest::put_dot(1, c.n < 0 ? 2 : 0);
    qvtest::press("ab ESC");
    EXPECT_EQ(forwsearch(TRUE, c.n), c.status);
    EXPECT_EQ(qvtest::dot(), c.dot);
    EXPECT_EQ(qvtest::message(), c.message);
  }
}

TEST(SearchCommands, EmptyReplyWithoutPatternAndAbort) {
  qvtest::editor_with("abc\n");
  pat[0] = '\0';
  qvtest::press("ESC");
  EXPECT_EQ(forwsearch(FALSE, 1), FALSE);
  EXPECT_EQ(qvtest::message(), "");
  // The typed "ab" is thrown away on abort, so pat must still be empty.
  qvtest::press("ab ^G");
  EXPECT_EQ(backsearch(FALSE, 1), STATUS_ABORT);
  EXPECT_STREQ(pat, "");
  EXPECT_EQ(qvtest::dot(), (Pos{1, 0}));
}

// The prompt shows 61 characters of the old pattern and a $ for the rest; the stored pattern
// itself is not shortened by this.
TEST(SearchCommands, LongOldPatternIsCutInThePrompt) {
  qvtest::editor_with("abc\n");
  std::string old(100, 'p');
  qv::strncpy(pat, old.c_str(), PAT_LEN - 1);
  qvtest::record_prompt();
  qvtest::press("^G");
  EXPECT_EQ(forwsearch(FALSE, 1), STATUS_ABORT);
  EXPECT_EQ(qvtest::prompt_seen, "Search (" + std::string(61, 'p') + "$)<Enter>:");
}

// The matches end at 3, 9 and 15 and start at 0, 6 and 12. Forward hunts stop at ends and backward
// ones at starts, so two steps back from 15 go to 12 and then 6.
TEST(SearchCommands, HuntsRepeatWithoutAsking) {
  qvtest::editor_with("foo x foo y foo\n");
  pat[0] = tap[0] = '\0';
  EXPECT_EQ(forwhunt(FALSE, 1), FALSE);
  EXPECT_EQ(qvtest::message(), "No pattern set");
  EXPECT_EQ(backhunt(FALSE, 1), FALSE);
  EXPECT_EQ(qvtest::message(), "No pattern set");
  qvtest::press("foo ESC");
  ASSERT_EQ(forwsearch(FALSE, 1), TRUE);
  EXPECT_EQ(forwhunt(FALSE, 1), TRUE);
  EXPECT_EQ(qvtest::dot(), (Pos{1, 9}));
  // The hunts use the count even with f FALSE. The first step reaches 15, the second fails, and
  // dot stays at 15.
  EXPECT_EQ(forwhunt(FALSE, 2), FALSE);
  EXPECT_EQ(qvtest::dot(), (Pos{1, 15}));
  EXPECT_EQ(backhunt(FALSE, 2), TRUE);
  EXPECT_EQ(qvtest::dot(), (Pos{1, 6}));
  EXPECT_EQ(forwhunt(FALSE, -1), TRUE);
  EXPECT_EQ(qvtest::dot(), (Pos{1, 0}));
  EXPECT_TRUE(qvtest::mem.keys.empty());
}

TEST(SearchCommands, MagicPatternsAndTheirErrors) {
  qvtest::editor_with("x1 y22 z\n", MODE_MAGIC);
  qvtest::press("[0-9][0-9]* ESC");
  EXPECT_EQ(forwsearch(FALSE, 1), TRUE);
  EXPECT_EQ(qvtest::dot(), (Pos{1, 2}));
  EXPECT_EQ(forwhunt(FALSE, 1), TRUE);
  EXPECT_EQ(qvtest::dot(), (Pos{1, 6}));
  EXPECT_STREQ(patmatch, "22");
  // Read backward, the closure comes first: it takes both digits of "22", then gives one back for
  // the single class, so the match is still the whole "22".
  EXPECT_EQ(backhunt(FALSE, 1), TRUE);
  EXPECT_EQ(qvtest::dot(), (Pos{1, 4}));  // backwards the greedy run is "2"
  qvtest::press("[abc ESC");
  EXPECT_EQ(forwsearch(FALSE, 1), FALSE);
  EXPECT_EQ(qvtest::message(), "%Character class not ended");
  // The faulty pattern is stored before it is compiled, so it stays as the current one after the
  // error.
  EXPECT_STREQ(pat, "[abc");
  EXPECT_EQ(qvtest::dot(), (Pos{1, 4}));
  // The hunt compiles the pattern again and meets the same error.
  EXPECT_EQ(forwhunt(FALSE, 1), FALSE);
  EXPECT_EQ(qvtest::message(), "%Character class not ended");
}

// As a magic pattern "b." would match the "bc" of "abc"; here it needs a real dot and fails. Dot
// has not moved, so ".c" is then found at 1 and ends at 3.
TEST(SearchCommands, MetaCharactersAreLiteralOutsideMagic) {
  qvtest::editor_with("a.c abc\n");
  qvtest::press("b. ESC");
  EXPECT_EQ(forwsearch(FALSE, 1), FALSE);
  qvtest::press(".c ESC");
  EXPECT_EQ(forwsearch(FALSE, 1), TRUE);
  EXPECT_EQ(qvtest::dot(), (Pos{1, 3}));
}

// A count of zero still makes one search, from the top of the buffer to behind "needle", with the
// pattern set directly and no prompt.
TEST(SearchCommands, StartUpHuntWithCountZero) {
  qvtest::editor_with("a\nneedle\n");
  qvtest::set_pattern("needle");
  EXPECT_EQ(forwhunt(FALSE, 0), TRUE);
  EXPECT_EQ(qvtest::dot(), (Pos{2, 6}));
}

}  // namespace
}  // namespace qv
