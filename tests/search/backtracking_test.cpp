// Closures in a row against long runs: the matcher must answer without trying
// every way of splitting the run (that would never end), and answer rightly.
#include "search_fixture.h"

namespace qv {
namespace {

// The pattern must be stored first, because the compiler takes no argument and works on what
// set_pattern left behind.
int compile(const std::string& p) {
  qvtest::set_pattern(p);
  return compile_search_pattern();
}

std::string repeated(const std::string& piece, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += piece;
  return s;
}

TEST(MagicBacktracking, ManyClosuresOverALongRunEndAndAgreeWithTheText) {
  // With 20 closures over 30 characters there are C(50,20), about 4.7e13, ways to share out the
  // run, so a matcher that retried each split would hang here.
  const std::string run(30, 'a');
  struct Case {
    const char* name;
    std::string pattern;
    std::vector<std::string> lines;
    bool found;
    int len;
  };
  const Case cases[] = {
      {"no b anywhere", repeated("a*", 20) + "b", {run, run + "c"}, false, 0},
      {"b at the end", repeated("a*", 20) + "b", {run, run + "b"}, true, 31},
      {"classes and dots", repeated("[a-c]*.*", 10) + "z", {run}, false, 0},
      {"stars of stars", "*" + repeated("**", 20) + "q", {repeated("*", 40)}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qvtest::search_buffer(c.lines, MODE_MAGIC);
    ASSERT_EQ(compile(c.pattern), TRUE);
    EXPECT_EQ(mcscanner(mcpat, SEARCH_FORWARD, DOT_AT_START), c.found ? TRUE : FALSE);
    if (c.found) {
      EXPECT_EQ(qvtest::dot(), (qvtest::Pos{2, 0}));
      EXPECT_EQ(matchlen, c.len);
    }
    // Dot goes to the header so that the backward scan starts behind the last line and covers the
    // same text.
    curwp->dot_line = curbp->header;
    curwp->dot_offset = 0;
    EXPECT_EQ(mcscanner(tapcm, SEARCH_REVERSE, DOT_AT_START), c.found ? TRUE : FALSE);
    if (c.found) {
      EXPECT_EQ(matchlen, c.len);
    }
    EXPECT_TRUE(qvtest::lists_intact());
  }
}

}  // namespace
}  // namespace qv
