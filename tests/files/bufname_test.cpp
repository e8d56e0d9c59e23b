// Buffer names from file names, and making them unique within 15 characters.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "files/files.h"
#include "support/editor.h"
#include "support/memterm.h"

namespace qv {
namespace {

TEST(BufName, MakenameTakesTheLastComponentUpToASemicolon) {
  struct Case { const char* file; const char* name; };
  const Case cases[] = {
      {"/usr/src/main.c", "main.c"}, {"notes;3", "notes"}, {"plain", "plain"},
      {"dir/", ""}, {"a/b;c/d", "d"}, {"/x/averyveryverylongfilename.txt", "averyveryverylo"},
      {"", ""},
  };
  for (const Case& c : cases) {
    char b[BUF_NAME_LEN];
    // Filling the array first means the comparison passes only if makename writes its own
    // terminator, also for the empty results.
    std::memset(b, 'X', sizeof b);
    makename(b, c.file);
    EXPECT_STREQ(b, c.name) << c.file;
  }
}

TEST(BufName, UnqnameCountsUpTheLastDigitThenAppends) {
  qvtest::start_editor();
  const char* taken[] = {"main.c", "main.c0", "main.c1", "main.c2", "main.c3", "main.c4",
                         "main.c5", "main.c6", "main.c7", "main.c8", "main.c9", "main.c90"};
  for (const char* t : taken) ASSERT_NE(bfind(t, TRUE, 0), nullptr);
  // "main.c" is taken, so a digit is appended and counted up from 0 to 9. As those are taken too,
  // another digit follows: "main.c90" exists and "main.c91" is free.
  char name[BUF_NAME_LEN] = "main.c";
  unqname(name);
  EXPECT_STREQ(name, "main.c91");
  char fresh[BUF_NAME_LEN] = "other";
  unqname(fresh);
  EXPECT_STREQ(fresh, "other");
  // The empty name must itself be taken, or unqname would have no reason to change it.
  ASSERT_NE(bfind("", TRUE, 0), nullptr);
  char empty[BUF_NAME_LEN] = "";
  unqname(empty);
  EXPECT_STREQ(empty, "0");
}

TEST(BufName, UnqnameKeepsAFullNameWithin15Characters) {
  qvtest::start_editor();
  std::string full = "abcdefghijklmno";  // 15 characters
  ASSERT_NE(bfind(full.c_str(), TRUE, 0), nullptr);
  // Take many successors so the counter has to widen.
  for (int i = 0; i < 30; ++i) {
    // Each round restarts from the same full name, so unqname has to step past every name the
    // earlier rounds created.
    char name[BUF_NAME_LEN];
    qv::strncpy(name, full.c_str(), 15);
    unqname(name);
    ASSERT_LE(std::strlen(name), 15u);
    ASSERT_EQ(bfind(name, FALSE, 0), nullptr) << name;
    // Creating the buffer makes this name taken for the next round.
    ASSERT_NE(bfind(name, TRUE, 0), nullptr);
  }
  EXPECT_NE(bfind("abcdefghijklmn0", FALSE, 0), nullptr);
  // With no room to append, digits replace letters from the end: one digit displaces "o", two
  // displace "no".
  EXPECT_NE(bfind("abcdefghijklm10", FALSE, 0), nullptr);
  EXPECT_TRUE(qvtest::lists_intact());
}

}  // namespace
}  // namespace qv
