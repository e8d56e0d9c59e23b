// Conversions between strings, numbers and truth values.
#include <gtest/gtest.h>

#include <cstdint>

#include "macro/macro.h"

namespace {

using qv::FALSE;
using qv::TRUE;

// Blanks may lead, then a minus, then a plus, in that order: "-+3" gives -3 but "+-3" gives 0. One
// character that is not a digit, even a trailing space, makes the whole result 0. Large values
// wrap at 32 bits, so 4294967297, which is 2^32 + 1, gives 1.
TEST(Convert, Atoi) {
  const struct {
    const char* text;
    int32_t want;
  } cases[] = {
      {"12", 12},       {" \t-7", -7},   {"-+3", -3},      {"+5", 5},
      {"12abc", 0},     {"12 ", 0},      {"", 0},          {"-", 0},
      {"007", 7},       {"+-3", 0},      {"abc", 0},       {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},        {"2147483648", INT32_MIN},  // wraps
      {"4294967297", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(qv::atoi(c.text), c.want) << '"' << c.text << '"';
}

TEST(Convert, Itoa) {
  EXPECT_STREQ(qv::itoa(0), "0");
  EXPECT_STREQ(qv::itoa(-45), "-45");
  EXPECT_STREQ(qv::itoa(2147483647), "2147483647");
  // This value has no positive counterpart in 32 bits, so negating it and printing the digits is
  // not enough.
  EXPECT_STREQ(qv::itoa(INT32_MIN), "-2147483648");
}

TEST(Convert, StolAndLtos) {
  const struct {
    const char* text;
    int want;
  } cases[] = {
      {"FALSE", FALSE}, {"F", FALSE}, {"Foo", FALSE}, {"0", FALSE},
      {"TRUE", TRUE},   {"T", TRUE},  {"7", TRUE},    {"-1", TRUE},
      {"abc", FALSE},   {"true", FALSE}, {"", FALSE}, {"Tx", TRUE},
  };
  // A capital T or F as first letter decides, whatever follows it. Other text is true when its
  // number is not 0, so "true" in small letters is false.
  for (const auto& c : cases) EXPECT_EQ(qv::stol(c.text), c.want) << c.text;
  EXPECT_STREQ(qv::ltos(TRUE), "TRUE");
  EXPECT_STREQ(qv::ltos(FALSE), "FALSE");
  EXPECT_STREQ(qv::ltos(5), "TRUE");
}

TEST(Convert, CaseChangeInPlaceOnlyAsciiLetters) {
  char s[] = "aZ9 \xe9q";
  // The pointer passed in comes back, so the call can be used inside an expression, as mklower is
  // below.
  EXPECT_EQ(qv::mkupper(s), s);
  EXPECT_STREQ(s, "AZ9 \xe9Q");
  EXPECT_STREQ(qv::mklower(s), "az9 \xe9q");
}

TEST(Convert, ErndFollowsSeedAndRepeats) {
  qv::seed = 0;
  EXPECT_EQ(qv::ernd(), 10007);
  EXPECT_EQ(qv::seed, 10007);
  EXPECT_EQ(qv::ernd(), 10007 * 1721 + 10007);
  // A wrapping product comes out as its absolute value.
  qv::seed = 2000000;
  // 2000000 * 1721 + 10007 = 3442010007 does not fit in 32 signed bits and wraps to -852957289, so
  // 852957289 is expected. Unsigned arithmetic keeps the test's own overflow defined.
  const int32_t wrapped = static_cast<int32_t>(2000000u * 1721u + 10007u);
  EXPECT_EQ(qv::ernd(), wrapped < 0 ? -wrapped : wrapped);
  EXPECT_GE(qv::seed, 0);
}

TEST(Convert, Xlat) {
  // Each l is found first in the lookup string and becomes 0, and o is second and becomes 1. The
  // letters h and e are not in it and stay.
  EXPECT_STREQ(qv::xlat("hello", "lo", "01"), "he001");
  EXPECT_STREQ(qv::xlat("hello", "", ""), "hello");
  // A translation shorter than the position found keeps the character.
  EXPECT_STREQ(qv::xlat("hello", "lo", "0"), "he00o");
  // The first occurrence in the lookup string counts.
  EXPECT_STREQ(qv::xlat("aa", "aa", "xy"), "xx");
}

}  // namespace
