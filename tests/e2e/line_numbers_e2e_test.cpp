// LNUM mode and $showpos on the real editor: the gutter's numbers stay right
// as lines come and go and as the window scrolls, the cursor and long lines
// keep to the text area, and the mode line tells the position.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "e2e/harness.h"

namespace {

struct Fixture {
  e2e::TempDir d;
  e2e::Options options() const {
    e2e::Options o = e2e::home_in(d.path);
    o.term = "xterm-256color";
    return o;
  }
};

std::string numbered_text(int n) {
  std::string t;
  for (int i = 1; i <= n; ++i) t += "l" + std::to_string(i) + "\n";
  return t;
}

// Every text row of the window (rows 0 .. last - 1) shows "<n> l<n>" with n
// right-aligned in width - 1 columns and counting up from the first row's.
// Returns "" when right, else what is wrong.
std::string check_rows(const e2e::Session& s, int last, int width) {
  int expect = -1;
  for (int r = 0; r < last; ++r) {
    const std::string row = s.row(r);
    if (row.empty()) break;  // past the end
    int n = 0;
    if (std::sscanf(row.c_str(), "%d", &n) != 1) return "row " + std::to_string(r) + ": [" + row + "]";
    char want[64];
    std::snprintf(want, sizeof want, "%*d l%d", width - 1, n, n);
    if (row != want) return "row " + std::to_string(r) + ": [" + row + "] not [" + want + "]";
    if (expect >= 0 && n != expect) return "row " + std::to_string(r) + " numbered " + std::to_string(n);
    expect = n + 1;
  }
  return "";
}

TEST(LineNumbersE2E, TheGutterFollowsInsertsDeletesAndScrolling) {
  Fixture f;
  e2e::write_file(f.d.at("t.txt"), numbered_text(150));
  e2e::Session s(f.options());
  s.start({"t.txt"});
  ASSERT_TRUE(s.wait_row(0, "l1"));
  s.press("^XM lnum RET");
  ASSERT_TRUE(s.wait_row(0, "  1 l1")) << s.dump();
  EXPECT_EQ(check_rows(s, 22, 4), "");
  EXPECT_TRUE(s.wait_cursor(0, 4));
  EXPECT_NE(s.row(22).find("Lnum"), std::string::npos) << s.row(22);
  // A new line at the top renumbers everything below it.
  s.press("x RET");
  ASSERT_TRUE(s.wait_row(1, "  2 l1")) << s.dump();
  EXPECT_EQ(s.row(0), "  1 x");
  // The rows below come in after row 1: wait for the last of them.
  EXPECT_TRUE(s.wait_row(21, " 22 l21")) << s.dump();
  // Killing it and its line end brings the old numbers back.
  s.press("^P ^A ^K ^K");
  ASSERT_TRUE(s.wait_row(0, "  1 l1")) << s.dump();
  EXPECT_EQ(check_rows(s, 22, 4), "");
  // Paging and going to the end.
  s.press("^V");
  ASSERT_TRUE(s.wait_for([&] { return s.row(0) != "  1 l1"; }));
  s.settle();
  EXPECT_EQ(check_rows(s, 22, 4), "") << s.dump();
  s.press("M->");
  ASSERT_TRUE(s.wait_text("150 l150")) << s.dump();
  EXPECT_EQ(check_rows(s, 22, 4), "") << s.dump();
  s.press("M-<");
  ASSERT_TRUE(s.wait_row(0, "  1 l1"));
  // Deleting the mode puts the text back at column 0.
  s.press("^X^M lnum RET");
  ASSERT_TRUE(s.wait_row(0, "l1")) << s.dump();
  EXPECT_TRUE(s.wait_cursor(0, 0));
}

TEST(LineNumbersE2E, TheGutterWidensWithTheLargestNumber) {
  Fixture f;
  e2e::write_file(f.d.at("t.txt"), numbered_text(9));
  e2e::Session s(f.options());
  s.start({"t.txt"});
  ASSERT_TRUE(s.wait_row(0, "l1"));
  s.press("^XM lnum RET");
  ASSERT_TRUE(s.wait_row(0, "1 l1"));
  s.press("M-> y RET");  // a tenth line
  ASSERT_TRUE(s.wait_row(9, "10 y")) << s.dump();
  EXPECT_EQ(s.row(0), " 1 l1");
  EXPECT_TRUE(s.wait_cursor(10, 3));
}

TEST(LineNumbersE2E, TabsAndLongLinesCountInTheTextArea) {
  Fixture f;
  std::string longline(100, 'a');
  longline += "END";
  e2e::write_file(f.d.at("t.txt"), "\tx\n" + longline + "\n");
  e2e::Session s(f.options());
  s.start({"t.txt"});
  ASSERT_TRUE(s.wait_text("x"));
  s.press("^XM lnum RET");
  // The tab runs to column 8 of the text, after the gutter of 2.
  ASSERT_TRUE(s.wait_row(0, "1         x")) << s.dump();
  EXPECT_EQ(s.row(1).substr(0, 2), "2 ");
  EXPECT_EQ(s.row(1).size(), 80u);
  EXPECT_EQ(s.row(1).back(), '$');
  // At the end of the long line the row shifts; the gutter stays.
  s.press("^N ^E");
  ASSERT_TRUE(s.wait_for([&] { return s.row(1).find("END") != std::string::npos; })) << s.dump();
  EXPECT_EQ(s.row(1).substr(0, 3), "2 $");
  const auto cur = s.cursor();
  EXPECT_EQ(cur.first, 1);
  EXPECT_EQ(s.row(1).substr(static_cast<size_t>(cur.second) - 3, 3), "END");
  // The column counts the text only.
  s.press("^X=");
  ASSERT_TRUE(s.wait_text("Line 2/3 Col 103/103")) << s.dump();
}

TEST(LineNumbersE2E, ShowposPutsLineAndColumnOnTheModeLine) {
  Fixture f;
  e2e::write_file(f.d.at("t.txt"), numbered_text(30));
  e2e::Session s(f.options());
  s.start({"t.txt"});
  ASSERT_TRUE(s.wait_row(0, "l1"));
  EXPECT_EQ(s.row(22).find("L1 C0"), std::string::npos);  // off by default
  s.press("M-X set RET $showpos RET TRUE RET");
  ASSERT_TRUE(s.wait_for([&] { return s.row(22).find("L1 C0 ") != std::string::npos; })) << s.row(22);
  s.press("^N ^N ^F ^F");
  ASSERT_TRUE(s.wait_for([&] { return s.row(22).find("L3 C2 ") != std::string::npos; })) << s.row(22);
  s.press("^X=");
  ASSERT_TRUE(s.wait_text("Line 3/31 Col 2/")) << s.dump();
}

}  // namespace
