// Syntax colouring on the real editor, read cell by cell: the colours of a C
// file's parts, spans that open and close as the text changes, a user's own
// nano-format definition, and no colour at all under NO_COLOR, on a vt100
// or with $syntax FALSE.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>

#include "e2e/harness.h"

namespace {

// Each test declares its Fixture before its Session, so locals are destroyed in reverse order and
// the directory outlives the editor running in it.
struct Fixture {
  e2e::TempDir d;
  // Colour is the default terminal; the no-colour test passes "vt100" instead.
  e2e::Options options(const std::string& term = "xterm-256color") const {
    e2e::Options o = e2e::home_in(d.path);
    o.term = term;
    return o;
  }
};

// The foreground of the first cell of text on row r (-1 default).
int fg_of(const e2e::Session& s, const std::string& text) {
  const auto at = s.find(text);
  // Missing text gives -2, apart from -1 for the default colour, so a check for -1 also proves
  // that the text is on screen.
  if (at.first < 0) return -2;
  return s.face_at(at.first, at.second).fg;
}

// Scans raw terminal output for an SGR sequence that sets a colour. Sequences with another final
// byte, or with a character other than digits and ";" before the "m", are passed over.
// "\x1b[1;31m" yields 1, then 31, which is in range: true. "\x1b[1m" yields only 1: false.
bool sends_colour(const std::string& out) {
  for (size_t i = out.find("\x1b["); i != std::string::npos; i = out.find("\x1b[", i + 1)) {
    size_t j = i + 2;
    while (j < out.size() && (std::isdigit(static_cast<unsigned char>(out[j])) || out[j] == ';')) ++j;
    if (j >= out.size() || out[j] != 'm') continue;
    const std::string params = out.substr(i + 2, j - i - 2);
    size_t at = 0;
    // "<=" lets an empty list take one pass: "\x1b[m" reads as the single value 0, then at becomes
    // 1 and the loop ends.
    while (at <= params.size()) {
      size_t end = params.find(';', at);
      if (end == std::string::npos) end = params.size();
      const int v = end > at ? std::atoi(params.substr(at, end - at).c_str()) : 0;
      // 38 and 48, which introduce extended colours, fall in the first range, so "38;5;9" returns
      // at 38 before its arguments could be taken for codes.
      if ((v >= 30 && v <= 49) || (v >= 90 && v <= 107)) return true;
      at = end + 1;
    }
  }
  return false;
}

// The tests address these lines by screen row, 0 to 4, and count the comment's 15 cells, so an
// edit here must be carried into them.
const char* const C_TEXT =
    "#include <stdio.h>\n"
    "/* a comment */\n"
    "int count = 0;\n"
    "const char* s = \"text\";\n"
    "return value;\n";

TEST(SyntaxE2E, ACFileShowsEachPartInItsColour) {
  Fixture f;
  e2e::write_file(f.d.at("t.c"), C_TEXT);
  e2e::Session s(f.options());
  s.start({"t.c"});
  ASSERT_TRUE(s.wait_row(0, "#include <stdio.h>"));
  // The wait above covers only the text of row 0, while colours are read from all five rows.
  s.settle();
  const int pre = fg_of(s, "#include");
  const int comment = fg_of(s, "/* a");
  const int str = fg_of(s, "\"text\"");
  const int keyword = fg_of(s, "return");
  const int type = fg_of(s, "int count");
  EXPECT_GE(pre, 0) << s.fg_row(0);
  EXPECT_GE(comment, 0) << s.fg_row(1);
  EXPECT_GE(str, 0) << s.fg_row(3);
  EXPECT_GE(keyword, 0) << s.fg_row(4);
  EXPECT_GE(type, 0) << s.fg_row(2);
  // Each kind in a colour of its own.
  EXPECT_NE(comment, str);
  EXPECT_NE(comment, keyword);
  EXPECT_NE(str, keyword);
  // The type colour is compared with none of the others, and the preprocessor colour only with the
  // comment's.
  EXPECT_NE(pre, comment);
  // The whole comment, and plain identifiers in no colour.
  EXPECT_EQ(s.fg_row(1).substr(0, 15), std::string(15, s.fg_row(1)[0]));
  EXPECT_EQ(fg_of(s, "count"), -1) << s.fg_row(2);
  EXPECT_EQ(fg_of(s, "value"), -1) << s.fg_row(4);
  // The mode line names the syntax.
  EXPECT_NE(s.row(22).find("[c]"), std::string::npos) << s.row(22);
}

TEST(SyntaxE2E, OpeningACommentRecoloursTheRowsBelowAndClosingItBringsThemBack) {
  Fixture f;
  e2e::write_file(f.d.at("t.c"), "int a;\nint b;\nreturn c;\n");
  e2e::Session s(f.options());
  s.start({"t.c"});
  ASSERT_TRUE(s.wait_row(0, "int a;"));
  s.settle();
  const int type = fg_of(s, "int b");
  const int keyword = fg_of(s, "return");
  ASSERT_GE(type, 0);
  s.press("/ *");
  ASSERT_TRUE(s.wait_row(0, "/*int a;"));
  // Every row below is inside the comment now.
  ASSERT_TRUE(s.wait_for([&] {
    // Without c >= 0 the test would pass on rows that all have the default colour. Cell (2, 7) is
    // the "c" of "return c;", which has no colour of its own outside a comment.
    const int c = s.face_at(0, 0).fg;
    return c >= 0 && s.face_at(1, 0).fg == c && s.face_at(2, 0).fg == c && s.face_at(2, 7).fg == c;
  })) << s.fg_row(0) << "\n" << s.fg_row(1) << "\n" << s.fg_row(2);
  s.press("BS BS");
  ASSERT_TRUE(s.wait_row(0, "int a;"));
  ASSERT_TRUE(s.wait_for([&] { return fg_of(s, "int b") == type && fg_of(s, "return") == keyword; }))
      << s.fg_row(1) << "\n" << s.fg_row(2);
  // Column 4 is the identifier "b", back to the default colour.
  EXPECT_EQ(s.face_at(1, 4).fg, -1);
}

TEST(SyntaxE2E, ASpanOpenedAboveTheWindowColoursItsTop) {
  Fixture f;
  std::string text = "/* opened here\n";
  for (int i = 0; i < 60; ++i) text += "inside " + std::to_string(i) + "\n";
  text += "*/\nint after;\n";
  e2e::write_file(f.d.at("t.c"), text);
  e2e::Session s(f.options());
  s.start({"t.c"});
  ASSERT_TRUE(s.wait_row(0, "/* opened here"));
  s.settle();
  const int comment = s.face_at(0, 0).fg;
  ASSERT_GE(comment, 0);
  s.press("^V ^V");
  ASSERT_TRUE(s.wait_for([&] { return s.row(0).rfind("inside", 0) == 0 && s.row(0) != "inside 0"; }))
      << s.dump();
  s.settle();
  EXPECT_EQ(s.face_at(0, 0).fg, comment) << s.fg_row(0);
  s.press("M->");
  ASSERT_TRUE(s.wait_text("int after;"));
  s.settle();
  EXPECT_EQ(fg_of(s, "after"), -1);
  EXPECT_EQ(fg_of(s, "inside 59"), comment);
}

TEST(SyntaxE2E, AUsersOwnDefinitionColoursTheFilesItNames) {
  Fixture f;
  // mkdir creates one level at a time, so the parents come first.
  for (const char* dir : {".config", ".config/quarvel", ".config/quarvel/syntax"})
    ASSERT_EQ(mkdir(f.d.at(dir).c_str(), 0700), 0);
  e2e::write_file(f.d.at(".config/quarvel/syntax/notes.nanorc"),
                  "# my notes\n"
                  "syntax notes \"\\.notes$\"\n"
                  "color brightred \"TODO\"\n"
                  "icolor green,blue \"done\"\n");
  e2e::write_file(f.d.at("a.notes"), "buy milk TODO\nDONE: call\n");
  e2e::Session s(f.options());
  s.start({"a.notes"});
  ASSERT_TRUE(s.wait_row(0, "buy milk TODO"));
  s.settle();
  // Bright red is palette entry 9: red is 1, and the bright colours start 8 higher.
  EXPECT_EQ(fg_of(s, "TODO"), 9) << s.fg_row(0);
  EXPECT_EQ(fg_of(s, "buy"), -1);
  // "DONE" matches the pattern "done" because icolor ignores case; "green,blue" gives foreground 2
  // and background 4.
  EXPECT_EQ(s.face_at(1, 0).fg, 2);
  EXPECT_EQ(s.face_at(1, 0).bg, 4);
  EXPECT_NE(s.row(22).find("[notes]"), std::string::npos) << s.row(22);
}

TEST(SyntaxE2E, NoColourUnderNoColorOnVt100OrWithSyntaxOff) {
  struct Case {
    const char* term;
    bool no_color;
  } cases[] = {{"xterm-256color", true}, {"vt100", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    Fixture f;
    e2e::write_file(f.d.at("t.c"), C_TEXT);
    e2e::Options o = f.options(c.term);
    if (c.no_color) o.env.push_back({"NO_COLOR", "1"});
    e2e::Session s(o);
    s.start({"t.c"});
    ASSERT_TRUE(s.wait_row(4, "return value;"));
    s.settle();
    // The whole output is searched, since a colour set and then overwritten would not show in the
    // final cells.
    EXPECT_FALSE(sends_colour(s.output()));
    // fg_row gives one character a cell, "." for the default colour.
    for (int r = 0; r < 5; ++r) EXPECT_EQ(s.fg_row(r), std::string(80, '.')) << r;
    EXPECT_EQ(s.row(22).find("[c]"), std::string::npos) << s.row(22);
  }
  // $syntax FALSE on a colour terminal takes the colours away.
  Fixture f;
  e2e::write_file(f.d.at("t.c"), C_TEXT);
  e2e::Session s(f.options());
  s.start({"t.c"});
  ASSERT_TRUE(s.wait_row(4, "return value;"));
  // Colour must be seen first; otherwise the wait after the command could succeed on text not yet
  // coloured.
  ASSERT_TRUE(s.wait_for([&] { return fg_of(s, "return") >= 0; }));
  s.press("M-X set RET $syntax RET FALSE RET");
  ASSERT_TRUE(s.wait_for([&] { return fg_of(s, "return") == -1 && fg_of(s, "/* a") == -1; })) << s.fg_row(4);
  EXPECT_EQ(s.row(22).find("[c]"), std::string::npos) << s.row(22);
}

}  // namespace

namespace {

// A file none of the editor's own definitions names takes one of nano's.
TEST(SyntaxE2E, NanosSyntaxFilesColourWhatTheEditorsOwnDoNot) {
  // The test depends on a file from the system's nano installation, so it is skipped where that
  // can't be read.
  if (access("/usr/share/nano/lua.nanorc", R_OK) != 0) GTEST_SKIP() << "no nano syntax files here";
  Fixture f;
  e2e::write_file(f.d.at("t.lua"), "local x = 1\nfunction f() return x end\n");
  e2e::Session s(f.options());
  s.start({"t.lua"});
  ASSERT_TRUE(s.wait_row(0, "local x = 1"));
  ASSERT_TRUE(s.wait_for([&] { return fg_of(s, "function") >= 0; })) << s.fg_row(1);
  EXPECT_NE(s.row(22).find("[lua]"), std::string::npos) << s.row(22);
}

}  // namespace
