// Keys as a terminal sends them, decoded by the real editor: cursor keys in
// both VT100 forms, VT220 function keys, the prefix sequences, and keyboard
// macros recorded and played back through the same decoding.
#include "e2e/harness.h"

#include <gtest/gtest.h>

#include <string>

namespace {

e2e::Options options() { return e2e::no_home(); }

bool ready(e2e::Session& s) { return s.wait_text("Quarvel 4.0.15: "); }

// Sends the keys one at a time, each once the editor has answered the one
// before. Keys are separated by spaces.
void one_by_one(e2e::Session& s, const std::string& keys) {
  size_t i = 0;
  while (i < keys.size()) {
    size_t end = keys.find(' ', i);
    if (end == std::string::npos) end = keys.size();
    size_t m = s.mark();
    s.keys(keys.substr(i, end - i));
    // Some keys answer nothing (up on the first line): the wait is short.
    s.wait_for([&] { return s.output().size() > m; }, 300);
    s.settle(30);
    i = end + 1;
  }
}

TEST(KeysE2E, CursorKeysInBothForms) {
  struct Case {
    const char* keys;  // typed after "abc<RET>def", dot at the end of "def"
    const char* row0;
    const char* row1;
  } cases[] = {
      {"<UP> <LEFT> X", "abXc", "def"},                 // ESC [ A, ESC [ D
      {"\x1bOA \x1bOD X", "abXc", "def"},               // ESC O A, ESC O D
      {"<UP> <UP> <RIGHT> X", "abc", "Xdef"},           // up stops at the top; right wraps
      {"<LEFT> <LEFT> <UP> <DOWN> X", "abc", "dXef"},   // ESC [ B keeps the column
  };
  for (const auto& c : cases) {
    e2e::Session s(options());
    s.start();
    ASSERT_TRUE(ready(s)) << s.dump();
    s.keys("abc<RET>def");
    ASSERT_TRUE(s.wait_row(1, "def")) << s.dump();
    one_by_one(s, c.keys);
    EXPECT_TRUE(s.wait_for([&] { return s.row(0) == c.row0 && s.row(1) == c.row1; }))
        << c.keys << "\n" << s.dump();
  }
}

TEST(KeysE2E, Vt220PageKeysAndPrefixSequences) {
  std::string dir = e2e::make_temp_dir();
  std::string text;
  for (int i = 1; i <= 100; ++i) text += "row " + std::to_string(i) + "\n";
  e2e::write_file(dir + "/rows.txt", text);
  e2e::Options o = options();
  o.cwd = dir;
  e2e::Session s(o);
  s.start({"rows.txt"});
  ASSERT_TRUE(s.wait_row(0, "row 1")) << s.dump();
  s.keys("<PGDN>");  // ESC [ 6 ~ is FN6, next-page
  ASSERT_TRUE(s.wait_for([&] { return s.row(0) != "row 1"; })) << s.dump();
  s.keys("<PGUP>");  // ESC [ 5 ~ is FN5, previous-page
  ASSERT_TRUE(s.wait_row(0, "row 1")) << s.dump();
  // ESC [ 2 9 ~ acts as the ^X prefix: with ^C it leaves (unchanged buffer).
  s.keys("\x1b[29~^C");
  EXPECT_EQ(s.wait_exit(), 0) << s.dump();
  e2e::remove_tree(dir);
}

TEST(KeysE2E, Vt220MetaSequenceActsAsTheMetaPrefix) {
  e2e::Session s(options());
  s.start();
  ASSERT_TRUE(ready(s)) << s.dump();
  s.keys("\x1b[23~x");  // M-X: execute-named-command prompts
  ASSERT_TRUE(s.wait_for([&] { return s.row(23).rfind(":", 0) == 0; })) << s.dump();
  s.keys("^G");
  s.keys("q");
  ASSERT_TRUE(s.wait_row(0, "q")) << s.dump();
}

TEST(KeysE2E, KeyboardMacroPlaysBackThroughTheSameDecoding) {
  e2e::Session s(options());
  s.start();
  ASSERT_TRUE(ready(s)) << s.dump();
  s.keys("^X(ab<LEFT>X<RIGHT>^X)");  // recorded: a b ESC [ D X ESC [ C
  ASSERT_TRUE(s.wait_row(0, "aXb")) << s.dump();
  s.keys("^U2^XE");
  ASSERT_TRUE(s.wait_row(0, "aXbaXbaXb")) << s.dump();
}

}  // namespace
