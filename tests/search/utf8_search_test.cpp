// Search on UTF-8 text: plain and MAGIC patterns match whole characters,
// fold case beyond ASCII without EXACT, and report matches in bytes.
#include <gtest/gtest.h>

#include "search_fixture.h"
#include "support/utf8.h"

using namespace qvtest;

namespace {

struct Found {
  int off;
  int len;
  bool operator==(const Found&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Found& f) { return os << "{" << f.off << "," << f.len << "}"; }

// Every match of pattern in the one line, forward from its start; then every
// match backward from its end, which must be the same ones.
std::vector<Found> all_matches(const std::string& line, const std::string& pattern, int modes) {
  search_buffer({line}, modes);
  qv::strncpy(qv::pat, pattern.c_str(), qv::PAT_LEN - 1);
  qv::rvstrcpy(qv::tap, qv::pat);
  const bool magic = (modes & qv::MODE_MAGIC) != 0;
  if (magic) {
    EXPECT_EQ(qv::compile_search_pattern(), qv::TRUE) << pattern;
  }
  std::vector<Found> found;
  put_dot(1, 0);
  while (magic ? qv::mcscanner(qv::mcpat, qv::SEARCH_FORWARD, qv::DOT_AT_END)
               : qv::scanner(qv::pat, qv::SEARCH_FORWARD, qv::DOT_AT_END)) {
    found.push_back({qv::matchoff, qv::matchlen});
    if (qv::matchlen == 0 && !qv::forwchar(qv::FALSE, 1)) break;
    if (found.size() > 20) break;
  }
  std::vector<Found> back;
  put_dot(1, static_cast<int>(line.size()));
  while (magic ? qv::mcscanner(qv::tapcm, qv::SEARCH_REVERSE, qv::DOT_AT_START)
               : qv::scanner(qv::tap, qv::SEARCH_REVERSE, qv::DOT_AT_START)) {
    back.insert(back.begin(), {qv::curwp->dot_offset, qv::matchlen});
    if (qv::matchlen == 0 && !qv::backchar(qv::FALSE, 1)) break;
    if (back.size() > 20) break;
  }
  if (qv::matchlen != 0 || !magic) {
    EXPECT_EQ(back, found) << pattern << " backwards";
  }
  return found;
}

class Utf8Search : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(utf8_on()); }
};

const std::string LINE =
    "caf\xc3\xa9 CAF\xc3\x89 cafe\xcc\x81 \xe6\x97\xa5\xe6\x9c\xac \xc3\xa9\xff \xc8\xbf\xe2\xb1\xbe";
// Offsets: café 0 (é at 3), CAFÉ 6 (É at 9), cafe and a mark 12 (the e with its
// mark at 15), 日 19, 本 22, é 26, the invalid byte 28, ȿ 30, Ȿ 32 (three bytes).

TEST_F(Utf8Search, PlainSearchMatchesWholeCharacters) {
  struct Case { std::string pattern; int modes; std::vector<Found> want; } cases[] = {
      {"\xc3\xa9", qv::MODE_EXACT, {{3, 2}, {26, 2}}},                 // é: not the e with a mark
      {"\xc3\xa9", 0, {{3, 2}, {9, 2}, {26, 2}}},                      // folded: É too
      {"e", 0, {}},                                                     // e never matches the e with a mark
      {"cafe", 0, {}},
      {"cafe\xcc\x81", 0, {{12, 6}}},                                   // the decomposed form itself
      {"\xe6\x9c\xac", 0, {{22, 3}}},
      {"\xa9", qv::MODE_EXACT, {}},                                     // a byte inside a character is no match
      {"\xff", 0, {{28, 1}}},                                           // an invalid byte matches itself
      {"\xc8\xbf", 0, {{30, 2}, {32, 3}}},                              // case of another length
      {"caf", 0, {{0, 3}, {6, 3}, {12, 3}}},                            // ASCII folds as it always did
  };
  for (const Case& c : cases) EXPECT_EQ(all_matches(LINE, c.pattern, c.modes), c.want) << c.pattern;
}

TEST_F(Utf8Search, MagicPatternsWorkOnCharacters) {
  const int M = qv::MODE_MAGIC;
  struct Case { std::string pattern; int modes; std::vector<Found> want; } cases[] = {
      {"f.\\ ", M, {{2, 4}, {8, 4}, {14, 5}}},                  // . is one character, marks and all
      {"\xe6\x97\xa5.", M, {{19, 6}}},
      {"[\xc3\xa0-\xc3\xbf]", M | qv::MODE_EXACT, {{3, 2}, {26, 2}}},   // a range by code point
      {"[\xc3\xa0-\xc3\xbf]", M, {{3, 2}, {9, 2}, {26, 2}}},            // folded
      // A negated class takes one whole character; the e with a mark is in a-z by its letter.
      {"[^a-zA-Z ]", M | qv::MODE_EXACT, {{3, 2}, {9, 2}, {19, 3}, {22, 3}, {26, 2}, {28, 1}, {30, 2}, {32, 3}}},
      {"\xc3\xa9$", M, {}},
      {"\xe2\xb1\xbe$", M, {{32, 3}}},
  };
  for (const Case& c : cases) EXPECT_EQ(all_matches(LINE, c.pattern, c.modes), c.want) << c.pattern;
  // A closure over wide characters takes them whole.
  search_buffer({"ab\xe6\x97\xa5\xe6\x9c\xac" "cd"}, M | qv::MODE_EXACT);
  qv::strncpy(qv::pat, "b[\xe4\xb8\x80-\xe9\xbf\xbf]*c", qv::PAT_LEN - 1);
  ASSERT_EQ(qv::compile_search_pattern(), qv::TRUE);
  EXPECT_EQ(qv::mcscanner(qv::mcpat, qv::SEARCH_FORWARD, qv::DOT_AT_END), qv::TRUE);
  EXPECT_EQ(qv::matchlen, 8);
  EXPECT_EQ(qv::curwp->dot_offset, 9);
}

// Without EXACT a class folds by the rule of a literal: a member matches what
// has its upper case (towupper, never onto ASCII), nothing else.
TEST_F(Utf8Search, AClassFoldsAsALiteralDoes) {
  const int M = qv::MODE_MAGIC;
  struct Case { std::string line; std::string literal; std::string cls; int count; } cases[] = {
      {"\xcf\x83 \xcf\x82 \xce\xa3", "\xcf\x83", "[\xcf\x83]", 3},   // sigma finds the final sigma and the capital
      {"\xc2\xb5 \xce\xbc \xce\x9c", "\xc2\xb5", "[\xc2\xb5]", 3},   // micro sign and mu
      {"\xc3\x9f \xe1\xba\x9e", "\xc3\x9f", "[\xc3\x9f]", 1},       // sharp s does not find the capital
      {"\xc4\xb1 i I", "\xc4\xb1", "[\xc4\xb1]", 1},                 // dotless i never folds onto ASCII
      {"\xce\xb1 \xce\x91 \xce\xb2", "\xce\xb1", "[\xce\xb1-\xce\xb1]", 2},  // a short range folds too
  };
  for (const Case& c : cases) {
    const size_t literal = all_matches(c.line, c.literal, M).size();
    EXPECT_EQ(literal, static_cast<size_t>(c.count)) << c.literal;
    EXPECT_EQ(all_matches(c.line, c.cls, M).size(), literal) << c.cls;
  }
}

TEST_F(Utf8Search, ReplaceTakesTheWholeMatchAndTheMatchVariableHoldsIt) {
  search_buffer({"x \xc3\xa9 \xc3\x89 y"});
  qv::strncpy(qv::pat, "\xc3\xa9", qv::PAT_LEN - 1);
  EXPECT_EQ(qv::scanner(qv::pat, qv::SEARCH_FORWARD, qv::DOT_AT_START), qv::TRUE);
  EXPECT_EQ(qv::delins(qv::matchlen, "\xe6\x97\xa5", qv::FALSE), qv::TRUE);
  EXPECT_EQ(qv::scanner(qv::pat, qv::SEARCH_FORWARD, qv::DOT_AT_END), qv::TRUE);
  qv::savematch();
  ASSERT_NE(qv::patmatch, nullptr);
  EXPECT_STREQ(qv::patmatch, "\xc3\x89");
  EXPECT_EQ(buffer_text(), "x \xe6\x97\xa5 \xc3\x89 y\n");
}

TEST_F(Utf8Search, IncrementalSearchTakesTypedCharactersWhole) {
  struct Case { const char* name; std::string line; std::string keys; int dot; std::string pat; int bells; };
  const Case cases[] = {
      {"a wide character", "xx \xe6\x97\xa5\xe6\x9c\xac", "\xe6\x9c\xac\x1b", 9, "\xe6\x9c\xac", 0},
      {"extending over characters", "a\xc3\xa9 \xc3\xa9\xc3\xa9", "\xc3\xa9\xc3\xa9\x1b", 8, "\xc3\xa9\xc3\xa9", 0},
      {"folded", "x \xc3\x89t\xc3\x89", "\xc3\xa9t\xc3\xa9\x1b", 7, "\xc3\xa9t\xc3\xa9", 0},
      {"backspace takes the whole character", "ab\xc3\xa9", "b\xc3\xa9\x08\x1b", 2, "b", 0},
      {"not the letter before a mark", "e\xcc\x81 e", "e\x1b", 5, "e", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    search_screen({c.line});
    put_dot(1, 0);
    qv::pat[0] = '\0';
    type(c.keys);
    EXPECT_EQ(qv::fisearch(qv::FALSE, 1), qv::TRUE);
    EXPECT_EQ(qv::curwp->dot_offset, c.dot);
    EXPECT_EQ(std::string(qv::pat), c.pat);
    EXPECT_EQ(bells, c.bells);
  }
}

}  // namespace
