// A paste goes in at dot as it came: line ends of every kind, no mode of the
// buffer looked at, VIEW refused, through the command loop as one key.
#include <gtest/gtest.h>

#include <string>

#include "edit/edit.h"
#include "input/input.h"
#include "support/editor.h"
#include "support/memterm.h"

namespace qv {
namespace {

using qvtest::buffer_text;
using qvtest::set_text;

TEST(Paste, InsertsTheTextAsItCame) {
  struct Case {
    const char* before;  // dot at line, offset
    int line, offset;
    const char* text;
    const char* after;
    int dot_line, dot_offset;  // where dot ends (line count + 1: the end)
  } cases[] = {
      {"", 1, 0, "one\ntwo\n", "one\ntwo\n", 3, 0},             // the last line end opens no line
      {"", 1, 0, "one\r\ntwo\rthree", "one\ntwo\nthree\n", 3, 5},
      {"", 1, 0, "\n", "\n", 2, 0},                            // an empty line is a line
      {"ab\n", 1, 1, "X\nY", "aX\nYb\n", 2, 1},                 // inside a line
      {"ab\n", 1, 2, "\n\n", "ab\n\n\n", 3, 0},                 // at the end of a line: new lines
      {"ab\n", 2, 0, "c\r\n", "ab\nc\n", 3, 0},                 // after the last line
      {"x\n", 1, 0, "\tif (a) {\n}\n", "\tif (a) {\n}\nx\n", 3, 0},
      {"", 1, 0, "\x01\x1b[A\x7f", "\x01\x1b[A\x7f\n", 1, 5},   // control bytes are text
  };
  for (const Case& c : cases) {
    qvtest::start_editor();
    set_text(c.before);
    qvtest::put_dot(c.line, c.offset);
    const std::string text = c.text;
    EXPECT_EQ(insert_paste(text.data(), text.size()), TRUE) << c.text;
    EXPECT_EQ(buffer_text(), c.after) << c.text;
    EXPECT_EQ(qvtest::dot_line_no(), c.dot_line) << c.text;
    EXPECT_EQ(curwp->dot_offset, c.dot_offset) << c.text;
  }
}

TEST(Paste, NoModeOfTheBufferChangesIt) {
  const std::string code = "int f() {\n    if (x)   \n  }\n#define Y 1\n" + std::string(100, 'w') + " word\n";
  for (int mode : {MODE_CMODE, MODE_WRAP, MODE_OVER, MODE_ASAVE}) {
    qvtest::start_editor();
    set_text("");
    curbp->modes |= mode;
    fillcol = 20;
    gacount = 3;
    EXPECT_EQ(insert_paste(code.data(), code.size()), TRUE) << mode;
    EXPECT_EQ(buffer_text(), code) << mode;
    EXPECT_EQ(gacount, 3) << mode;  // not counted for auto-save
  }
}

TEST(Paste, ViewModeRefusesAndNothingChanges) {
  qvtest::start_editor();
  set_text("seen\n");
  curbp->modes |= MODE_VIEW;
  EXPECT_EQ(insert_paste("more", 4), FALSE);
  EXPECT_EQ(buffer_text(), "seen\n");
  EXPECT_EQ(qvtest::message(), "(Key illegal in VIEW mode)");
  EXPECT_EQ(curbp->flags & BUF_CHANGED, 0u);
}

TEST(Paste, ThroughTheCommandLoopIsOneInsertionWhateverTheCount) {
  qvtest::start_editor();
  set_text("");
  qvtest::run_keys("\x15" "3\x1b[200~a\x0d\x18\x03" "b\x1b[201~");  // ^U 3, then the paste
  EXPECT_EQ(buffer_text(), "a\n\x18\x03" "b\n");
  EXPECT_EQ(lastflag, 0);
}

}  // namespace
}  // namespace qv
