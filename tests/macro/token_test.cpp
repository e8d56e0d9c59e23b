// Splitting command lines into tokens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "macro/macro.h"

namespace {

// All tokens of a line, taken with areas of the given size until the line ends.
std::vector<std::string> tokens(const char* src, int size = qv::STRING_LEN) {
  std::vector<std::string> out;
  std::vector<char> tok(static_cast<std::size_t>(size) + 8, 'X');
  while (*src != '\0') {
    src = qv::token(src, tok.data(), size);
    out.emplace_back(tok.data());
  }
  return out;
}

struct TokenCase {
  const char* line;
  std::vector<std::string> want;
};

TEST(Token, SplitsLinesWithEscapesAndQuotes) {
  const TokenCase cases[] = {
      {"forward-character", {"forward-character"}},
      // Trailing blanks leave one last, empty token.
      {"  3\tforward-character  ", {"3", "forward-character", ""}},
      {"insert-string \"a b\"", {"insert-string", "\"a b"}},
      {"insert-string a b", {"insert-string", "a", "b"}},
      // "~" before a quote gives a plain quote that opens no quoted part; at
      // the start of a token it is stored in string form to survive getval.
      {"insert-string ~\"x y", {"insert-string", "\"\"x", "y"}},
      {"a~\"b c", {"a\"b", "c"}},
      // A final "~" is dropped.
      {"insert-string x~", {"insert-string", "x"}},
      {"a~ b", {"a b"}},
      {"~~", {"~"}},
      {"~n~t~b~f~r~q", {"\n\t\b\f\rq"}},
      // A quote inside a token opens a quoted part; the quote is kept.
      {"ab\"c d\" e", {"ab\"c d", "e"}},
      // Inside quotes "~" still escapes, also a quote.
      {"\"say ~\"hi~\"\" next", {"\"say \"hi\"", "next"}},
      // An unclosed quote runs to the end of the line.
      {"\"open to the end", {"\"open to the end"}},
      {"\"\" x", {"\"", "x"}},
  };
  for (const TokenCase& c : cases) EXPECT_EQ(tokens(c.line), c.want) << c.line;
}

TEST(Token, OverlongTokenIsCutAndConsumedWhole) {
  const char* src = "abcdefghij next";
  char tok[5];
  src = qv::token(src, tok, 5);
  EXPECT_STREQ(tok, "abcd");
  EXPECT_STREQ(src, "next");
  src = qv::token(src, tok, 5);
  EXPECT_STREQ(tok, "next");
}

TEST(Token, EndOfTextGivesEmptyTokensAndStays) {
  const char* src = "only";
  char tok[qv::STRING_LEN];
  src = qv::token(src, tok, qv::STRING_LEN);
  EXPECT_STREQ(tok, "only");
  EXPECT_EQ(*src, '\0');
  for (int i = 0; i < 2; ++i) {
    const char* again = qv::token(src, tok, qv::STRING_LEN);
    EXPECT_EQ(again, src);
    EXPECT_STREQ(tok, "");
  }
  // Blanks only: the token is empty.
  const char* blanks = "   \t ";
  qv::token(blanks, tok, qv::STRING_LEN);
  EXPECT_STREQ(tok, "");
}

TEST(Token, KindsByFirstCharacter) {
  const struct {
    const char* tok;
    int kind;
  } cases[] = {
      {"", qv::TOKEN_NULL},         {"@prompt", qv::TOKEN_ARGUMENT},
      {"#buf", qv::TOKEN_BUFFER},   {"%var", qv::TOKEN_USER_VAR},
      {"$fillcol", qv::TOKEN_ENV_VAR}, {"&add", qv::TOKEN_FUNCTION},
      {"!if", qv::TOKEN_DIRECTIVE}, {"*label", qv::TOKEN_LABEL},
      {"0", qv::TOKEN_NUMBER},      {"9x", qv::TOKEN_NUMBER},
      {"\"str", qv::TOKEN_STRING},  {"-3", qv::TOKEN_COMMAND},
      {"forward-character", qv::TOKEN_COMMAND}, {"+4", qv::TOKEN_COMMAND},
  };
  for (const auto& c : cases) EXPECT_EQ(qv::gettyp(c.tok), c.kind) << c.tok;
}

}  // namespace
