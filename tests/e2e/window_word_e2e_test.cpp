// Windows and word wrap on the real binary: two windows onto one buffer stay
// in step while typing, and a paragraph typed in WRAP mode is filled again.
#include <gtest/gtest.h>

#include <memory>

#include "e2e/harness.h"

namespace {

class EditorSession : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = e2e::make_temp_dir("qvwin");
    e2e::Options o = e2e::home_in(dir_);
    e2e::write_file(dir_ + "/notes.txt", "alpha\nbeta\n");
    s_ = std::make_unique<e2e::Session>(o);
    s_->start({"notes.txt"});
    ASSERT_TRUE(s_->wait_text("Quarvel")) << s_->dump();
  }
  void TearDown() override {
    s_.reset();
    e2e::remove_tree(dir_);
  }
  std::string dir_;
  std::unique_ptr<e2e::Session> s_;
};

TEST_F(EditorSession, TwoWindowsOnOneBufferStayInStep) {
  e2e::Session& s = *s_;
  s.keys("^X2");
  // 22 text rows split into 10 on top, the mode line, 11 below, the mode line.
  ASSERT_TRUE(s.wait_for([&] { return s.row(22).find("Quarvel") != std::string::npos &&
                                      s.row(10).find("Quarvel") != std::string::npos; }))
      << s.dump();
  s.type("X");
  ASSERT_TRUE(s.wait_for([&] { return s.row(0) == "Xalpha" && s.row(11) == "Xalpha"; }))
      << s.dump();
  ASSERT_TRUE(s.wait_for([&] { return s.cell_char(10, 1) == '*' && s.cell_char(22, 1) == '*'; }))
      << s.dump();

  // Typing in the lower window shows in the upper one as well.
  s.keys("^XO^N");
  s.type("Y");
  ASSERT_TRUE(s.wait_for([&] { return s.row(1) == "Ybeta" && s.row(12) == "Ybeta"; }))
      << s.dump();
  s.keys("<RET>");
  s.type("new");
  ASSERT_TRUE(s.wait_for([&] {
    return s.row(1) == "Y" && s.row(2) == "newbeta" && s.row(12) == "Y" && s.row(13) == "newbeta";
  })) << s.dump();
  EXPECT_EQ(s.cursor(), std::make_pair(13, 3));

  // Back to one window: the mode lines of the two become one at the bottom.
  s.keys("^X1");
  ASSERT_TRUE(s.wait_for([&] { return s.row(10).find("Quarvel") == std::string::npos; }))
      << s.dump();
  EXPECT_EQ(s.cell_char(22, 1), '*');
}

TEST_F(EditorSession, ParagraphTypedInWrapModeThenFilled) {
  e2e::Session& s = *s_;
  s.keys("^U20^XF");
  ASSERT_TRUE(s.wait_text("(Fill column is 20)")) << s.dump();
  s.keys("^XM");
  ASSERT_TRUE(s.wait_text("Mode to add: ")) << s.dump();
  s.keys("wrap<RET>");
  ASSERT_TRUE(s.wait_for([&] { return s.row(22).find("(Wrap)") != std::string::npos; }))
      << s.dump();

  s.keys("M-><RET>");  // an empty line below the file's text, then a new paragraph
  s.type("aaaa bbbb cccc dddd eeee ffff gggg hhhh");
  ASSERT_TRUE(s.wait_for([&] {
    return s.row(3) == "aaaa bbbb cccc dddd" && s.row(4) == "eeee ffff gggg hhhh";
  })) << s.dump();

  s.keys("^U30^XF");
  ASSERT_TRUE(s.wait_text("(Fill column is 30)")) << s.dump();
  s.keys("M-q");
  ASSERT_TRUE(s.wait_for([&] {
    return s.row(3) == "aaaa bbbb cccc dddd eeee ffff" && s.row(4) == "gggg hhhh" &&
           s.row(0) == "alpha" && s.row(1) == "beta" && s.row(2).empty();
  })) << s.dump();
}

TEST_F(EditorSession, ScreenSizeLeavesAWindowWithItsModeLineAlone) {
  e2e::Session& s = *s_;
  s.keys("^X2");
  ASSERT_TRUE(s.wait_for([&] { return s.row(10).find("Quarvel") != std::string::npos; }))
      << s.dump();
  // 13 rows: the lower window starts on row 11 = 13 - 2 and keeps only its mode line.
  s.keys("^U13M-^S");
  ASSERT_TRUE(s.wait_for([&] {
    return s.row(10).find("Quarvel") != std::string::npos &&
           s.row(11).find("Quarvel") != std::string::npos && s.row(13).empty();
  })) << s.dump();
  EXPECT_EQ(s.row(0), "alpha");

  // Into the rowless window and typing there does no harm; the upper one follows.
  s.keys("^XO");
  s.type("Z");
  ASSERT_TRUE(s.wait_for([&] { return s.row(0) == "Zalpha" && s.cell_char(11, 1) == '*'; }))
      << s.dump();
  s.keys("^X2");
  ASSERT_TRUE(s.wait_text("Cannot split a 0 line window")) << s.dump();

  // The full size gives the rows back to the bottom window.
  s.keys("^U24M-^S");
  ASSERT_TRUE(s.wait_for([&] {
    return s.row(22).find("Quarvel") != std::string::npos && s.row(11) == "Zalpha";
  })) << s.dump();
}

TEST(WindowE2E, GrowThenDeleteRedrawsTheRows) {
  std::string dir = e2e::make_temp_dir("qvwin");
  std::string text;
  for (int i = 1; i <= 40; ++i) text += "line " + std::to_string(i) + "\n";
  e2e::write_file(dir + "/many.txt", text);
  e2e::Options o = e2e::home_in(dir);
  {
    e2e::Session s(o);
    s.start({"many.txt"});
    ASSERT_TRUE(s.wait_text("line 1")) << s.dump();
    s.keys("^X2");
    ASSERT_TRUE(s.wait_for([&] { return s.row(11) == "line 1" && s.row(21) == "line 11"; }))
        << s.dump();
    // Three rows more for the upper window. The lower one would lose its first
    // three lines, but its dot is on line 1, so the redisplay shows it again.
    s.keys("^U3^XZ");
    ASSERT_TRUE(s.wait_for([&] {
      return s.row(12) == "line 13" && s.row(13).find("Quarvel") != std::string::npos &&
             s.row(14) == "line 1" && s.row(21) == "line 8";
    })) << s.dump();
    // Deleting the lower window gives its rows to the upper one, whose text
    // stays where it was and which becomes current.
    s.keys("^XO");
    ASSERT_TRUE(s.wait_for([&] { return s.cursor() == std::make_pair(14, 0); })) << s.dump();
    s.keys("^X0");
    ASSERT_TRUE(s.wait_for([&] {
      return s.row(0) == "line 1" && s.row(21) == "line 22" &&
             s.row(22).find("Quarvel") != std::string::npos && s.row(13) == "line 14";
    })) << s.dump();
    EXPECT_EQ(s.cursor(), std::make_pair(0, 0));
  }
  e2e::remove_tree(dir);
}

}  // namespace
