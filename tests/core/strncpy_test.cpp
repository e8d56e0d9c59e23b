/*
 * Checks that qv::strncpy keeps at most n characters, terminates even for a null source or an n of
 * zero or less, and does not zero-pad as the standard function does.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/core.h"

namespace qv {

TEST(StrncpyTest, CopiesBoundedAndAlwaysTerminates) {
  // n leaves out the terminator: 3 gives "hel" and a fourth byte.
  struct Case { const char* src; int n; const char* want; };
  const Case cases[] = {
      {"hello", 10, "hello"}, {"hello", 3, "hel"}, {"hello", 0, ""},
      {"hello", -4, ""},      {"", 5, ""},         {nullptr, 5, ""},
  };
  for (const Case& c : cases) {
    char dst[16];
    std::memset(dst, 'X', sizeof dst);
    qv::strncpy(dst, c.src, c.n);
    EXPECT_STREQ(dst, c.want) << "n=" << c.n;
    // Nothing is padded after the terminator.
    size_t len = std::strlen(c.want);
    if (len + 1 < sizeof dst) {
      EXPECT_EQ(dst[len + 1], 'X');
    }
  }
}

}  // namespace qv
