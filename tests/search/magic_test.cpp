// The MAGIC pattern compiler, the matcher and the replacement compiler.
#include "search_fixture.h"

namespace qv {
namespace {

using qvtest::Pos;

// Returns the compiler's status: TRUE when mcpat and tapcm are ready to scan with, FALSE after a
// malformed class, when both are empty.
int compile(const std::string& p) {
  qvtest::set_pattern(p);
  return compile_search_pattern();
}

// Pairs each direction with the array in its own order, since tapcm holds the elements of mcpat
// reversed. Dot is put at the far end of the match, so a repeated scan carries on from there.
// Searching back for "a*b" in "xaab" from offset 4 takes b, then both a's, and leaves dot at 1
// with length 3.
int scan(int direct) {
  return direct == SEARCH_FORWARD ? mcscanner(mcpat, SEARCH_FORWARD, DOT_AT_END)
                                  : mcscanner(tapcm, SEARCH_REVERSE, DOT_AT_START);
}

// A failing row repeats its starting point as dot, because a scan that finds nothing must not move
// it; its length is not compared.
struct MagicCase {
  const char* name;
  std::vector<std::string> lines;
  Pos from;
  const char* pattern;
  int direct;
  int modes;                    // besides MODE_MAGIC
  bool found;
  Pos dot;
  int len;                      // matchlen when found
};

TEST(MagicMatcher, PatternTable) {
  // A closure takes the longest run and gives characters back as needed: for "a*ab" on "aaab", a*
  // takes three, returns one for the literal a, and the match is 4 long. It stops at a line end,
  // while a single negated class may match the line break itself, so "b[^x]c" crosses from "ab" to
  // "cd" but "b[^x]*c" does not. An empty match leaves dot where it was found, so "$" searched
  // again from there finds the same place. Forward attempts stop short of the last line's end, so
  // "$" alone is not found there.
  const MagicCase cases[] = {
      {"^ only at a line start", {"xabc", "abc"}, {1, 0}, "^abc", SEARCH_FORWARD, 0, true, {2, 3}, 3},
      {"^ fails mid line", {"xabc"}, {1, 0}, "^abc", SEARCH_FORWARD, 0, false, {1, 0}, 0},
      {"a^b is literal", {"xa^b"}, {1, 0}, "a^b", SEARCH_FORWARD, 0, true, {1, 4}, 3},
      {"$ only before a line end", {"abcd abc", "x"}, {1, 0}, "abc$", SEARCH_FORWARD, 0, true, {1, 8}, 3},
      {"a$b is literal", {"a$b"}, {1, 0}, "a$b", SEARCH_FORWARD, 0, true, {1, 3}, 3},
      {"*a is a literal star", {"b*a"}, {1, 0}, "*a", SEARCH_FORWARD, 0, true, {1, 3}, 2},
      {"a** repeats a, then a star", {"baa*"}, {1, 0}, "a**", SEARCH_FORWARD, 0, true, {1, 4}, 3},
      {"a** with no a", {"b*"}, {1, 0}, "a**", SEARCH_FORWARD, 0, true, {1, 2}, 1},
      {"dot skips no line break", {"a", "c"}, {1, 0}, "a.c", SEARCH_FORWARD, 0, false, {1, 0}, 0},
      {"dot within a line", {"xabc"}, {1, 0}, "a.c", SEARCH_FORWARD, 0, true, {1, 4}, 3},
      {".* stops at the line end", {"hello", "x"}, {1, 0}, ".*", SEARCH_FORWARD, 0, true, {1, 5}, 5},
      {"a*ab backtracks", {"aaab"}, {1, 0}, "a*ab", SEARCH_FORWARD, 0, true, {1, 4}, 4},
      {"a*aab backtracks twice", {"aaaab"}, {1, 0}, "a*aab", SEARCH_FORWARD, 0, true, {1, 5}, 5},
      {"closure then line break", {"xaa", "b"}, {1, 0}, "a*\nb", SEARCH_FORWARD, 0, true, {2, 1}, 4},
      {"class range", {"ax bx"}, {1, 0}, "[b-c]x", SEARCH_FORWARD, 0, true, {1, 5}, 2},
      {"negated class", {"b"}, {1, 0}, "[^a-c]", SEARCH_FORWARD, 0, false, {1, 0}, 0},
      {"negated class matches other", {"bd"}, {1, 0}, "[^a-c]", SEARCH_FORWARD, 0, true, {1, 2}, 1},
      {"negated class folds", {"Bd"}, {1, 0}, "[^a-c]", SEARCH_FORWARD, 0, true, {1, 2}, 1},
      {"class folds", {"xB"}, {1, 0}, "[a-c]", SEARCH_FORWARD, 0, true, {1, 2}, 1},
      {"class exact", {"xB"}, {1, 0}, "[a-c]", SEARCH_FORWARD, MODE_EXACT, false, {1, 0}, 0},
      {"literal exact", {"aB"}, {1, 0}, "ab", SEARCH_FORWARD, MODE_EXACT, false, {1, 0}, 0},
      {"literal folds", {"aB"}, {1, 0}, "Ab", SEARCH_FORWARD, 0, true, {1, 2}, 2},
      {"class with trailing dash", {"x-"}, {1, 0}, "[a-]", SEARCH_FORWARD, 0, true, {1, 2}, 1},
      {"class with escaped bracket", {"x]"}, {1, 0}, "[\\]]", SEARCH_FORWARD, 0, true, {1, 2}, 1},
      {"class of dash and plus", {"x+"}, {1, 0}, "[-+]", SEARCH_FORWARD, 0, true, {1, 2}, 1},
      {"class list then range", {"xc"}, {1, 0}, "[ab-d]", SEARCH_FORWARD, 0, true, {1, 2}, 1},
      {"escaped star", {"xxy x*y"}, {1, 0}, "x\\*y", SEARCH_FORWARD, 0, true, {1, 7}, 3},
      {"trailing backslash literal", {"a\\"}, {1, 0}, "a\\", SEARCH_FORWARD, 0, true, {1, 2}, 2},
      {"$ finds the first line end", {"ab", "cd"}, {1, 0}, "$", SEARCH_FORWARD, 0, true, {1, 2}, 0},
      {"$ again finds the same", {"ab", "cd"}, {1, 2}, "$", SEARCH_FORWARD, 0, true, {1, 2}, 0},
      {"$ not at the last line end", {"ab", "cd"}, {2, 0}, "$", SEARCH_FORWARD, 0, false, {2, 0}, 0},
      {"x* empty at dot", {"abc"}, {1, 1}, "x*", SEARCH_FORWARD, 0, true, {1, 1}, 0},
      {"^$ finds an empty line", {"a", "", "b"}, {1, 0}, "^$", SEARCH_FORWARD, 0, true, {2, 0}, 0},
      {"no match from the header", {"ab"}, {2, 0}, "^", SEARCH_FORWARD, 0, true, {1, 0}, 0},
      {"reverse ^ab only at line starts", {"ab", "xab"}, {3, 0}, "^ab", SEARCH_REVERSE, 0, true, {1, 0}, 2},
      {"reverse ^ab none", {"xab"}, {2, 0}, "^ab", SEARCH_REVERSE, 0, false, {2, 0}, 0},
      {"reverse ab$", {"ab x", "ab"}, {2, 1}, "ab$", SEARCH_REVERSE, 0, false, {2, 1}, 0},
      {"reverse ab$ found", {"ab", "abx"}, {2, 3}, "ab$", SEARCH_REVERSE, 0, true, {1, 0}, 2},
      {"reverse closure greedy backward", {"xaab"}, {1, 4}, "a*b", SEARCH_REVERSE, 0, true, {1, 1}, 3},
      {"reverse backtracks", {"aaab"}, {1, 4}, "a*ab", SEARCH_REVERSE, 0, true, {1, 0}, 4},
      {"reverse class", {"xBy"}, {1, 3}, "[a-c]y", SEARCH_REVERSE, 0, true, {1, 1}, 2},
      {"reverse across a line", {"ab", "cd"}, {2, 2}, "b.*$", SEARCH_REVERSE, 0, true, {1, 1}, 1},
      {"reverse no wrap", {"ab", "cd"}, {1, 1}, "d[^x]a", SEARCH_REVERSE, 0, false, {1, 1}, 0},
      {"forward no wrap", {"ab", "cd"}, {2, 0}, "d[^x][^x]a", SEARCH_FORWARD, 0, false, {2, 0}, 0},
      {"class may match a line break", {"ab", "cd"}, {1, 0}, "b[^x]c", SEARCH_FORWARD, 0, true, {2, 1}, 3},
      {"closure never takes a line break", {"ab", "cd"}, {1, 0}, "b[^x]*c", SEARCH_FORWARD, 0, false, {1, 0}, 0},
  };
  for (const MagicCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The row's modes are added to MODE_MAGIC, so rows without MODE_EXACT run with case folding.
    qvtest::search_buffer(c.lines, MODE_MAGIC | c.modes);
    qvtest::put_dot(c.from.line, c.from.off);
    // The scan would mean nothing on a pattern that did not compile, so a failure here stops the
    // whole table.
    ASSERT_EQ(compile(c.pattern), TRUE);
    EXPECT_EQ(scan(c.direct), c.found ? TRUE : FALSE);
    EXPECT_EQ(qvtest::dot(), c.dot);
    if (c.found) {
      EXPECT_EQ(matchlen, c.len);
    }
    mcclear();
  }
}

TEST(MagicCompiler, PlainPatternsAreNotMagical) {
  qvtest::search_buffer({"x"}, MODE_MAGIC);
  ASSERT_TRUE(compile("abc"));
  EXPECT_FALSE(magical);
  ASSERT_TRUE(compile("a\\"));
  // A backslash with nothing after it stands for itself, so "a\" is plain text. In "a\b" it is an
  // escape, so the text to find differs from the pattern as typed and the pattern counts as
  // magical.
  EXPECT_FALSE(magical);
  ASSERT_TRUE(compile("a\\b"));
  EXPECT_TRUE(magical);
}

TEST(MagicCompiler, ElementsAndTheirReverse) {
  qvtest::search_buffer({"x"}, MODE_MAGIC);
  ASSERT_TRUE(compile("^a.*[bc]\\*\n*$"));
  // A closure is not an element of its own: its star becomes the PE_REPEAT flag on the element
  // before it, so ".*" takes one slot and the whole pattern eight.
  const int16_t want[] = {PE_LINE_START, PE_LITERAL, PE_ANY | PE_REPEAT, PE_CLASS, PE_LITERAL,
                          PE_LITERAL, PE_LITERAL, PE_LINE_END, PE_END};
  // The line break cannot repeat, so the star after it is a literal star.
  int n = 0;
  for (; mcpat[n].kind != PE_END; ++n) EXPECT_EQ(mcpat[n].kind, want[n]) << n;
  EXPECT_EQ(n, 8);
  // Two stars end up as literals for different reasons: the one at index 4 is escaped, the one at
  // index 6 follows a line break.
  EXPECT_EQ(mcpat[4].value.c, '*');
  EXPECT_EQ(mcpat[5].value.c, '\n');
  EXPECT_EQ(mcpat[6].value.c, '*');
  // With n = 8, tapcm[i] must mirror mcpat[7 - i], followed by its own PE_END.
  for (int i = 0; i < n; ++i) EXPECT_EQ(tapcm[i].kind, mcpat[n - 1 - i].kind) << i;
  EXPECT_EQ(tapcm[n].kind, PE_END);
  // The reversed element points at the same bitmap, not at a copy, so code that releases bitmaps
  // must do so through one of the two arrays only. Index 3 of mcpat is index 4 of tapcm.
  EXPECT_EQ(tapcm[n - 1 - 3].value.cclass, mcpat[3].value.cclass);
  EXPECT_TRUE(class_has_char('b', mcpat[3].value.cclass));
  EXPECT_FALSE(class_has_char('d', mcpat[3].value.cclass));
  mcclear();
  EXPECT_EQ(mcpat[0].kind, PE_END);
  EXPECT_EQ(tapcm[0].kind, PE_END);
  // Clearing empties both arrays but leaves the magical flag as it was, so the flag does not tell
  // whether a compiled pattern exists.
  EXPECT_TRUE(magical);
}

TEST(MagicCompiler, ClassErrorsEmptyThePattern) {
  struct Case { const char* pattern; const char* message; };
  // A "]" directly after "[" or "[^" closes the class, so "x[]a]" has an empty class and not one
  // that lists a bracket; a literal bracket has to be escaped. In "[ab]x[c" the error comes after
  // a good class has been stored, and that one must be dropped too.
  const Case cases[] = {
      {"[]", "%No characters in character class"},
      {"x[]a]", "%No characters in character class"},
      {"[^]", "%No characters in character class"},
      {"[abc", "%Character class not ended"},
      {"a[", "%Character class not ended"},
      {"[a-", "%Character class not ended"},
      {"[a\\", "%Character class not ended"},
      {"[ab]x[c", "%Character class not ended"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    qvtest::search_buffer({"[]a] abc"}, MODE_MAGIC);
    EXPECT_EQ(compile(c.pattern), FALSE);
    EXPECT_EQ(qvtest::message(), c.message);
    EXPECT_EQ(mcpat[0].kind, PE_END);
    EXPECT_EQ(tapcm[0].kind, PE_END);
    // The typed pattern survives the error; just its compiled form is thrown away.
    EXPECT_STREQ(pat, c.pattern);
  }
}

TEST(MagicCompiler, ClassBitmaps) {
  struct Case { const char* pattern; const char* in; const char* out; int kind; };
  // Bitmaps hold the characters as listed, with nothing folded or negated. "[a-z]" lacks A even
  // though the buffer is not exact, so folding is left to the matcher, and "[^0-9]" has the digits
  // set and carries the negation in its kind. A backward range such as "[z-a]" keeps its first
  // character alone.
  const Case cases[] = {
      {"[a-z]", "amz", "AZ0-", PE_CLASS},
      {"[-+]", "-+", "a,", PE_CLASS},
      {"[a-]", "a-", "b", PE_CLASS},
      {"[\\]]", "]", "\\", PE_CLASS},
      {"[^0-9]", "09", "a", PE_NOT_CLASS},
      {"[z-a]", "z", "am", PE_CLASS},
      {"[\\^x]", "^x", "a", PE_CLASS},
      {"[\xF0-\xF2]", "\xF0\xF1\xF2", "\xEF\xF3", PE_CLASS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    qvtest::search_buffer({"x"}, MODE_MAGIC);
    ASSERT_TRUE(compile(c.pattern));
    EXPECT_EQ(mcpat[0].kind, c.kind);
    EXPECT_EQ(mcpat[1].kind, PE_END);
    // The cast keeps bytes such as 0xF0 from turning negative where char is signed.
    for (const char* s = c.in; *s; ++s) EXPECT_TRUE(class_has_char(static_cast<unsigned char>(*s), mcpat[0].value.cclass)) << *s;
    for (const char* s = c.out; *s; ++s) EXPECT_FALSE(class_has_char(static_cast<unsigned char>(*s), mcpat[0].value.cclass)) << *s;
    mcclear();
  }
}

TEST(MagicMatcher, UnknownElementKindIsReported) {
  qvtest::search_buffer({"x"}, MODE_MAGIC);
  // The element is zeroed so that its kind is the one thing wrong with it. The matcher must report
  // such a kind and refuse the character rather than let it match.
  pattern_element odd{};
  odd.kind = 9;
  EXPECT_FALSE(element_matches('x', &odd));
  EXPECT_EQ(qvtest::message(), "mceq: what is 9?");
}

TEST(MagicMatcher, MatchHereAddsOnlyTheMatchedLength) {
  qvtest::search_buffer({"aaab"}, MODE_MAGIC);
  ASSERT_TRUE(compile("a*b"));
  line* lp = qvtest::line_no(1);
  int off = 1;
  // A nonzero start shows that the length is added, not stored: from offset 1 "aab" is matched, so
  // 10 becomes 13 and off becomes 4. A caller that wants the length of a single match sets
  // matchlen to zero first.
  matchlen = 10;
  ASSERT_TRUE(match_here(mcpat, SEARCH_FORWARD, lp, off));
  EXPECT_EQ(off, 4);
  EXPECT_EQ(matchlen, 13);
  // Here a* takes all three a's and gives them back one by one without meeting a c, and the failed
  // attempt must leave the position and matchlen untouched.
  ASSERT_TRUE(compile("a*c"));
  off = 0;
  matchlen = 0;
  EXPECT_FALSE(match_here(mcpat, SEARCH_FORWARD, lp, off));
  EXPECT_EQ(off, 0);
  EXPECT_EQ(matchlen, 0);
}

struct ReplCase {
  const char* rpat;
  // The literal is null for a RE_MATCH piece, which has no text of its own to compare.
  std::vector<std::pair<int, const char*>> pieces;  // kind, literal
  bool magic;
};

TEST(ReplacementCompiler, Pieces) {
  // An escape closes its piece right after the escaped character, so "a\&b" gives "a&" and "b" as
  // separate literals. "x\" leaves a piece although it is not magical, so rmagical, not an empty
  // rmcpat, tells whether the replacement is plain.
  const ReplCase cases[] = {
      {"<&>", {{RE_LITERAL, "<"}, {RE_MATCH, nullptr}, {RE_LITERAL, ">"}}, true},
      {"\\&", {{RE_LITERAL, "&"}}, true},
      {"a\\&b", {{RE_LITERAL, "a&"}, {RE_LITERAL, "b"}}, true},
      {"&&", {{RE_MATCH, nullptr}, {RE_MATCH, nullptr}}, true},
      {"plain", {}, false},
      {"", {}, false},
      {"x\\", {{RE_LITERAL, "x\\"}}, false},
      {"&x\\", {{RE_MATCH, nullptr}, {RE_LITERAL, "x\\"}}, true},
  };
  for (const ReplCase& c : cases) {
    SCOPED_TRACE(c.rpat);
    qvtest::search_buffer({"x"}, MODE_MAGIC);
    qv::strncpy(rpat, c.rpat, PAT_LEN - 1);
    ASSERT_TRUE(compile_replacement());
    EXPECT_EQ(rmagical, c.magic ? TRUE : FALSE);
    size_t i = 0;
    for (; rmcpat[i].kind != RE_END; ++i) {
      // Stops the test before pieces is read past its end if the compiler produced too many; the
      // count after the loop catches too few.
      ASSERT_LT(i, c.pieces.size());
      EXPECT_EQ(rmcpat[i].kind, c.pieces[i].first);
      if (c.pieces[i].second) {
        EXPECT_STREQ(rmcpat[i].literal, c.pieces[i].second);
      }
    }
    EXPECT_EQ(i, c.pieces.size());
    rmcclear();
    EXPECT_EQ(rmcpat[0].kind, RE_END);
  }
}

}  // namespace
}  // namespace qv
