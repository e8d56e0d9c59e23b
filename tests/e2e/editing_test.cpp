// Editing sessions through keys on the real binary: motion, kill and yank in a
// paragraph, regions, modes on the mode line, CMODE indentation and the
// position report.
#include <gtest/gtest.h>

#include "e2e/harness.h"

namespace {

// A session on a file holding text in a fresh directory.
struct FileSession {
  std::string dir = e2e::make_temp_dir("qvedit");
  std::string path = dir + "/notes.txt";
  e2e::Session s{e2e::Options{}};

  explicit FileSession(const std::string& text) {
    e2e::write_file(path, text);
    s.start({path});
  }
  ~FileSession() { e2e::remove_tree(dir); }

  // Sends the keys one command at a time, letting the editor catch up after
  // each: repeated command keys that arrive together are folded into one.
  void press(std::initializer_list<const char*> keys) {
    for (const char* k : keys) {
      s.keys(k);
      s.settle(40);
    }
  }

  // Sends one key and waits until the cursor stands at row, col.
  void key(const char* k, int row, int col) {
    s.keys(k);
    EXPECT_TRUE(s.wait_for([&] { return s.cursor() == std::make_pair(row, col); }))
        << k << '\n' << s.dump();
  }

  // Saves, leaves and returns the file's text.
  std::string save_and_quit() {
    s.keys("^X^S");
    // Looked for in the output: the screen may be cleared again right after.
    EXPECT_TRUE(s.wait_for([&] { return s.output().find("(Wrote") != std::string::npos; }))
        << s.dump();
    s.keys("^X^C");
    EXPECT_EQ(s.wait_exit(), 0) << s.dump();
    return e2e::read_file(path);
  }
};

TEST(EditingSession, MoveKillAndYankInAParagraph) {
  FileSession f("first line\nab\nthird line\n");
  ASSERT_TRUE(f.s.wait_text("first line")) << f.s.dump();
  // The same command key twice in a row could be folded into one while the
  // editor is busy, so each waits for the screen to show the one before.
  f.key("M->", 3, 0);            // end of the buffer
  f.key("^P", 2, 0);
  f.key("^P", 1, 0);             // onto "ab"
  f.s.keys("^K");                // kill its text ...
  ASSERT_TRUE(f.s.wait_row(1, "")) << f.s.dump();
  f.s.keys("^K");                // ... and its line end, appended
  ASSERT_TRUE(f.s.wait_row(1, "third line")) << f.s.dump();
  f.key("M-<LT>", 0, 0);         // top
  f.s.keys("^Y");                // yank "ab" and its line end back
  ASSERT_TRUE(f.s.wait_row(0, "ab")) << f.s.dump();
  f.key("M-5^F", 1, 5);          // "first|line", column 5
  f.key("^P", 0, 2);             // the short line: its end
  f.key("^N", 1, 5);             // the goal column 5 held through it
  f.s.keys("X");
  EXPECT_EQ(f.save_and_quit(), "ab\nfirstX line\nthird line\n");
}

TEST(EditingSession, KillARegionAndCopyAnother) {
  FileSession f("alpha beta\ngamma delta\n");
  ASSERT_TRUE(f.s.wait_text("alpha beta")) << f.s.dump();
  f.press({"M-6", "^F"});       // before "beta"
  f.press({"M- "});             // set-mark (M- followed by a blank)
  ASSERT_TRUE(f.s.wait_text("(Mark set)")) << f.s.dump();
  f.press({"^N"});              // below: before "delta"
  f.press({"^W"});              // kill "beta\ngamma "
  ASSERT_TRUE(f.s.wait_row(0, "alpha delta")) << f.s.dump();
  f.press({"^E", "^Y"});        // yank it at the end
  f.press({"^X^X", "Z"});       // exchange: dot goes back to the mark
  EXPECT_EQ(f.save_and_quit(), "alpha Zdeltabeta\ngamma \n");
}

TEST(EditingSession, ModesShowOnTheModeLine) {
  FileSession f("text\n");
  ASSERT_TRUE(f.s.wait_text("text")) << f.s.dump();
  f.s.keys("^XMwrap<RET>");
  ASSERT_TRUE(f.s.wait_for([&] { return f.s.row(22).find("(Wrap)") != std::string::npos; }))
      << f.s.dump();
  f.s.keys("^XMmagic<RET>");
  ASSERT_TRUE(f.s.wait_for([&] { return f.s.row(22).find("(Wrap Magic)") != std::string::npos; }))
      << f.s.dump();
  f.s.keys("^X^Mwrap<RET>");
  ASSERT_TRUE(f.s.wait_for([&] { return f.s.row(22).find("(Magic)") != std::string::npos; }))
      << f.s.dump();
  f.s.keys("^XMnonsense<RET>");
  ASSERT_TRUE(f.s.wait_row(23, "No such mode!")) << f.s.dump();
  f.s.keys("^X^C");
  EXPECT_EQ(f.s.wait_exit(), 0) << f.s.dump();
}

TEST(EditingSession, CmodeIndentsBracesAndPound) {
  FileSession f("");
  ASSERT_TRUE(f.s.wait_text("Quarvel")) << f.s.dump();
  f.press({"^XMcmode<RET>"});
  f.press({"int f() {", "<RET>", "if (x) {", "<RET>", "y();", "<RET>", "}", "<RET>"});
  f.press({"  #define Z", "<RET>", "}"});
  EXPECT_EQ(f.save_and_quit(), "int f() {\n\tif (x) {\n\t\ty();\n\t}\n#define Z\n}\n");
}

TEST(EditingSession, GotoLineAndBufferPosition) {
  FileSession f("ab\ncd\nef\n");
  ASSERT_TRUE(f.s.wait_text("ab")) << f.s.dump();
  f.s.keys("M-G2<RET>");
  f.s.keys("^F^X=");
  ASSERT_TRUE(f.s.wait_row(23, "Line 2/4 Col 1/2 Char 4/9 (44%) char = 0x64")) << f.s.dump();
  f.s.keys("^X^C");
  EXPECT_EQ(f.s.wait_exit(), 0) << f.s.dump();
}

TEST(EditingSession, TabsAndTrimmingThroughKeys) {
  FileSession f("a\tb   \n        c\n");
  ASSERT_TRUE(f.s.wait_text("c")) << f.s.dump();
  f.press({"^X^A"});            // detab the first line; dot goes to the next
  f.press({"^P", "^X^T"});      // trim the first line
  f.press({"^X^E"});            // entab the second line
  EXPECT_EQ(f.save_and_quit(), "a       b\n\tc\n");
}

}  // namespace
