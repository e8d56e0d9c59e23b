// The "&" functions of the language.
#include "macro/macro.h"

#include <cstdlib>
#include <cstring>

#include "files/files.h"
#include "input/input.h"

namespace qv {

const func_entry funcs[NUM_FUNCS] = {
    {"add", 2}, {"sub", 2}, {"tim", 2}, {"div", 2}, {"mod", 2}, {"neg", 1},
    {"cat", 2}, {"lef", 2}, {"rig", 2}, {"mid", 3}, {"not", 1}, {"equ", 2},
    {"les", 2}, {"gre", 2}, {"seq", 2}, {"sle", 2}, {"sgr", 2}, {"ind", 1},
    {"and", 2}, {"or", 2},  {"len", 1}, {"upp", 1}, {"low", 1}, {"tru", 1},
    {"asc", 1}, {"chr", 1}, {"gtk", 0}, {"rnd", 1}, {"abs", 1}, {"sin", 2},
    {"env", 1}, {"bin", 1}, {"exi", 1}, {"fin", 1}, {"ban", 2}, {"bor", 2},
    {"bxo", 2}, {"bno", 1}, {"xla", 3},
};

namespace {

enum {
  UFADD, UFSUB, UFTIMES, UFDIV, UFMOD, UFNEG, UFCAT, UFLEFT, UFRIGHT, UFMID,
  UFNOT, UFEQUAL, UFLESS, UFGREATER, UFSEQUAL, UFSLESS, UFSGREAT, UFIND,
  UFAND, UFOR, UFLENGTH, UFUPPER, UFLOWER, UFTRUTH, UFASCII, UFCHR, UFGTKEY,
  UFRND, UFABS, UFSINDEX, UFENV, UFBIND, UFEXIST, UFFIND, UFBAND, UFBOR,
  UFBXOR, UFBNOT, UFXLATE,
};
static_assert(UFXLATE + 1 == NUM_FUNCS);

char result[FUNC_RESULT_LEN];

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

// Part of s of count characters from the 0-based start, clamped to s.
const char* substring(const char* s, int32_t start, int32_t count) {
  const int32_t len = static_cast<int32_t>(std::strlen(s));
  if (start < 0) start = 0;
  if (start > len) start = len;
  if (count < 0) count = 0;
  if (count > len - start) count = len - start;
  return put_text(s + start, static_cast<std::size_t>(count));
}

const char* compute(int fnum, const char* arg1, const char* arg2, const char* arg3) {
  const int32_t n1 = qv::atoi(arg1), n2 = qv::atoi(arg2);
  switch (fnum) {
    case UFADD: return itoa(wrap(u(n1) + u(n2)));
    case UFSUB: return itoa(wrap(u(n1) - u(n2)));
    case UFTIMES: return itoa(wrap(u(n1) * u(n2)));
    case UFDIV:
      if (n2 == 0) return errorm;
      if (n2 == -1) return itoa(wrap(0u - u(n1)));  // the one quotient that overflows
      return itoa(n1 / n2);
    case UFMOD:
      if (n2 == 0) return errorm;
      if (n2 == -1) return itoa(0);
      return itoa(n1 % n2);
    case UFNEG: return itoa(wrap(0u - u(n1)));
    case UFCAT: {
      char both[2 * STRING_LEN];
      const std::size_t l1 = std::strlen(arg1), l2 = std::strlen(arg2);
      std::memcpy(both, arg1, l1);
      std::memcpy(both + l1, arg2, l2);
      return put_text(both, l1 + l2);
    }
    case UFLEFT: return substring(arg1, 0, n2);
    case UFRIGHT: {
      const int32_t len = static_cast<int32_t>(std::strlen(arg1));
      const int32_t count = n2 < 0 ? 0 : (n2 > len ? len : n2);
      return substring(arg1, len - count, count);
    }
    case UFMID: return substring(arg1, n2 < 1 ? 0 : n2 - 1, qv::atoi(arg3));
    case UFNOT: return ltos(stol(arg1) == FALSE);
    case UFEQUAL: return ltos(n1 == n2);
    case UFLESS: return ltos(n1 < n2);
    case UFGREATER: return ltos(n1 > n2);
    case UFSEQUAL: return ltos(std::strcmp(arg1, arg2) == 0);
    case UFSLESS: return ltos(std::strcmp(arg1, arg2) < 0);
    case UFSGREAT: return ltos(std::strcmp(arg1, arg2) > 0);
    case UFIND: return put_text(getval(arg1));
    case UFAND: return ltos(stol(arg1) && stol(arg2));
    case UFOR: return ltos(stol(arg1) || stol(arg2));
    case UFLENGTH: return itoa(static_cast<int32_t>(std::strlen(arg1)));
    case UFUPPER: return mkupper(put_text(arg1));
    case UFLOWER: return mklower(put_text(arg1));
    case UFTRUTH: return ltos(n1 == 42);
    case UFASCII: return itoa(static_cast<signed char>(arg1[0]));
    case UFCHR: {
      const char c = static_cast<char>(n1 & 0xFF);
      return put_text(&c, c == '\0' ? 0 : 1);
    }
    case UFGTKEY: {
      const char c = static_cast<char>(tgetc());
      return put_text(&c, c == '\0' ? 0 : 1);
    }
    case UFRND: {
      const int32_t range = qv::abs(n1);
      if (range == 0) return errorm;
      // Unsigned: the random number and the range may be the smallest int.
      return itoa(wrap(u(ernd()) % u(range) + 1u));
    }
    case UFABS: return itoa(qv::abs(n1));
    case UFSINDEX: return itoa(sindex(arg1, arg2));
    case UFENV: {
      const char* value = std::getenv(arg1);
      return put_text(value != nullptr ? value : "");
    }
    case UFBIND: return put_text(transbind(arg1));
    case UFEXIST: return ltos(fexist(arg1));
    case UFFIND: {
      const char* path = flook(arg1, TRUE);
      return put_text(path != nullptr ? path : "");
    }
    case UFBAND: return itoa(wrap(u(n1) & u(n2)));
    case UFBOR: return itoa(wrap(u(n1) | u(n2)));
    case UFBXOR: return itoa(wrap(u(n1) ^ u(n2)));
    case UFBNOT: return itoa(wrap(~u(n1)));
    case UFXLATE: return put_text(xlat(arg1, arg2, arg3));
    default: return errorm;
  }
}

}  // namespace

const char* gtfun(const char* fname) {
  char fnam[4];
  qv::strncpy(fnam, fname, 3);
  mklower(fnam);
  int fnum = 0;
  while (fnum < NUM_FUNCS && std::strcmp(fnam, funcs[fnum].name) != 0) ++fnum;
  if (fnum == NUM_FUNCS) return errorm;

  // Arguments nest without limit on a long macro line; the stack does not.
  static int depth = 0;
  if (depth >= MAX_FUNCTION_DEPTH) return errorm;
  char arg1[STRING_LEN] = "", arg2[STRING_LEN] = "", arg3[STRING_LEN] = "";
  char* args[3] = {arg1, arg2, arg3};
  ++depth;
  int status = TRUE;
  for (int i = 0; i < funcs[fnum].args && status == TRUE; ++i) status = macarg(args[i]);
  --depth;
  if (status != TRUE) return errorm;
  return compute(fnum, arg1, arg2, arg3);
}

}  // namespace qv
