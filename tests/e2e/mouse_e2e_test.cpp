// The mouse on the real editor, with the SGR reports an xterm sends: clicks
// put the cursor where they point, a drag marks exactly what it covered, a
// double click the word, the wheel scrolls the window under it; prompts and
// keyboard macros take no notice of it, a report cut short types nothing, and
// the terminal gets its mouse back around suspend and shell commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/harness.h"

namespace {

const std::string MOUSE_ON = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
const std::string MOUSE_OFF = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";

// An SGR report for screen (row, col), both counted from 0 as the screen is.
std::string report(int button, int row, int col, bool release = false) {
  return "\x1b[<" + std::to_string(button) + ";" + std::to_string(col + 1) + ";" + std::to_string(row + 1) +
         (release ? "m" : "M");
}
std::string press_at(int row, int col) { return report(0, row, col); }
std::string release_at(int row, int col) { return report(0, row, col, true); }
std::string click(int row, int col) { return press_at(row, col) + release_at(row, col); }
std::string drag_to(int row, int col) { return report(32, row, col); }
std::string wheel_down(int row, int col) { return report(65, row, col); }
std::string wheel_up(int row, int col) { return report(64, row, col); }

struct MouseSession {
  e2e::TempDir d;
  std::string path = d.at("m.txt");
  e2e::Session s;

  explicit MouseSession(const std::string& text, bool utf8 = false, const std::string& term = "xterm")
      : s(options(term, utf8)) {
    e2e::write_file(path, text);
    s.start({"m.txt"});
  }

  e2e::Options options(const std::string& term, bool utf8) const {
    e2e::Options o = e2e::home_in(d.path);
    o.term = term;
    o.utf8 = utf8;
    o.env.push_back({"SHELL", "/bin/sh"});
    return o;
  }

  std::string saved() {
    const size_t m = s.mark();
    s.keys("^X^S");
    EXPECT_TRUE(s.wait_for([&] { return s.since(m).find("(Wrote") != std::string::npos; })) << s.dump();
    return e2e::read_file(path);
  }
};

std::string numbered_lines(int n) {
  std::string text;
  for (int i = 1; i <= n; ++i) text += "line " + std::to_string(i) + "\n";
  return text;
}

TEST(MouseE2E, XtermGetsMouseReportingWithTheScreen) {
  MouseSession m("text\n");
  ASSERT_TRUE(m.s.wait_row(0, "text")) << m.s.dump();
  EXPECT_NE(m.s.output().find(MOUSE_ON), std::string::npos);
}

// Where a click puts the cursor, and the character a key typed then goes before.
TEST(MouseE2E, AClickPutsDotOnTheCharacterUnderThePointer) {
  struct Case {
    const char* label;
    int row, col;          // clicked
    int cursor_row, cursor_col;
    const char* file;      // after typing "X" there
  } cases[] = {
      {"in a word", 1, 2, 1, 2, "alpha beta\ngaXmma\n\tdelta\n"},
      {"on the first column", 0, 0, 0, 0, "Xalpha beta\ngamma\n\tdelta\n"},
      {"past the end of a line", 1, 40, 1, 5, "alpha beta\ngammaX\n\tdelta\n"},
      {"inside a tab", 2, 5, 2, 0, "alpha beta\ngamma\nX\tdelta\n"},
      {"below the end of the buffer", 10, 3, 3, 0, "alpha beta\ngamma\n\tdelta\nX\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    MouseSession m("alpha beta\ngamma\n\tdelta\n");
    ASSERT_TRUE(m.s.wait_row(0, "alpha beta")) << m.s.dump();
    m.s.send(click(c.row, c.col));
    ASSERT_TRUE(m.s.wait_cursor(c.cursor_row, c.cursor_col)) << m.s.dump();
    m.s.send("X");
    ASSERT_TRUE(m.s.wait_text("X")) << m.s.dump();
    EXPECT_EQ(m.saved(), c.file);
  }
}

TEST(MouseE2E, BothCellsOfAWideCharacterGiveItsStart) {
  for (int col : {2, 3}) {
    SCOPED_TRACE(col);
    MouseSession m("ab\xe4\xb8\xad" "cd\n", true);  // ab中cd
    ASSERT_TRUE(m.s.wait_text("cd")) << m.s.dump();
    m.s.send(click(0, col));
    ASSERT_TRUE(m.s.wait_cursor(0, 2)) << m.s.dump();
    m.s.send("X");
    ASSERT_TRUE(m.s.wait_text("X")) << m.s.dump();
    EXPECT_EQ(m.saved(), "abX\xe4\xb8\xad" "cd\n");
  }
}

TEST(MouseE2E, ADragMarksWhatItCoveredAndKillRegionTakesExactlyThat) {
  MouseSession m("alpha beta\ngamma delta\nepsilon\n");
  ASSERT_TRUE(m.s.wait_row(0, "alpha beta")) << m.s.dump();
  m.s.send(press_at(0, 2) + drag_to(0, 6) + drag_to(1, 3) + drag_to(1, 7) + release_at(1, 7));
  ASSERT_TRUE(m.s.wait_cursor(1, 7)) << m.s.dump();
  // The dragged region shows highlighted, as after set-mark, and nothing else.
  EXPECT_TRUE(m.s.wait_for([&] {
    return m.s.reverse_row(0).substr(0, 10) == "  RRRRRRRR" && m.s.reverse_row(1).substr(0, 11) == "RRRRRRR    ";
  })) << "[" << m.s.reverse_row(0) << "]\n[" << m.s.reverse_row(1) << "]\n" << m.s.dump();
  EXPECT_EQ(m.s.reverse_row(2).find('R'), std::string::npos) << m.s.reverse_row(2);
  m.s.keys("^W");
  ASSERT_TRUE(m.s.wait_row(0, "alelta")) << m.s.dump();
  EXPECT_EQ(m.s.row(1), "epsilon");
  // What went to the kill buffer is the dragged text: yanked back at the end.
  m.s.keys("M->^Y");
  ASSERT_TRUE(m.s.wait_for([&] { return m.s.row(3) == "gamma d"; })) << m.s.dump();
  EXPECT_EQ(m.saved(), "alelta\nepsilon\npha beta\ngamma d\n");
}

TEST(MouseE2E, ADragBackwardsAndAPlainClickLeaveTheMarkAsTheyShould) {
  MouseSession m("one two three\n");
  ASSERT_TRUE(m.s.wait_row(0, "one two three")) << m.s.dump();
  // Mark set by a key, then a plain click: the mark stays where the key set it.
  m.s.keys("M-.");
  m.s.send(click(0, 7));
  ASSERT_TRUE(m.s.wait_cursor(0, 7)) << m.s.dump();
  m.s.keys("^W");
  ASSERT_TRUE(m.s.wait_row(0, " three")) << m.s.dump();
  // A drag from right to left marks the same way round.
  m.s.send(press_at(0, 6) + drag_to(0, 3) + drag_to(0, 1) + release_at(0, 1));
  ASSERT_TRUE(m.s.wait_cursor(0, 1)) << m.s.dump();
  m.s.keys("^W");
  ASSERT_TRUE(m.s.wait_row(0, "")) << m.s.dump();  // one blank left
  EXPECT_EQ(m.saved(), " \n");
}

TEST(MouseE2E, ADragPastTheWindowScrollsIt) {
  MouseSession m(numbered_lines(60));
  ASSERT_TRUE(m.s.wait_row(0, "line 1")) << m.s.dump();
  // Down past the mode line: each motion there brings one more line in.
  m.s.send(press_at(20, 0) + drag_to(21, 0) + drag_to(23, 0) + drag_to(23, 0) + drag_to(23, 0) + release_at(23, 0));
  ASSERT_TRUE(m.s.wait_for([&] { return m.s.row(0) == "line 4"; })) << m.s.dump();
  EXPECT_EQ(m.s.row(21), "line 25");
  EXPECT_TRUE(m.s.wait_cursor(21, 0)) << m.s.dump();
  m.s.keys("^W");  // lines 21 to 24, whole
  ASSERT_TRUE(m.s.wait_for([&] { return m.s.find("line 24").first == -1 && m.s.find("line 21").first == -1; }))
      << m.s.dump();
  EXPECT_NE(m.s.find("line 25").first, -1);
  EXPECT_NE(m.s.find("line 20").first, -1);
  // And up: on the top row of the screen each motion brings a line in above.
  m.s.send(press_at(2, 0) + drag_to(0, 0) + drag_to(0, 0) + release_at(0, 0));
  ASSERT_TRUE(m.s.wait_for([&] { return m.s.row(0) == "line 2"; })) << m.s.dump();
  EXPECT_TRUE(m.s.wait_cursor(0, 0)) << m.s.dump();
}

TEST(MouseE2E, ADragAboveALowerWindowScrollsItAndStopsAtTheStart) {
  MouseSession m(numbered_lines(60));
  ASSERT_TRUE(m.s.wait_row(0, "line 1")) << m.s.dump();
  m.s.keys("^X2^XO^U14^X^N");  // the lower window (from row 11) shows from line 15 on
  ASSERT_TRUE(m.s.wait_row(11, "line 15")) << m.s.dump();
  m.s.send(press_at(13, 2) + drag_to(5, 2) + drag_to(4, 2) + release_at(4, 2));
  ASSERT_TRUE(m.s.wait_row(11, "line 13")) << m.s.dump();
  EXPECT_TRUE(m.s.wait_cursor(11, 2)) << m.s.dump();
  EXPECT_EQ(m.s.row(0), "line 1");  // the upper window did not move
  m.s.keys("^W");                   // "ne 13" to "li" of line 17
  ASSERT_TRUE(m.s.wait_row(11, "line 17")) << m.s.dump();
  EXPECT_NE(m.s.row(10).find("Quarvel"), std::string::npos) << m.s.dump();  // the upper mode line
  // Far above the first line: it stops there.
  m.s.send(press_at(11, 0));
  for (int i = 0; i < 20; ++i) m.s.send(drag_to(2, 0));
  m.s.send(release_at(2, 0));
  ASSERT_TRUE(m.s.wait_row(11, "line 1")) << m.s.dump();
  EXPECT_TRUE(m.s.wait_cursor(11, 0)) << m.s.dump();
}

TEST(MouseE2E, ADoubleClickMarksTheWord) {
  MouseSession m("alpha beta_gamma delta\n");
  ASSERT_TRUE(m.s.wait_row(0, "alpha beta_gamma delta")) << m.s.dump();
  m.s.send(click(0, 8) + click(0, 8));
  ASSERT_TRUE(m.s.wait_cursor(0, 10)) << m.s.dump();  // after "beta" ("_" ends a word)
  m.s.keys("^W");
  ASSERT_TRUE(m.s.wait_row(0, "alpha _gamma delta")) << m.s.dump();
}

TEST(MouseE2E, TheWheelScrollsTheWindowUnderThePointerAndLeavesTheCurrentOne) {
  MouseSession m(numbered_lines(60));
  ASSERT_TRUE(m.s.wait_row(0, "line 1")) << m.s.dump();
  m.s.keys("^X2^XO");  // two windows of 10 rows; the lower is current
  const int lower_row = 11;
  ASSERT_TRUE(m.s.wait_cursor(lower_row, 0)) << m.s.dump();
  m.s.send(wheel_down(4, 5));
  ASSERT_TRUE(m.s.wait_row(0, "line 4")) << m.s.dump();
  m.s.send(wheel_down(4, 5) + wheel_down(4, 5) + wheel_down(4, 5));
  ASSERT_TRUE(m.s.wait_row(0, "line 13")) << m.s.dump();
  // The lower window stays current, its cursor where it was.
  EXPECT_TRUE(m.s.wait_cursor(lower_row, 0)) << m.s.dump();
  m.s.send("X");
  ASSERT_TRUE(m.s.wait_row(lower_row, "Xline 1")) << m.s.dump();
  // Up again, past the start: it stops at the first line.
  for (int i = 0; i < 6; ++i) m.s.send(wheel_up(2, 0));
  ASSERT_TRUE(m.s.wait_row(0, "Xline 1")) << m.s.dump();
  // The upper window's dot was kept inside it: a click there types there.
  m.s.send(click(1, 0) + "Y");
  ASSERT_TRUE(m.s.wait_row(1, "Yline 2")) << m.s.dump();
}

TEST(MouseE2E, AClickChoosesTheWindowAndAModeLineItsWindow) {
  MouseSession m(numbered_lines(30));
  ASSERT_TRUE(m.s.wait_row(0, "line 1")) << m.s.dump();
  m.s.keys("^X2");  // upper current
  ASSERT_TRUE(m.s.wait_for([&] { return m.s.row(11) == "line 1"; })) << m.s.dump();
  m.s.send(click(13, 3) + "A");
  ASSERT_TRUE(m.s.wait_row(13, "linAe 3")) << m.s.dump();
  EXPECT_EQ(m.s.row(2), "linAe 3");  // the same buffer in the upper window
  // The upper window's mode line (row 10): the upper window becomes current,
  // dot where it was there.
  m.s.send(click(10, 30) + "B");
  ASSERT_TRUE(m.s.wait_row(0, "Bline 1")) << m.s.dump();
  // The message line chooses nothing.
  m.s.send(click(23, 0) + "C");
  ASSERT_TRUE(m.s.wait_row(0, "BCline 1")) << m.s.dump();
}

// While a prompt or question waits, clicks, drags and the wheel do nothing:
// no byte reaches the reply, and the answer then typed is taken as it is.
TEST(MouseE2E, PromptsAndQuestionsIgnoreTheMouse) {
  const std::string mouse = click(3, 3) + press_at(0, 1) + drag_to(2, 2) + release_at(2, 2) + wheel_down(1, 1);
  {
    SCOPED_TRACE("text prompt");
    MouseSession m("alpha\nbeta\ngamma\ndelta\n");
    ASSERT_TRUE(m.s.wait_row(0, "alpha")) << m.s.dump();
    m.s.keys("^X^W");
    ASSERT_TRUE(m.s.wait_text("Write file: ")) << m.s.dump();
    m.s.send("o" + mouse + "ut.txt\r");
    ASSERT_TRUE(m.s.wait_text("(Wrote 4 lines)")) << m.s.dump();
    EXPECT_EQ(e2e::read_file(m.d.at("out.txt")), "alpha\nbeta\ngamma\ndelta\n");
    EXPECT_TRUE(m.s.wait_cursor(0, 0)) << m.s.dump();  // the clicks did not move dot either
  }
  {
    SCOPED_TRACE("command name prompt");
    MouseSession m("alpha\n");
    ASSERT_TRUE(m.s.wait_row(0, "alpha")) << m.s.dump();
    m.s.keys("M-X");
    ASSERT_TRUE(m.s.wait_text(": ")) << m.s.dump();
    m.s.send("end-of" + mouse + "-line\r");
    ASSERT_TRUE(m.s.wait_cursor(0, 5)) << m.s.dump();
  }
  {
    SCOPED_TRACE("yes or no");
    MouseSession m("alpha\n");
    ASSERT_TRUE(m.s.wait_row(0, "alpha")) << m.s.dump();
    m.s.keys("x^X^C");
    ASSERT_TRUE(m.s.wait_text("(y/n)?")) << m.s.dump();
    m.s.send(mouse);
    m.s.settle(100);
    EXPECT_TRUE(m.s.running());
    m.s.send("n");
    ASSERT_TRUE(m.s.wait_for([&] { return m.s.find("(y/n)?").first == -1; })) << m.s.dump();
    EXPECT_TRUE(m.s.running());
    EXPECT_EQ(m.s.row(0), "xalpha");
  }
  {
    SCOPED_TRACE("key prompt of describe-key");
    MouseSession m("alpha\n");
    ASSERT_TRUE(m.s.wait_row(0, "alpha")) << m.s.dump();
    m.s.keys("^X?");
    ASSERT_TRUE(m.s.wait_text("describe-key")) << m.s.dump();
    m.s.send(mouse + "\x06");
    ASSERT_TRUE(m.s.wait_text("^F forward-character")) << m.s.dump();
    m.s.settle(50);
    EXPECT_EQ(m.s.cursor(), std::make_pair(0, 0));  // the click moved nothing
  }
  {
    SCOPED_TRACE("incremental search");
    MouseSession m("foo bar\nbaz qux\n");
    ASSERT_TRUE(m.s.wait_row(0, "foo bar")) << m.s.dump();
    m.s.keys("^XSb");
    ASSERT_TRUE(m.s.wait_cursor(0, 5)) << m.s.dump();
    m.s.send(mouse + "az");  // still searching: "baz" is found on the next line
    ASSERT_TRUE(m.s.wait_cursor(1, 3)) << m.s.dump();
    m.s.keys("^H^H");          // the mouse left nothing in the keys of the search
    ASSERT_TRUE(m.s.wait_cursor(0, 5)) << m.s.dump();
    m.s.keys("<ESC>");  // ends the search
    ASSERT_TRUE(m.s.wait_for([&] { return m.s.find("ISearch").first == -1; })) << m.s.dump();
    m.s.send("Z");
    ASSERT_TRUE(m.s.wait_row(0, "foo bZar")) << m.s.dump();
  }
  {
    SCOPED_TRACE("query-replace question");
    MouseSession m("aa\n");
    ASSERT_TRUE(m.s.wait_row(0, "aa")) << m.s.dump();
    m.s.keys("M-^Ra<ESC>b<ESC>");
    ASSERT_TRUE(m.s.wait_text("Replace 'a' with 'b'")) << m.s.dump();
    m.s.send(mouse + "y" + mouse + "n");
    ASSERT_TRUE(m.s.wait_row(0, "ba")) << m.s.dump();
  }
}

TEST(MouseE2E, KeyboardMacrosDoNotRecordTheMouse) {
  MouseSession m("one\ntwo\nthree\n");
  ASSERT_TRUE(m.s.wait_row(0, "one")) << m.s.dump();
  m.s.keys("^X(");
  m.s.send("a" + click(2, 3) + "b" + press_at(0, 0) + drag_to(1, 1) + release_at(1, 1) + "c");
  m.s.keys("^X)");
  ASSERT_TRUE(m.s.wait_row(1, "tcwo")) << m.s.dump();
  EXPECT_EQ(m.s.row(0), "aone");
  EXPECT_EQ(m.s.row(2), "thrbee");
  // Played where dot is now: the three letters alone, no click.
  m.s.keys("^XE");
  ASSERT_TRUE(m.s.wait_row(1, "tcabcwo")) << m.s.dump();
  EXPECT_EQ(m.s.row(0), "aone");
  EXPECT_EQ(m.s.row(2), "thrbee");
}

// A report cut short is dropped whole: none of its bytes is typed, nothing
// rings, and what is typed after it goes in.
TEST(MouseE2E, AReportCutShortIsDroppedWhole) {
  struct Case {
    const char* label;
    std::string bytes;
    const char* row;       // row 0 afterwards
    bool bell = false;     // the abort key rings
  } cases[] = {
      {"a key typed after it", "\x1b[<0;5" + std::string("xyz"), "xyzabcdefgh"},
      {"a report after it", "\x1b[<0;3;" + click(0, 4) + "Q", "abcdQefgh"},
      {"no third field", "\x1b[<0;5M" + std::string("k"), "kabcdefgh"},
      {"an abort key inside it", "\x1b[<0;1\a" + std::string("m"), "mabcdefgh", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    MouseSession m("abcdefgh\n");
    ASSERT_TRUE(m.s.wait_row(0, "abcdefgh")) << m.s.dump();
    const size_t mark = m.s.mark();
    m.s.send(c.bytes);
    ASSERT_TRUE(m.s.wait_row(0, c.row)) << m.s.dump();
    m.s.settle(50);
    EXPECT_EQ(m.s.row(0), c.row);
    EXPECT_EQ(m.s.row(23).find("not bound"), std::string::npos) << m.s.row(23);
    EXPECT_EQ(m.s.since(mark).find('\a') != std::string::npos, c.bell);
  }
  // Cut off and nothing more for a while: the pause ends it, and the digits
  // typed later are text.
  MouseSession m("abcdefgh\n");
  ASSERT_TRUE(m.s.wait_row(0, "abcdefgh")) << m.s.dump();
  m.s.send("\x1b[<0;12");
  m.s.settle(800);
  m.s.send("34");
  ASSERT_TRUE(m.s.wait_row(0, "34abcdefgh")) << m.s.dump();
}

TEST(MouseE2E, TheTerminalGetsItsMouseBackAroundSuspendAndShellCommands) {
  e2e::TempDir d;
  e2e::Options o = e2e::home_in(d.path);
  o.env.push_back({"SHELL", "/bin/sh"});
  o.program = "/bin/bash";
  e2e::Session s(o);
  s.start({"-c", "set -m; \"$0\"; echo; echo stopped-now; read x; fg", QV_BINARY});
  ASSERT_TRUE(s.wait_text("Quarvel 4.0.15: ")) << s.dump();
  size_t m = s.mark();
  s.keys("^XD");
  ASSERT_TRUE(s.wait_text("stopped-now")) << s.dump();
  const std::string stopped = s.since(m);
  const size_t off = stopped.find(MOUSE_OFF);
  ASSERT_NE(off, std::string::npos) << stopped;
  EXPECT_EQ(stopped.find(MOUSE_ON, off), std::string::npos);
  m = s.mark();
  s.keys("<RET>");
  ASSERT_TRUE(s.wait_for([&] { return s.since(m).find(MOUSE_ON) != std::string::npos; })) << s.dump();
  s.settle(50);
  // A shell command: off before it runs, on again after.
  m = s.mark();
  s.keys("^X!echo ran-it<RET>");
  ASSERT_TRUE(s.wait_text("(End)")) << s.dump();
  const std::string during = s.since(m);
  const size_t off2 = during.find(MOUSE_OFF);
  ASSERT_NE(off2, std::string::npos);
  EXPECT_LT(off2, during.find("ran-it\r\n"));
  EXPECT_EQ(during.find(MOUSE_ON, off2), std::string::npos);
  m = s.mark();
  s.keys("<SPC>");
  ASSERT_TRUE(s.wait_for([&] { return s.since(m).find(MOUSE_ON) != std::string::npos; })) << s.dump();
  // And at the exit.
  s.settle(50);
  m = s.mark();
  s.keys("^X^C");
  ASSERT_TRUE(s.wait_for([&] { return s.since(m).find(MOUSE_OFF) != std::string::npos; })) << s.dump();
}

TEST(MouseE2E, NoMouseModeOnAVt100NorWithTheVariableFalse) {
  {
    SCOPED_TRACE("vt100");
    MouseSession m("alpha\nbeta\n", false, "vt100");
    ASSERT_TRUE(m.s.wait_row(0, "alpha")) << m.s.dump();
    m.s.keys("^X!true<RET>");
    ASSERT_TRUE(m.s.wait_text("(End)")) << m.s.dump();
    m.s.keys("<SPC>");
    m.s.settle(100);
    EXPECT_EQ(m.s.output().find("\x1b[?100"), std::string::npos);
  }
  {
    SCOPED_TRACE("$mouse FALSE in the startup file");
    e2e::TempDir d;
    e2e::write_file(d.at(".ovrexrc"), "set $mouse FALSE\n");
    e2e::Options o = e2e::home_in(d.path);
    e2e::Session s(o);
    s.start();
    ASSERT_TRUE(s.wait_text("Quarvel 4.0.15: ")) << s.dump();
    s.settle(100);
    // Turned on with the screen, then off at once by the startup file, or
    // never: either way it is off now and stays off.
    const std::string out = s.output();
    const size_t last_on = out.rfind(MOUSE_ON);
    EXPECT_TRUE(last_on == std::string::npos || out.find(MOUSE_OFF, last_on) != std::string::npos);
    size_t m = s.mark();
    s.keys("^X!true<RET>");
    ASSERT_TRUE(s.wait_text("(End)")) << s.dump();
    s.keys("<SPC>");
    s.settle(100);
    EXPECT_EQ(s.since(m).find(MOUSE_ON), std::string::npos);
    // Set TRUE again from the keyboard: reporting comes back at once.
    m = s.mark();
    s.keys("M-Xset<RET>$mouse<RET>TRUE<RET>");
    ASSERT_TRUE(s.wait_for([&] { return s.since(m).find(MOUSE_ON) != std::string::npos; })) << s.dump();
    m = s.mark();
    s.keys("M-Xset<RET>$mouse<RET>FALSE<RET>");
    ASSERT_TRUE(s.wait_for([&] { return s.since(m).find(MOUSE_OFF) != std::string::npos; })) << s.dump();
  }
}

}  // namespace
