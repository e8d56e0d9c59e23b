// The "&" functions, evaluated from command line text.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>

#include "eval.h"
#include "macro/macro.h"
#include "support/editor.h"

namespace {

using qvtest::eval;

// Evaluates "&" function texts through eval() and compares the resulting strings with the expected
// ones, mostly as rows of FuncCase that check() walks. Every result is text, so numbers, truth
// values and "ERROR" are compared alike. Some tests also look at what is left of the command line,
// which shows how many tokens a function took. Random results depend on qv::seed, which is shared
// state, so the tests that need repeatable numbers set it just before drawing. One test walks
// qv::funcs itself and checks the parsed route against a direct call of compute.
struct FuncCase {
  const char* text;
  const char* want;
};

// A mismatch does not stop the loop, and the printed text tells which row failed.
void check(const FuncCase* cases, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(eval(cases[i].text), cases[i].want) << cases[i].text;
}

TEST(Functions, Arithmetic) {
  // A missing or non-numeric argument counts as 0, so "&add 2" is 2 and "&add 2x 3" is 3. Results
  // wrap at 32 bits: 65536 * 65536 is 2^32, which leaves 0. In "&add &tim 2 3 1" the inner
  // function takes 2 and 3, and its 6 is added to the 1.
  const FuncCase cases[] = {
      {"&add 2 3", "5"},           {"&add 2", "2"},          {"&add 2x 3", "3"},
      {"&ADD 2 3", "5"},           {"&addition 2 3", "5"},   {"&add &tim 2 3 1", "7"},
      {"&sub 2 5", "-3"},          {"&tim -4 5", "-20"},     {"&tim 65536 65536", "0"},
      {"&add 2147483647 1", "-2147483648"},
      {"&div 7 2", "3"},           {"&div -7 2", "-3"},      {"&mod 7 3", "1"},
      {"&mod -7 3", "-1"},         {"&mod 7 -3", "1"},       {"&neg 4", "-4"},
      {"&neg -2147483648", "-2147483648"},
      {"&abs -9", "9"},            {"&abs 9", "9"},
      {"&ban 12 10", "8"},         {"&bor 12 10", "14"},     {"&bxo 12 10", "6"},
      {"&bno 0", "-1"},
  };
  check(cases, std::size(cases));
}

TEST(Functions, DivisionByZeroAndOverflowAreErrorsOrWrap) {
  // The quotient of -2147483648 and -1 would be 2147483648, one more than 32 bits hold, so it
  // wraps to the dividend and the remainder is 0. A plain C++ division is undefined there.
  const FuncCase cases[] = {
      {"&div 5 0", "ERROR"},     {"&mod 5 0", "ERROR"},     {"&rnd 0", "ERROR"},
      {"&div -2147483648 -1", "-2147483648"},                {"&mod -2147483648 -1", "0"},
  };
  check(cases, std::size(cases));
}

TEST(Functions, Strings) {
  // &mid counts from 1, and a start of 0 reads from the beginning too. &xla maps by position: l to
  // 0 and o to 1 give "he001", while an o without a partner stays. Characters are signed bytes, so
  // \xe9 is 233 - 256 = -23, and &chr keeps the low byte: 321 - 256 = 65. Code 0 ends the string,
  // hence the empty results.
  const FuncCase cases[] = {
      {"&cat ab cd", "abcd"},       {"&cat \"a b\" c", "a bc"},  {"&len \"\"", "0"},
      {"&len hello", "5"},          {"&lef hello 2", "he"},      {"&lef hello 9", "hello"},
      {"&lef hello 0", ""},         {"&lef hello -1", ""},       {"&rig hello 2", "lo"},
      {"&rig hello 9", "hello"},    {"&rig hello -3", ""},       {"&mid hello 2 3", "ell"},
      {"&mid hello 4 9", "lo"},     {"&mid hello 9 2", ""},      {"&mid hello 0 2", "he"},
      {"&mid hello 6 1", ""},       {"&mid hello 2 -1", ""},
      {"&upp aBc1", "ABC1"},        {"&low AbC1", "abc1"},
      {"&xla hello lo 01", "he001"}, {"&xla hello lo 0", "he00o"},
      {"&seq a A", "FALSE"},        {"&seq ab ab", "TRUE"},      {"&sle a b", "TRUE"},
      {"&sle b a", "FALSE"},        {"&sgr b a", "TRUE"},        {"&sgr a a", "FALSE"},
      {"&asc A", "65"},             {"&asc \"\"", "0"},          {"&asc \xe9", "-23"},
      {"&chr 65", "A"},             {"&chr 321", "A"},           {"&chr 0", ""},
      {"&len &chr 256", "0"},
  };
  check(cases, std::size(cases));
}

TEST(Functions, TruthAndComparison) {
  // &equ compares numbers, not text, so 007 equals 7. Text such as "abc" counts as false, a
  // nonzero number as true. &tru is TRUE for 42 and not for 1.
  const FuncCase cases[] = {
      {"&equ 007 7", "TRUE"},   {"&equ 1 2", "FALSE"},    {"&les 1 2", "TRUE"},
      {"&les 2 1", "FALSE"},    {"&gre 2 1", "TRUE"},     {"&not TRUE", "FALSE"},
      {"&not 0", "TRUE"},       {"&not abc", "TRUE"},     {"&and T 1", "TRUE"},
      {"&and T F", "FALSE"},    {"&or F 0", "FALSE"},     {"&or F 3", "TRUE"},
      {"&tru 42", "TRUE"},      {"&tru 1", "FALSE"},
  };
  check(cases, std::size(cases));
}

TEST(Functions, BothArgumentsOfAndOrAreAlwaysTaken) {
  std::string rest;
  // F settles the result already, but if the T were not taken as well, the rest would be "T after"
  // and would be run as further arguments.
  EXPECT_EQ(eval("&and F T after", &rest), "FALSE");
  EXPECT_EQ(rest, "after");
  EXPECT_EQ(eval("&or T F after", &rest), "TRUE");
  EXPECT_EQ(rest, "after");
}

TEST(Functions, UnknownFunctionAndMissingArguments) {
  // Missing arguments read as empty text, or 0 as a number, and are no error; only an unknown name
  // is.
  const FuncCase cases[] = {
      {"&foo 1 2", "ERROR"}, {"&", "ERROR"}, {"&cat", ""}, {"&len", "0"}, {"&mid abc", ""},
  };
  check(cases, std::size(cases));
}

TEST(Functions, RandomNumbersInRangeAndRepeatableBySeed) {
  qv::seed = 1234;
  std::string first;
  for (int i = 0; i < 50; ++i) {
    const int r = std::atoi(eval("&rnd 6").c_str());
    EXPECT_GE(r, 1);
    EXPECT_LE(r, 6);
    // Each draw is a single digit, so comparing the joined strings compares draw by draw.
    first += std::to_string(r);
  }
  qv::seed = 1234;
  std::string again;
  // The sign of the bound makes no difference: -6 gives the same series as 6.
  for (int i = 0; i < 50; ++i) again += eval("&rnd -6");
  EXPECT_EQ(first, again);
}

TEST(Functions, EnvironmentAndIndirection) {
  setenv("QV_FUNC_TEST", "from env", 1);
  unsetenv("QV_FUNC_UNSET");
  EXPECT_EQ(eval("&env QV_FUNC_TEST"), "from env");
  EXPECT_EQ(eval("&env QV_FUNC_UNSET"), "");
  EXPECT_EQ(eval("$QV_FUNC_TEST"), "from env");
  // An unset variable is an error when read with "$", but plain empty text through &env.
  EXPECT_EQ(eval("$QV_FUNC_UNSET"), "ERROR");
  // &ind evaluates its argument's value once more: here a function text.
  EXPECT_EQ(eval("&ind \"&add\" 2 3"), "5");
  EXPECT_EQ(eval("&ind \"$QV_FUNC_TEST\""), "from env");
}

TEST(Functions, EveryRowIsFoundInAnyCaseAndTakesItsArguments) {
  qvtest::start_editor();
  // Nonzero numbers serve as text and as numbers alike, and keep the division rows away from
  // "ERROR".
  const char* const given[3] = {"6", "3", "2"};
  for (int i = 0; i < qv::NUM_FUNCS; ++i) {
    const qv::func_entry& fe = qv::funcs[i];
    if (fe.args == 0) continue;  // &gtk reads a key
    // Only the first three letters count: &ADDition is &add, &OR is &or.
    std::string text = "&" + std::string(fe.name);
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Letters may follow only a full three-letter name: "&ORition" would be looked up by "ORi",
    // not "OR".
    if (text.size() == 4) text += "ition";
    for (int a = 0; a < fe.args; ++a) text += std::string(" ") + given[a];
    text += " rest";
    qv::func_args args = {"", "", "", 0, 0, 0};
    const char** s[3] = {&args.s1, &args.s2, &args.s3};
    int32_t* n[3] = {&args.n1, &args.n2, &args.n3};
    // Each argument is given both as text and as a number, since a row may use either form; places
    // beyond fe.args stay empty and 0.
    for (int a = 0; a < fe.args; ++a) {
      *s[a] = given[a];
      *n[a] = qv::atoi(given[a]);
    }
    qv::seed = 99;
    const std::string want = fe.compute(args);
    // The direct call may have drawn a random number, so the seed is put back before the parsed
    // one.
    qv::seed = 99;
    std::string rest;
    EXPECT_EQ(eval(text.c_str(), &rest), want) << text;
    EXPECT_EQ(rest, "rest") << text;
  }
}

TEST(Functions, LongResultsAreCutToTheValueArea) {
  // Each argument fits by itself, but the 240 joined characters do not. The last place of the area
  // is for the closing NUL, so the first STRING_LEN - 1 are kept.
  const std::string a(120, 'a'), b(120, 'b');
  const std::string line = "&cat " + a + " " + b;
  const std::string value = eval(line.c_str());
  EXPECT_EQ(value.size(), static_cast<std::size_t>(qv::STRING_LEN - 1));
  EXPECT_EQ(value, (a + b).substr(0, qv::STRING_LEN - 1));
}

}  // namespace
