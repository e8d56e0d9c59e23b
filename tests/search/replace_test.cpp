// replace-string and query-replace-string: substitutions, every answer, the
// one-level undo, the count limit and patterns that end in a line break.
#include "search_fixture.h"

namespace qv {
namespace {

using qvtest::Pos;

// One row is a complete command with its prompts and answers. Rows are filled by position, so the
// field order must match the table.
struct ReplaceCase {
  const char* name;
  std::string text;
  Pos from;
  int modes;
  bool asking;
  // The count limits the command only when f is TRUE. With FALSE, 1 the three a's of "aaa" are
  // replaced; with TRUE, 2 the command stops after two matches.
  int f, n;
  std::string keys;             // key script: pattern ESC replacement ESC answers
  int status;
  std::string after;
  const char* message;
  Pos dot;
  // Sum of two counters, since a beep may be counted by the fixture or by the terminal.
  int bells;
};

// An empty match must still move the scan on, or the command would stay at one place. With [a-z]*
// on "ab c", "ab" becomes <ab>, the empty match before the space becomes <>, the space is stepped
// over and c becomes <c>: three substitutions, with dot at 10.
TEST(Replace, Table) {
  // Undo reaches back one substitution. In "a a a a" the answers ynyUUny replace the first a, skip
  // the second and replace the third; U restores the third and asks about it again, the next U has
  // nothing to undo and beeps, n skips it and y replaces the fourth. That leaves "b a a b", two
  // substitutions and one beep.
  const ReplaceCase cases[] = {
      {"inserted text is not searched again", "aaa\n", {1, 0}, 0, false, FALSE, 1, "a ESC bc ESC", TRUE,
       "bcbcbc\n", "3 substitutions", {1, 6}, 0},
      {"from dot on only", "a a a\n", {1, 1}, 0, false, FALSE, 1, "a ESC b ESC", TRUE, "a b b\n", "2 substitutions",
       {1, 5}, 0},
      {"count limits the matches", "a a a\n", {1, 0}, 0, false, TRUE, 2, "a ESC b ESC", TRUE, "b b a\n",
       "2 substitutions", {1, 3}, 0},
      {"count 0 substitutes nothing", "a a a\n", {1, 0}, 0, false, TRUE, 0, "a ESC b ESC", TRUE, "a a a\n",
       "0 substitutions", {1, 0}, 0},
      {"no match is no failure", "xyz\n", {1, 0}, 0, false, FALSE, 1, "a ESC b ESC", TRUE, "xyz\n",
       "0 substitutions", {1, 0}, 0},
      {"case folded", "A a\n", {1, 0}, 0, false, FALSE, 1, "a ESC b ESC", TRUE, "b b\n", "2 substitutions", {1, 3}, 0},
      {"exact", "A a\n", {1, 0}, MODE_EXACT, false, FALSE, 1, "a ESC b ESC", TRUE, "A b\n", "1 substitutions",
       {1, 3}, 0},
      {"replacement with a line break", "a-b\n", {1, 0}, 0, false, FALSE, 1, "- ESC ^Q RET ESC", TRUE, "a\nb\n",
       "1 substitutions", {2, 0}, 0},
      {"pattern ending in a line break joins lines", "a\nb\nc\n", {1, 0}, 0, false, FALSE, 1, "^Q RET ESC SPC ESC", TRUE,
       "a b c\n", "2 substitutions", {1, 4}, 0},
      {"stops after a match on the last line", "xa\nxb\nxc\n", {1, 0}, 0, false, FALSE, 1, "c ^Q RET ESC - ESC", TRUE,
       "xa\nxb\nx-\n", "1 substitutions", {3, 2}, 0},
      {"magic & inserts the match", "foo bar\n", {1, 0}, MODE_MAGIC, false, FALSE, 1, "[a-z][a-z]* ESC <&> ESC",
       TRUE, "<foo> <bar>\n", "2 substitutions", {1, 11}, 0},
      {"magic closure matches empty too", "ab c\n", {1, 0}, MODE_MAGIC, false, FALSE, 1, "[a-z]* ESC <&> ESC", TRUE,
       "<ab><> <c>\n", "3 substitutions", {1, 10}, 0},
      {"magic escaped &", "ab\n", {1, 0}, MODE_MAGIC, false, FALSE, 1, "b ESC \\& ESC", TRUE, "a&\n",
       "1 substitutions", {1, 2}, 0},
      {"& is literal outside magic", "ab\n", {1, 0}, 0, false, FALSE, 1, "b ESC <&> ESC", TRUE, "a<&>\n",
       "1 substitutions", {1, 4}, 0},
      {"empty match $ moves on", "ab\ncd\n", {1, 0}, MODE_MAGIC, false, FALSE, 1, "$ ESC X ESC", TRUE, "abX\ncd\n",
       "1 substitutions", {2, 0}, 0},
      {"empty match x* moves on", "ab\n", {1, 0}, MODE_MAGIC, false, FALSE, 1, "x* ESC - ESC", TRUE, "-a-b\n",
       "2 substitutions", {1, 4}, 0},
      {"empty match ^ on each line", "ab\ncd\n", {1, 0}, MODE_MAGIC, false, FALSE, 1, "^ ESC > ESC", TRUE,
       ">ab\n>cd\n", "2 substitutions", {2, 2}, 0},
      {"magic pattern error", "ab\n", {1, 0}, MODE_MAGIC, false, FALSE, 1, "[a ESC", FALSE, "ab\n",
       "%Character class not ended", {1, 0}, 0},
      {"match running to the buffer end", "a\nb\n", {1, 0}, 0, false, FALSE, 1, "b ^Q LF ESC X ESC", TRUE, "a\nX\n",
       "1 substitutions", {2, 1}, 0},
      {"abort at the pattern prompt", "a\n", {1, 0}, 0, false, FALSE, 1, "a ^G", STATUS_ABORT, "a\n", "(Aborted)",
       {1, 0}, 1},
      {"abort at the replacement prompt", "a\n", {1, 0}, 0, false, FALSE, 1, "a ESC b ^G", STATUS_ABORT, "a\n",
       "(Aborted)", {1, 0}, 1},
      // Asking.
      {"y n y substitutes first and third", "a a a a\n", {1, 0}, 0, true, FALSE, 1, "a ESC b ESC yny ^G", FALSE,
       "b a b a\n", "Aborted!", {1, 6}, 0},
      {"space is yes, ! does the rest", "a a a a\n", {1, 0}, 0, true, FALSE, 1, "a ESC b ESC SPC n!", TRUE,
       "b a b b\n", "3 substitutions", {1, 7}, 0},
      {"U restores the last one and asks again", "a a a a\n", {1, 0}, 0, true, FALSE, 1,
       "a ESC b ESC ynyUUny", TRUE, "b a a b\n", "2 substitutions", {1, 7}, 1},
      {"U asked again takes the restored match", "a a\n", {1, 0}, 0, true, FALSE, 1, "a ESC bb ESC yUyy", TRUE,
       "bb bb\n", "2 substitutions", {1, 5}, 0},
      {"U without a substitution beeps", "a a\n", {1, 0}, 0, true, FALSE, 1, "a ESC b ESC uyy", TRUE, "b b\n",
       "2 substitutions", {1, 3}, 1},
      {"U of a magic & replacement", "foo bar\n", {1, 0}, MODE_MAGIC, true, FALSE, 1, "[a-z][a-z]* ESC <&> ESC yUnnny",
       TRUE, "foo <bar>\n", "1 substitutions", {1, 9}, 0},
      {"U of a line break replacement", "a-b-c\n", {1, 0}, 0, true, FALSE, 1, "- ESC ^Q RET RET yUnn", TRUE, "a-b-c\n",
       "0 substitutions", {1, 4}, 0},
      {"dot returns to the start", "xx a a a\n", {1, 1}, 0, true, FALSE, 1, "a ESC bbbbbbbbbbbbbbbbbbbbbbbb ESC yy.",
       FALSE, "xx bbbbbbbbbbbbbbbbbbbbbbbb bbbbbbbbbbbbbbbbbbbbbbbb a\n", "Aborted!", {1, 1}, 0},
      {"^G stays at the match", "a a a\n", {1, 0}, 0, true, FALSE, 1, "a ESC b ESC n ^G", FALSE, "a a a\n",
       "Aborted!", {1, 2}, 0},
      {"? asks again quietly", "a\n", {1, 0}, 0, true, FALSE, 1, "a ESC b ESC ?y", TRUE, "b\n", "1 substitutions",
       {1, 1}, 0},
      {"any other key beeps", "a\n", {1, 0}, 0, true, FALSE, 1, "a ESC b ESC qy", TRUE, "b\n", "1 substitutions",
       {1, 1}, 1},
      {"n may find an overlapping match", "aaa\n", {1, 0}, 0, true, FALSE, 1, "aa ESC b ESC ny", TRUE, "ab\n",
       "1 substitutions", {1, 2}, 0},
      {"count counts skipped matches", "a a a\n", {1, 0}, 0, true, TRUE, 2, "a ESC b ESC ny", TRUE, "a b a\n",
       "1 substitutions", {1, 3}, 0},
  };
  for (const ReplaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    qvtest::editor_with(c.text, c.modes);
    // An empty reply at a prompt falls back on the old text, so both are cleared to keep one row's
    // strings out of the next.
    pat[0] = rpat[0] = '\0';
    qvtest::put_dot(c.from.line, c.from.off);
    qvtest::press(c.keys);
    // Both commands read the same two prompts; only qreplace goes on to read answers from the
    // script.
    int status = c.asking ? qreplace(c.f, c.n) : sreplace(c.f, c.n);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(qvtest::buffer_text(), c.after);
    EXPECT_EQ(qvtest::message(), c.message);
    EXPECT_EQ(qvtest::dot(), c.dot);
    EXPECT_EQ(qvtest::bells + qvtest::mem.beeps, c.bells);
    // Leftover keys mean fewer questions were asked than the row expects.
    EXPECT_TRUE(qvtest::mem.keys.empty()) << "keys left: " << qvtest::mem.keys.size();
    // Rows split and join lines, so the links between lines are checked as well as the text they
    // hold.
    EXPECT_TRUE(qvtest::lists_intact());
  }
}

// The question is visible only while the command waits for an answer, so the test puts its own
// reader in front of the terminal's and notes the message line at each answer.
TEST(Replace, QueryTextAndHelp) {
  qvtest::editor_with("5% a\n");
  qvtest::press("a ESC b ^Q LF c ESC");
  std::vector<std::string> seen;
  // The reader must be a plain function pointer, so the lambda cannot capture anything; what it
  // uses is static instead.
  static std::vector<std::string>* log = &seen;
  // Taken before the reader is replaced, or the lambda would end up calling itself.
  static int (*read)() = term.read_char;
  static int reads = 0;
  term.read_char = [] {
    // The prompts read their keys first; record the message at each answer.
    if (++reads > 7) log->push_back(qvtest::message());
    return read();
  };
  // These wait behind the prompt keys queued above.
  qvtest::press("?x ^G");
  EXPECT_EQ(qreplace(FALSE, 1), FALSE);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], "Replace 'a' with 'b<NL>c'?");
  const char* help = "(Y)es, (N)o, (!)Do rest, (U)ndo last, (^G)Abort, (.)Abort back, (?)Help:";
  EXPECT_EQ(seen[1], help);
  // After x, which is no valid answer, the help is still on show and the question has not come
  // back.
  EXPECT_EQ(seen[2], help);
}

TEST(Replace, ReusesTheOldReplacementOrDeletes) {
  qvtest::editor_with("a b a\n");
  pat[0] = rpat[0] = '\0';
  qvtest::press("a ESC ESC");  // no replacement yet: the matches are deleted
  EXPECT_EQ(sreplace(FALSE, 1), TRUE);
  EXPECT_EQ(qvtest::buffer_text(), " b \n");
  qvtest::set_text("a b a\n");
  // With an old replacement stored, the same empty reply now inserts "zz" instead of deleting the
  // match.
  qv::strncpy(rpat, "zz", PAT_LEN - 1);
  qvtest::press("b ESC ESC");
  EXPECT_EQ(sreplace(FALSE, 1), TRUE);
  EXPECT_EQ(qvtest::buffer_text(), "a zz a\n");
}

// Both refusals must come before the first prompt, which the untouched key queue shows.
TEST(Replace, RefusedInViewModeAndForNegativeCounts) {
  qvtest::editor_with("a\n", MODE_VIEW);
  qvtest::press("a ESC b ESC");
  EXPECT_EQ(sreplace(FALSE, 1), FALSE);
  EXPECT_EQ(qvtest::message(), "(Key illegal in VIEW mode)");
  EXPECT_EQ(qvtest::mem.keys.size(), 4u);  // nothing was asked
  qvtest::editor_with("a\n");
  qvtest::press("a ESC b ESC");
  EXPECT_EQ(qreplace(TRUE, -1), FALSE);
  // Four and not eight: editor_with dropped the keys left from the view mode case, and the
  // negative count was refused without reading these.
  EXPECT_EQ(qvtest::mem.keys.size(), 4u);
  EXPECT_EQ(qvtest::buffer_text(), "a\n");
}

TEST(Replace, DelinsDeletesAndInserts) {
  qvtest::editor_with("hello world\n");
  qvtest::put_dot(1, 6);
  EXPECT_EQ(delins(5, "there\nnow", FALSE), TRUE);
  EXPECT_EQ(qvtest::buffer_text(), "hello there\nnow\n");
  EXPECT_EQ(qvtest::dot(), (Pos{2, 3}));
  // Past the end of the buffer the deletion fails and nothing is inserted.
  qvtest::put_dot(2, 0);
  EXPECT_EQ(delins(10, "x", FALSE), FALSE);
  EXPECT_EQ(qvtest::message(), "%ERROR while deleting");
}

// Two matches on each of 5000 lines give 10000 substitutions, so the total needs five digits in
// the message. The "other" between them must stay as it is.
TEST(Replace, ManySubstitutionsInALongBuffer) {
  std::string text;
  for (int i = 0; i < 5000; ++i) text += "word other word\n";
  qvtest::editor_with(text);
  qvtest::press("word ESC term ESC");
  EXPECT_EQ(sreplace(FALSE, 1), TRUE);
  EXPECT_EQ(qvtest::message(), "10000 substitutions");
  std::string want;
  for (int i = 0; i < 5000; ++i) want += "term other term\n";
  EXPECT_EQ(qvtest::buffer_text(), want);
}

}  // namespace
}  // namespace qv
