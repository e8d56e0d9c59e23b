/*
 * Runs the two inserts that reindent as they go: a closing fence that takes the indentation of its
 * opener's line, and a "#" that goes to column zero. Each test fills a buffer, puts dot where the
 * user would be typing, calls the insert directly and compares the resulting text. They work on
 * the current window and buffer, so the buffer must be loaded before dot is placed. Checks of the
 * line list and of dot follow the edit, since both inserts delete and insert around dot.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edit/edit.h"
#include "support/editor.h"

namespace qv {
namespace {

using namespace qvtest;

// Dot at the end of the last line.
void dot_at_last_line_end() {
  // The buffer's lines form a ring closed by the header, so the line before the header is the last
  // one. In an empty buffer this would be the header itself.
  line* last = lback(curbp->header);
  curwp->dot_line = last;
  curwp->dot_offset = llength(last);
}

TEST(InsbraceTest, ReindentsToTheOpenersLine) {
  struct Case { std::vector<std::string> lines; int c; std::string want_last; };
  // In the fourth row the opener's line is indented to column 10 and the last line already holds
  // two blanks. Those stay, a tab carries column 2 to 8, and two spaces reach 10.
  const Case cases[] = {
      {{"if (x) {", "    foo;", "    "}, '}', "}"},
      {{"\tif (x) {", "\t\tfoo;", "\t\t"}, '}', "\t}"},
      {{"        while (1) {", ""}, '}', "\t}"},             // grows with a tab
      {{"          do {", "  "}, '}', "  \t  }"},            // a tab and spaces
      {{"f() {", "  if {", "  }", "  "}, '}', "}"},          // nested pairs are skipped
      {{"  call(x,", ""}, ')', "  )"},
      {{"  a = [1,", "      "}, ']', "  ]"},
      {{"  int f()", "{", "  x;", ""}, '}', "  }"},          // "{" begins its line
      {{"  x = {", "  y"}, '}', "  y}"},                     // after text: as typed
      {{"  nothing", "    "}, '}', "    }"},                 // no opener: where it is
      {{"{", "    "}, '}', "    }"},                         // the first character is never examined
  };
  for (const Case& c : cases) {
    text_buffer(c.lines);
    dot_at_last_line_end();
    EXPECT_EQ(insbrace(1, c.c), TRUE) << c.lines[0];
    EXPECT_EQ(std::string(ltext(lback(curbp->header)), llength(lback(curbp->header))), c.want_last)
        << c.lines[0];
    EXPECT_EQ(curwp->dot_offset, llength(lback(curbp->header))) << "dot behind the fence";
    EXPECT_TRUE(lists_intact());
  }
}

TEST(InsbraceTest, OtherLinesStayAsTheyWere) {
  // Six blanks shrink to the opener's two, and the count of 2 repeats only the brace, not the
  // reindenting.
  text_buffer({"  {", "x", "      "});
  dot_at_last_line_end();
  EXPECT_EQ(insbrace(2, '}'), TRUE);
  EXPECT_EQ(buffer_text(), "  {\nx\n  }}\n");
}

TEST(InsbraceTest, OtherCharactersAreRefused) {
  text_buffer({"{", "  "});
  dot_at_last_line_end();
  // The refusal must come before the blanks are touched, so the text is compared in full.
  EXPECT_EQ(insbrace(1, 'x'), FALSE);
  EXPECT_EQ(buffer_text(), "{\n  \n");
}

TEST(InspoundTest, MovesToColumnZeroAfterBlanksOnly) {
  struct Case { const char* text; const char* want; };
  const Case cases[] = {
      {"    ", "#"}, {"\t  ", "#"}, {"", "#"}, {"  x", "  x#"}, {"x  ", "x  #"},
  };
  for (const Case& c : cases) {
    text_buffer({c.text});
    dot_at_last_line_end();
    EXPECT_EQ(inspound(), TRUE);
    EXPECT_EQ(buffer_text(), std::string(c.want) + "\n") << '"' << c.text << '"';
    EXPECT_TRUE(lists_intact());
  }
}

TEST(InspoundTest, KeepsWhatFollowsDot) {
  text_buffer({"   define"});
  // Dot sits behind the three blanks and before "define". Only the text before dot decides, so the
  // blanks go and dot ends at 1, just behind the "#".
  put_dot(1, 3);
  EXPECT_EQ(inspound(), TRUE);
  EXPECT_EQ(buffer_text(), "#define\n");
  EXPECT_EQ(curwp->dot_offset, 1);
}

}  // namespace
}  // namespace qv
