// The "&" functions of the language: one row per function, with its argument
// count and what it computes.
#include "macro/macro.h"

#include "core/chars.h"

#include <cstdlib>
#include <cstring>
#include <iterator>

#include "core/table_check.h"
#include "files/files.h"
#include "input/input.h"

namespace qv {

namespace {

char result[FUNC_RESULT_LEN];  // text of the last function's value, returned by gtfun

// Number arithmetic wraps in 32 bits like the machine it was written for,
// without the undefined behaviour of signed overflow.
int32_t wrap(uint32_t u) { return static_cast<int32_t>(u); }
uint32_t u(int32_t i) { return static_cast<uint32_t>(i); }

char* put_text(const char* text, std::size_t len) {
  if (len > FUNC_RESULT_LEN - 1) len = FUNC_RESULT_LEN - 1;
  std::memmove(result, text, len);  // text may be this very area (&ind of a function)
  result[len] = '\0';
  return result;
}

char* put_text(const char* text) { return put_text(text, std::strlen(text)); }

// A one-character result; the byte 0 gives the empty string.
char* put_char(char c) { return put_text(&c, c == '\0' ? 0 : 1); }

// Part of s of count characters from the 0-based start, clamped to s.
const char* substring(const char* s, int32_t start, int32_t count) {
  if (utf8mode) {
    // Counted in characters: the bytes from the start-th to the one count further.
    const int n = static_cast<int>(std::strlen(s));
    const int from = char_offset(s, n, start < 0 ? 0 : start);
    const int to = count <= 0 ? from : from + char_offset(s + from, n - from, count);
    return put_text(s + from, static_cast<std::size_t>(to - from));
  }
  const int32_t len = static_cast<int32_t>(std::strlen(s));
  if (start < 0) start = 0;
  if (start > len) start = len;
  if (count < 0) count = 0;
  if (count > len - start) count = len - start;
  return put_text(s + start, static_cast<std::size_t>(count));
}

const char* divide(const func_args& a) {
  if (a.n2 == 0) return errorm;
  if (a.n2 == -1) return itoa(wrap(0u - u(a.n1)));  // the one quotient that overflows
  return itoa(a.n1 / a.n2);
}

const char* modulo(const func_args& a) {
  if (a.n2 == 0) return errorm;
  if (a.n2 == -1) return itoa(0);
  return itoa(a.n1 % a.n2);
}

const char* concatenate(const func_args& a) {
  char both[2 * STRING_LEN];
  const std::size_t l1 = std::strlen(a.s1), l2 = std::strlen(a.s2);
  std::memcpy(both, a.s1, l1);
  std::memcpy(both + l1, a.s2, l2);
  return put_text(both, l1 + l2);
}

const char* right(const func_args& a) {
  const int32_t len = char_count(a.s1, static_cast<int>(std::strlen(a.s1)));
  const int32_t count = a.n2 < 0 ? 0 : (a.n2 > len ? len : a.n2);
  return substring(a.s1, len - count, count);
}

const char* random_number(const func_args& a) {
  const int32_t range = qv::abs(a.n1);
  if (range == 0) return errorm;
  // Unsigned: the random number and the range may be the smallest int.
  return itoa(wrap(u(ernd()) % u(range) + 1u));
}

const char* environment(const func_args& a) {
  const char* value = std::getenv(a.s1);
  return put_text(value != nullptr ? value : "");
}

const char* find_file(const func_args& a) {
  const char* path = flook(a.s1, TRUE);
  return put_text(path != nullptr ? path : "");
}

using A = const func_args&;

}  // namespace

extern constexpr func_entry funcs[] = {
    {"add", 2, [](A a) { return itoa(wrap(u(a.n1) + u(a.n2))); }},
    {"sub", 2, [](A a) { return itoa(wrap(u(a.n1) - u(a.n2))); }},
    {"tim", 2, [](A a) { return itoa(wrap(u(a.n1) * u(a.n2))); }},
    {"div", 2, divide},
    {"mod", 2, modulo},
    {"neg", 1, [](A a) { return itoa(wrap(0u - u(a.n1))); }},
    {"cat", 2, concatenate},
    {"lef", 2, [](A a) { return substring(a.s1, 0, a.n2); }},
    {"rig", 2, right},
    {"mid", 3, [](A a) { return substring(a.s1, a.n2 < 1 ? 0 : a.n2 - 1, a.n3); }},
    {"not", 1, [](A a) { return ltos(stol(a.s1) == FALSE); }},
    {"equ", 2, [](A a) { return ltos(a.n1 == a.n2); }},
    {"les", 2, [](A a) { return ltos(a.n1 < a.n2); }},
    {"gre", 2, [](A a) { return ltos(a.n1 > a.n2); }},
    {"seq", 2, [](A a) { return ltos(std::strcmp(a.s1, a.s2) == 0); }},
    {"sle", 2, [](A a) { return ltos(std::strcmp(a.s1, a.s2) < 0); }},
    {"sgr", 2, [](A a) { return ltos(std::strcmp(a.s1, a.s2) > 0); }},
    {"ind", 1, [](A a) -> const char* { return put_text(getval(a.s1)); }},
    {"and", 2, [](A a) { return ltos(stol(a.s1) && stol(a.s2)); }},
    {"or", 2, [](A a) { return ltos(stol(a.s1) || stol(a.s2)); }},
    {"len", 1, [](A a) { return itoa(char_count(a.s1, static_cast<int>(std::strlen(a.s1)))); }},
    {"upp", 1, [](A a) -> const char* { return mkupper(put_text(a.s1)); }},
    {"low", 1, [](A a) -> const char* { return mklower(put_text(a.s1)); }},
    {"tru", 1, [](A a) { return ltos(a.n1 == 42); }},
    {"asc", 1, [](A a) { return itoa(static_cast<signed char>(a.s1[0])); }},
    {"chr", 1, [](A a) -> const char* { return put_char(static_cast<char>(a.n1 & 0xFF)); }},
    {"gtk", 0, [](A) -> const char* { return put_char(static_cast<char>(tgetc())); }},
    {"rnd", 1, random_number},
    {"abs", 1, [](A a) { return itoa(qv::abs(a.n1)); }},
    {"sin", 2, [](A a) { return itoa(sindex(a.s1, a.s2)); }},
    {"env", 1, environment},
    {"bin", 1, [](A a) -> const char* { return put_text(transbind(a.s1)); }},
    {"exi", 1, [](A a) { return ltos(fexist(a.s1)); }},
    {"fin", 1, find_file},
    {"ban", 2, [](A a) { return itoa(wrap(u(a.n1) & u(a.n2))); }},
    {"bor", 2, [](A a) { return itoa(wrap(u(a.n1) | u(a.n2))); }},
    {"bxo", 2, [](A a) { return itoa(wrap(u(a.n1) ^ u(a.n2))); }},
    {"bno", 1, [](A a) { return itoa(wrap(~u(a.n1))); }},
    {"xla", 3, [](A a) -> const char* { return put_text(xlat(a.s1, a.s2, a.s3)); }},
};

namespace {

using namespace table_check;

// gtfun compares the first three characters of a name made lower case.
constexpr bool is_function_name(const char* s) {
  const int len = length(s);
  if (len < 2 || len > 3) return false;
  for (int i = 0; i < len; ++i)
    if (s[i] < 'a' || s[i] > 'z') return false;
  return true;
}

static_assert(static_cast<int>(std::size(funcs)) == NUM_FUNCS, "NUM_FUNCS counts the rows of funcs");
static_assert(first_failing(funcs, NUM_FUNCS,
                            [](const func_entry& fe) {
                              return is_function_name(fe.name) && fe.args >= 0 && fe.args <= 3;
                            }) == NO_BAD_ROW,
              "every function has a lower-case name of two or three letters and 0 to 3 arguments");
static_assert(first_duplicate_name(funcs, NUM_FUNCS, [](const func_entry& fe) { return fe.name; }) == NO_BAD_ROW,
              "no function name occurs twice");

}  // namespace

const char* gtfun(const char* fname) {
  char fnam[4];
  qv::strncpy(fnam, fname, 3);
  mklower(fnam);
  int fnum = 0;
  while (fnum < NUM_FUNCS && std::strcmp(fnam, funcs[fnum].name) != 0) ++fnum;
  if (fnum == NUM_FUNCS) return errorm;

  // Arguments nest without limit on a long macro line; the stack does not.
  static int depth = 0;  // gtfun calls running now
  if (depth >= MAX_FUNCTION_DEPTH) return errorm;
  char arg1[STRING_LEN] = "", arg2[STRING_LEN] = "", arg3[STRING_LEN] = "";
  char* args[3] = {arg1, arg2, arg3};
  ++depth;
  int status = TRUE;
  for (int i = 0; i < funcs[fnum].args && status == TRUE; ++i) status = macarg(args[i]);
  --depth;
  if (status != TRUE) return errorm;
  const func_args a = {arg1, arg2, arg3, qv::atoi(arg1), qv::atoi(arg2), qv::atoi(arg3)};
  return funcs[fnum].compute(a);
}

}  // namespace qv
