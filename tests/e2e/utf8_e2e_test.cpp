// UTF-8 text on the real binary in a UTF-8 locale (LANG=C.UTF-8), rendered by
// libvterm decoding UTF-8: typing, moving and deleting by characters, the
// bytes on disk, how hard text shows, and the byte 0x9B in both modes.
#include <gtest/gtest.h>

#include "e2e/harness.h"

namespace {

struct Utf8Session {
  std::string dir = e2e::make_temp_dir("qvutf8");
  std::string path = dir + "/text.txt";
  e2e::Session s;

  Utf8Session(const std::string& text, bool utf8) : s(options(utf8)) {
    e2e::write_file(path, text);
    s.start({path});
  }
  ~Utf8Session() { e2e::remove_tree(dir); }

  static e2e::Options options(bool utf8) {
    e2e::Options o;
    o.utf8 = utf8;
    return o;
  }

  // Sends one key and waits until the cursor stands at row, col.
  void key(const char* k, int row, int col) {
    s.keys(k);
    EXPECT_TRUE(s.wait_cursor(row, col)) << k << '\n' << s.dump();
  }

  std::string save_and_quit() {
    s.keys("^X^S");
    EXPECT_TRUE(s.wait_for([&] { return s.output().find("(Wrote") != std::string::npos; })) << s.dump();
    s.keys("^X^C");
    EXPECT_EQ(s.wait_exit(), 0) << s.dump();
    return e2e::read_file(path);
  }
};

const std::string TYPED = "Gr\xc3\xbc\xc3\x9f" "e, \xc2\xbd \xe2\x82\xac \xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e \xe2\x9c\x93";

TEST(Utf8Session, TypeMoveDeleteAndSaveKeepExactBytes) {
  Utf8Session f("", true);
  ASSERT_TRUE(f.s.wait_cursor(0, 0)) << f.s.dump();
  f.s.send(TYPED);  // bytes 0x80..0x9F among them: "ß" ends in 0x9F, "€" holds 0x82
  // "Grüße, ½ € " is 11 columns, the three wide characters 6, " ✓" 2.
  ASSERT_TRUE(f.s.wait_cursor(0, 19)) << f.s.dump();
  EXPECT_EQ(f.s.text_row(0), TYPED);
  f.key("^B", 0, 18);  // onto the check mark
  f.key("<LEFT>", 0, 17);  // onto the blank (another key: a repeated one may be dropped as auto-repeat)
  f.key("^B", 0, 15);  // onto the third wide character
  f.s.keys("^D");      // it goes whole
  ASSERT_TRUE(f.s.wait_for([&] { return f.s.text_row(0).find("\xe8\xaa\x9e") == std::string::npos; }))
      << f.s.dump();
  f.key("^H", 0, 13);  // the second goes too, from behind
  f.key("^A", 0, 0);
  f.key("^F", 0, 1);
  f.key("<RIGHT>", 0, 2);  // over "r"
  f.key("M-f", 0, 11);  // next-word: over "üße", and ", ½ € " (no letters), to "日"
  const std::string want = "Gr\xc3\xbc\xc3\x9f" "e, \xc2\xbd \xe2\x82\xac \xe6\x97\xa5 \xe2\x9c\x93";
  EXPECT_EQ(f.s.text_row(0), want);
  EXPECT_EQ(f.save_and_quit(), want + "\n");
}

// Text pasted into a prompt echoes whole characters at their width, as typed
// text does (not byte by byte), and the reply holds them.
TEST(Utf8Session, APasteIntoAPromptEchoesWholeCharacters) {
  Utf8Session f("", true);
  ASSERT_TRUE(f.s.wait_text("Quarvel")) << f.s.dump();
  f.s.keys("^X^W");
  ASSERT_TRUE(f.s.wait_text("Write file:")) << f.s.dump();
  f.s.send("\x1b[200~\xce\xbb\xe6\x97\xa5x\x1b[201~");
  // "Write file: " takes 12 columns; the lambda one, the wide character two, x one.
  ASSERT_TRUE(f.s.wait_cursor(23, 16)) << f.s.dump();
  EXPECT_EQ(f.s.text_row(23), "Write file: \xce\xbb\xe6\x97\xa5x");
  // Rubbing out takes the wide character back whole.
  f.s.keys("<DEL><DEL>");
  ASSERT_TRUE(f.s.wait_cursor(23, 13)) << f.s.dump();
  EXPECT_EQ(f.s.text_row(23), "Write file: \xce\xbb");
  f.s.keys("^G^X^C");
  EXPECT_EQ(f.s.wait_exit(), 0) << f.s.dump();
}

TEST(Utf8Session, HardTextShowsWithTheCursorWhereTheUserExpects) {
  const std::string text =
      "e\xcc\x81 wide \xe6\x97\xa5\xe6\x9c\xac end\n"  // a mark, wide characters
      "\xcc\x81" "at start\n"                          // a mark with nothing before it
      "four \xf0\x9f\x98\x80 bytes\n"
      "bad \xff\xc0\xaf\xed\xa0\x80 bytes\n"           // invalid, overlong, surrogate
      + std::string(78, 'x') + "\xe6\x97\xa5\xe6\x97\xa5\n";  // a wide character at the edge
  Utf8Session f(text, true);
  ASSERT_TRUE(f.s.wait_text("at start")) << f.s.dump();
  // The rows arrive in the order drawn: the last one is there once it is whole.
  ASSERT_TRUE(f.s.wait_for([&] { return f.s.text_row(4) == std::string(78, 'x') + " $"; })) << f.s.dump();
  EXPECT_EQ(f.s.text_row(0), "e\xcc\x81 wide \xe6\x97\xa5\xe6\x9c\xac end");
  EXPECT_EQ(f.s.text_row(1), " \xcc\x81" "at start");
  EXPECT_EQ(f.s.text_row(2), "four \xf0\x9f\x98\x80 bytes");
  EXPECT_EQ(f.s.text_row(3), "bad <ff><c0><af><ed><a0><80> bytes");
  // The line runs past the edge: "$" in the last column takes the place of
  // the wide character's right half, and its left half stays blank.
  EXPECT_EQ(f.s.text_row(4), std::string(78, 'x') + " $");
  f.key("^E", 0, 15);
  f.key("^B", 0, 14);
  f.key("^N", 1, 9);   // a shorter line: its end
  f.key("<DOWN>", 2, 13);  // the emoji counts two columns
  f.key("^N", 3, 12);  // column 14 lies inside "<af>": dot goes onto that byte
  f.key("^A", 3, 0);
  f.key("M-f", 3, 29);  // over "bad" and the invalid bytes, which are no letters
  f.s.keys("^X^C");
  EXPECT_EQ(f.s.wait_exit(), 0) << f.s.dump();
}

// A file holding the byte 0x9B: some terminals would start a control sequence
// with it. It shows as <9b> and never reaches the terminal as it is.
class RawC1 : public ::testing::TestWithParam<bool> {};

TEST_P(RawC1, ShowsAsHexAndIsNeverSent) {
  Utf8Session f("safe \x9b" "2J end\n", GetParam());
  ASSERT_TRUE(f.s.wait_text("end")) << f.s.dump();
  EXPECT_EQ(f.s.row(0), "safe <9b>2J end");
  f.key("^E", 0, 15);
  EXPECT_EQ(f.s.output().find('\x9b'), std::string::npos);
  f.s.keys("^X^C");
  EXPECT_EQ(f.s.wait_exit(), 0) << f.s.dump();
}

INSTANTIATE_TEST_SUITE_P(BothModes, RawC1, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "utf8" : "bytes"; });

}  // namespace
