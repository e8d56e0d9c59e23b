// The syntax-file reader and the colouring of lines: what a definition
// reads as, the first problem reported with its line, the states spans
// carry from line to line, and which definition a file gets.
#include "display/syntax.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using qv::face;

// Reads a definition under the source name "test" and then prepares every syntax found, so one
// call covers both stages. The error handed back is the reader's if it had one; only when that is
// empty does the first complaint of prepare_syntax take its place.
std::deque<qv::syntax_def> read(const std::string& text, std::string* error = nullptr) {
  std::deque<qv::syntax_def> defs;
  std::string e = qv::read_syntax_text(text.data(), text.size(), "test", defs);
  if (error != nullptr) *error = e;
  for (qv::syntax_def& d : defs) {
    std::string p = qv::prepare_syntax(d);
    if (error != nullptr && error->empty()) *error = p;
  }
  return defs;
}

// The faces of line as letters: '.' default, else 'a' + the rule's index in
// the order the faces were listed.
std::string paint(const qv::syntax_def& d, const std::string& line, uint64_t in, uint64_t* out,
                  const std::vector<face>& legend) {
  // One face per byte, all starting at 0. For an empty line data() may be null, which the scan
  // must accept.
  std::vector<face> faces(line.size(), 0);
  *out = qv::syntax_scan(d, line.c_str(), static_cast<int>(line.size()), in, faces.data());
  std::string s;
  for (face f : faces) {
    char k = '.';
    // A face that is not in the legend also comes out as '.', so list every face the rules can
    // give or a wrong colour will pass for the default.
    for (size_t i = 0; i < legend.size(); ++i)
      if (legend[i] == f) k = static_cast<char>('a' + i);
    s += f == 0 ? '.' : k;
  }
  return s;
}

// A colour argument of 0 leaves that side at its default. The bright colours lie 8 above the plain
// ones: red is 1, brightred is 9.
const face RED = qv::make_face(qv::palette_colour(1), 0);
const face GREEN_ON_BLUE = qv::make_face(qv::palette_colour(2), qv::palette_colour(4));
const face BRIGHT_BOLD = qv::make_face(qv::palette_colour(9), 0, qv::FACE_BOLD);

TEST(SyntaxRead, ColoursRulesAndSpans) {
  std::string error;
  auto defs = read(
      "# a comment with a \"quote\n"
      "syntax demo \"\\.demo$\" \"^Demofile$\"\n"
      "header \"^#!demo\"\n"
      "comment \"#\"\n"
      "color red \"\\<int\\>\"\n"
      "icolor green,blue \"say \"hi\"\"\n"
      "color bold,brightred start=\"/\\*\" end=\"\\*/\"\n",
      &error);
  // The lone quote in the comment on the first line of the text must not count as an unclosed
  // string.
  EXPECT_EQ(error, "");
  ASSERT_EQ(defs.size(), 1u);
  const qv::syntax_def& d = defs[0];
  EXPECT_EQ(d.name, "demo");
  EXPECT_EQ(d.files.size(), 2u);
  EXPECT_EQ(d.headers.size(), 1u);
  ASSERT_EQ(d.rules.size(), 3u);
  EXPECT_EQ(d.rules[0].f, RED);
  EXPECT_EQ(d.rules[1].f, GREEN_ON_BLUE);
  EXPECT_EQ(d.rules[1].start_pattern, "say \"hi\"");  // quotes inside a string
  EXPECT_TRUE(d.rules[1].icase);
  EXPECT_TRUE(d.rules[2].span);
  EXPECT_EQ(d.rules[2].f, BRIGHT_BOLD);
}

TEST(SyntaxRead, ReportsTheFirstProblemWithItsLineAndReadsTheRest) {
  struct Case {
    const char* text;
    const char* error;
    size_t rules;  // of the one syntax
  } cases[] = {
      {"syntax a \"x\"\ncolor nosuch \"y\"\ncolor red \"z\"\n", "test line 2: no such colour: nosuch", 1},
      {"syntax a \"x\"\ncolor red \"open\ncolor red \"z\"\n", "test line 2: a string without its closing quote", 1},
      {"syntax a \"x\"\ncolor red start=\"a\"\n", "test line 2: start= without end=", 0},
      {"syntax a \"x\"\ncolor red\n", "test line 2: a colour rule needs a pattern", 0},
      {"syntax a \"x\"\ncolor red unquoted\n", "test line 2: a pattern must be quoted", 0},
      {"syntax a \"x\"\ncolor red,blue,green \"q\"\n", "test line 2: too many colours: red,blue,green", 0},
      {"syntax a \"x\"\ncolor red \"(\"\n", "test line 2: bad pattern", 1},
      {"syntax a \"x\"\ncolor red \"a++++++++++++++++++++++++++++++++++++\"\n", "test line 2: pattern too costly", 1},
      {"syntax a \"x\"\ncolor red \"((a{99}){99}){99}\"\n", "test line 2: pattern too costly", 1},
      {"syntax a \"x\"\ncolor brightpink \"q\"\n", "test line 2: no such colour: brightpink", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    auto defs = read(c.text, &error);
    // Only the beginning is compared, so a message may go on with further detail after the
    // expected words.
    EXPECT_EQ(error.compare(0, std::strlen(c.error), c.error), 0) << error;
    ASSERT_EQ(defs.size(), 1u);
    EXPECT_EQ(defs[0].rules.size(), c.rules);
  }
  // Kept out of the table because this text has no syntax line, and the table asserts one
  // definition per case.
  std::string error;
  read("color red \"x\"\n", &error);
  EXPECT_EQ(error, "test line 1: color outside a syntax");
}

TEST(SyntaxRead, TheFirstDefinitionOfANameWinsAndExtendsyntaxAddsToIt) {
  auto defs = read(
      "syntax a \"\\.a$\"\ncolor red \"x\"\n"
      "syntax a \"\\.b$\"\ncolor green \"y\"\n"
      "extendsyntax a color blue \"z\"\n");
  ASSERT_EQ(defs.size(), 2u);
  EXPECT_FALSE(defs[0].skip);
  // The second "a" stays in the list, only marked. Its "y" rule is not merged: the two rules of
  // the first are "x" and the extension's "z".
  EXPECT_TRUE(defs[1].skip);
  EXPECT_EQ(defs[0].rules.size(), 2u);
  // The pattern of a skipped definition no longer claims files.
  EXPECT_EQ(qv::syntax_for(defs, "f.b", ""), nullptr);
  EXPECT_EQ(qv::syntax_for(defs, "f.a", ""), &defs[0]);
}

TEST(SyntaxRead, AnIncludeReadsPlainFilesOnly) {
  char tmpl[] = "/tmp/qvsynXXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;
  // Opening a FIFO for reading blocks until a writer appears, and here none ever does.
  ASSERT_EQ(mkfifo((dir + "/pipe.nanorc").c_str(), 0600), 0);
  FILE* fp = std::fopen((dir + "/ok.nanorc").c_str(), "w");
  ASSERT_NE(fp, nullptr);
  std::fputs("syntax inc \"\\.inc$\"\ncolor red \"x\"\n", fp);
  std::fclose(fp);
  std::string error;
  auto defs = read("include \"" + dir + "/*.nanorc\"\n", &error);  // would hang on the fifo
  ASSERT_EQ(defs.size(), 1u);
  EXPECT_EQ(defs[0].name, "inc");
  // Searched for rather than compared whole, as the temporary directory's name differs on each
  // run.
  EXPECT_NE(error.find("not a plain file"), std::string::npos) << error;
  // Both entries have to go first: rmdir removes only an empty directory.
  std::remove((dir + "/pipe.nanorc").c_str());
  std::remove((dir + "/ok.nanorc").c_str());
  rmdir(dir.c_str());
}

TEST(SyntaxScan, RulesPaintInOrderAndSpansCarryTheirState) {
  auto defs = read(
      "syntax c \"\\.c$\"\n"
      "color red \"\\<int\\>\"\n"
      "color green,blue start=\"/\\*\" end=\"\\*/\"\n"
      "color bold,brightred start=\"<<\" end=\">>\"\n");
  const qv::syntax_def& d = defs[0];
  const std::vector<face> legend = {RED, GREEN_ON_BLUE, BRIGHT_BOLD};
  struct Step {
    const char* line;
    const char* faces;
    // 0 when no span is open at the line's end, 1 inside the green,blue span, 2 inside the bold
    // one.
    uint64_t state_after;
  } steps[] = {
      {"int x; /* open", "aaa....bbbbbbb", 1},
      {"int inside", "bbbbbbbbbb", 1},
      {"end */ int << y", "bbbbbb.aaa.cccc", 2},
      {"still >> int", "cccccccc.aaa", 0},
      {"/* a */ /* b */", "bbbbbbb.bbbbbbb", 0},
      {"", "", 0},
  };
  // The steps form one text: each starts in the state the previous one left, so their order
  // matters. That is why "int inside" is all 'b': the comment opened a line earlier covers the red
  // "int".
  uint64_t state = 0;
  for (const Step& st : steps) {
    SCOPED_TRACE(st.line);
    uint64_t out = 0;
    EXPECT_EQ(paint(d, st.line, state, &out, legend), st.faces);
    EXPECT_EQ(out, st.state_after);
    // Without a face array the scan paints nothing but must reach the same state.
    EXPECT_EQ(qv::syntax_scan(d, st.line, static_cast<int>(std::strlen(st.line)), state, nullptr), out);
    state = out;
  }
}

TEST(SyntaxScan, EmptyMatchesEndTheScan) {
  // All three expressions can match nothing. "a*" does so at column 0 of "xaaxbx", and the scan
  // has to step on from there, both to return at all and to paint the "aa" at column 1.
  auto defs = read("syntax e \"x\"\ncolor red \"a*\"\ncolor green start=\"b*\" end=\"c*\"\n");
  uint64_t out = 0;
  std::vector<face> faces(6, 0);
  out = qv::syntax_scan(defs[0], "xaaxbx", 6, 0, faces.data());
  EXPECT_EQ(faces[1], RED);
  (void)out;
}

TEST(SyntaxFor, FileNamesFirstThenFirstLines) {
  auto defs = read(
      "syntax none \"\\.txt$\"\n"
      "syntax sh \"\\.sh$\"\nheader \"^#!/bin/sh\"\n"
      "syntax py \"\\.py$\"\nheader \"^#!.*python\"\n");
  EXPECT_EQ(qv::syntax_for(defs, "a.sh", ""), &defs[1]);
  // File names of all definitions are tried before any header: sh comes earlier and its header
  // fits this first line, yet py wins by name.
  EXPECT_EQ(qv::syntax_for(defs, "a.py", "#!/bin/sh"), &defs[2]);
  EXPECT_EQ(qv::syntax_for(defs, "script", "#!/usr/bin/env python3"), &defs[2]);
  // The pattern of "none" does match a.txt, and the answer is still no syntax.
  EXPECT_EQ(qv::syntax_for(defs, "a.txt", ""), nullptr);
  EXPECT_EQ(qv::syntax_for(defs, "", ""), nullptr);
}

// The project's own definitions all read without a problem.
TEST(SyntaxRead, TheEditorsOwnDefinitionsReadCleanly) {
  const std::string dir = QV_SOURCE_DIR "/share/syntax";
  const char* names[] = {"c", "python", "sh", "markdown", "json", "yaml", "ini", "makefile",
                         "cmake", "patch", "html", "javascript", "rust", "go", "quarvel"};
  for (const char* n : names) {
    SCOPED_TRACE(n);
    // A fresh list for each file, so that the count below is that file's alone. A new definition
    // is checked only once its name is added above.
    std::deque<qv::syntax_def> defs;
    EXPECT_EQ(qv::read_syntax_file(dir + "/" + n + ".nanorc", defs), "");
    ASSERT_EQ(defs.size(), 1u);
    EXPECT_EQ(qv::prepare_syntax(defs[0]), "");
    EXPECT_FALSE(defs[0].rules.empty());
  }
}

}  // namespace
