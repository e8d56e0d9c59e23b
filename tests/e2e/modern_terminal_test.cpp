// The real editor on the terminals people use today: the editing keys, F1 and
// the Ctrl-arrows as xterm and tmux send them, bracketed paste, bursts of keys
// that all run, the terminal put back after suspend and shell commands, and
// the clipboard.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "e2e/harness.h"

namespace {

bool ready(e2e::Session& s) { return s.wait_text("Quarvel 4.0.15: "); }

struct Dir {
  e2e::TempDir d;
  e2e::Options options(const std::string& term = "xterm") const {
    e2e::Options o = e2e::home_in(d.path);
    o.term = term;
    o.env.push_back({"SHELL", "/bin/sh"});
    return o;
  }
};

// What a terminal sends for the keys the tests press.
struct Keys {
  const char* term;
  const char* home;
  const char* end;
};
const Keys TERMINALS[] = {
    {"xterm", "\x1bOH", "\x1bOF"},
    {"tmux-256color", "\x1b[1~", "\x1b[4~"},
};
const char* const DELETE = "\x1b[3~";
const char* const F1 = "\x1bOP";
const char* const CTRL_RIGHT = "\x1b[1;5C";
const char* const CTRL_LEFT = "\x1b[1;5D";
const char* const CTRL_DOWN = "\x1b[1;5B";
const char* const CTRL_UP = "\x1b[1;5A";
const char* const CTRL_HOME = "\x1b[1;5H";
const char* const CTRL_END = "\x1b[1;5F";

// Each key against the command its label names, reached by its classic key in
// a second session: after every step both screens must agree.
TEST(ModernKeysE2E, EditingKeysDoWhatTheirLabelsSay) {
  for (const Keys& k : TERMINALS) {
    SCOPED_TRACE(k.term);
    Dir d, d2;  // each its own file (and lock)
    const std::string text = "alpha beta\ngamma\n\ndelta epsilon\nzeta\n";
    e2e::write_file(d.d.at("t.txt"), text);
    e2e::write_file(d2.d.at("t.txt"), text);
    e2e::write_file(d.d.at("ovrex.hlp"), "Quarvel help for tests\n");
    e2e::Session modern(d.options(k.term)), classic(d2.options(k.term));
    modern.start({"t.txt"});
    classic.start({"t.txt"});
    ASSERT_TRUE(modern.wait_row(0, "alpha beta")) << modern.dump();
    ASSERT_TRUE(classic.wait_row(0, "alpha beta")) << classic.dump();
    struct Step {
      std::string modern, classic;  // bytes, symbolic keys
      const char* label;
    } steps[] = {
        {std::string(k.end) + "1", "^E1", "End"},
        {std::string(k.home) + "2", "^A2", "Home"},
        {std::string(DELETE), "^D", "Delete"},
        {std::string(CTRL_RIGHT) + "3", "M-F3", "Ctrl-Right"},
        {std::string(CTRL_LEFT) + CTRL_LEFT + "4", "M-BM-B4", "Ctrl-Left"},
        {std::string(CTRL_DOWN) + "5", "M-N5", "Ctrl-Down"},
        {std::string(CTRL_DOWN) + CTRL_DOWN + CTRL_UP + "6", "M-NM-NM-P6", "Ctrl-Up"},
        {std::string(CTRL_END) + "7", "M->7", "Ctrl-End"},
        {std::string(CTRL_HOME) + "8", "M-<LT>8", "Ctrl-Home"},
        {"\x1b[1;3C" "9", "^F9", "Alt-Right (not the command hook)"},
    };
    for (const Step& st : steps) {
      SCOPED_TRACE(st.label);
      classic.step(st.classic);
      modern.type(st.modern);
      ASSERT_TRUE(modern.wait_for([&] { return modern.screen() == classic.screen(); }))
          << "modern:\n" << modern.dump() << "classic:\n" << classic.dump();
    }
    EXPECT_NE(modern.row(0), "alpha beta");  // the steps did change the text
    modern.type(F1);
    ASSERT_TRUE(modern.wait_text("Quarvel help for tests")) << modern.dump();
  }
}

TEST(ModernKeysE2E, UnknownSequencesRingAndTypeNothing) {
  Dir d;
  e2e::Session s(d.options());
  s.start();
  ASSERT_TRUE(ready(s)) << s.dump();
  s.type("a\x1b[99~b\x1b[1;2;3Ac\x1b[?1;2c");
  ASSERT_TRUE(s.wait_row(0, "abc")) << s.dump();
  EXPECT_TRUE(s.wait_row(23, "(Key not bound)")) << s.dump();
}

std::string indented_code(int lines) {
  std::string text;
  for (int i = 0; i < lines; ++i) {
    const int depth = i % 5;
    text += std::string(static_cast<size_t>(depth) * 4, ' ');
    if (i % 7 == 3) text += '\t';
    if (i % 5 == 0) {
      text += "if (x" + std::to_string(i) + ") {";
    } else if (i % 5 == 4) {
      text += "}";
    } else {
      text += "call(" + std::to_string(i) + "); // a comment long enough to pass the fill column of the buffer";
    }
    text += '\n';
  }
  return text;
}

// Sends a paste as a terminal in bracketed paste mode does.
void paste(e2e::Session& s, const std::string& text) { s.send("\x1b[200~" + text + "\x1b[201~"); }

TEST(PasteE2E, FiveHundredIndentedLinesLandExactlyInCmodeAndWrap) {
  for (const char* mode : {"cmode", "wrap", "over"}) {
    SCOPED_TRACE(mode);
    Dir d;
    e2e::Session s(d.options());
    s.start({"p.c"});
    ASSERT_TRUE(ready(s)) << s.dump();
    s.keys(std::string("^XM") + mode + "<RET>");
    std::string shown = mode;
    shown[0] = static_cast<char>(shown[0] - 'a' + 'A');
    ASSERT_TRUE(s.wait_text("(" + shown + ")")) << s.dump();
    const std::string text = indented_code(500);
    paste(s, text);
    ASSERT_TRUE(s.wait_text("x495")) << s.dump();
    s.keys("^X^S");
    ASSERT_TRUE(s.wait_row(23, "(Wrote 500 lines)")) << s.dump();
    EXPECT_EQ(e2e::read_file(d.d.at("p.c")), text);
  }
}

TEST(PasteE2E, LineEndsBecomeLineBreaksAndBindingsAreNotLookedAt) {
  Dir d;
  e2e::Session s(d.options());
  s.start({"p.txt"});
  ASSERT_TRUE(ready(s)) << s.dump();
  paste(s, "one\r\ntwo\rthree\n\x18\x03^X\tend");  // ^X^C pasted is text, not exit
  ASSERT_TRUE(s.wait_text("end")) << s.dump();
  s.keys("^X^S");
  ASSERT_TRUE(s.wait_row(23, "(Wrote 4 lines)")) << s.dump();
  EXPECT_EQ(e2e::read_file(d.d.at("p.txt")), "one\ntwo\nthree\n\x18\x03^X\tend\n");
}

TEST(PasteE2E, ViewModeRefusesAndAPromptTakesTheFirstLine) {
  Dir d;
  e2e::write_file(d.d.at("v.txt"), "seen\n");
  {
    e2e::Session s(d.options());
    s.start({"-v", "v.txt"});
    ASSERT_TRUE(s.wait_row(0, "seen")) << s.dump();
    paste(s, "more\n");
    ASSERT_TRUE(s.wait_row(23, "(Key illegal in VIEW mode)")) << s.dump();
    EXPECT_EQ(s.row(0), "seen");
    s.keys("^X^C");
    EXPECT_EQ(s.wait_exit(), 0);
  }
  Dir d2;
  e2e::Session s(d2.options());
  s.start();
  ASSERT_TRUE(ready(s)) << s.dump();
  s.keys("text^X^W");
  ASSERT_TRUE(s.wait_row(23, "Write file:")) << s.dump();
  paste(s, "named.txt\nnot this\n");
  ASSERT_TRUE(s.wait_row(23, "Write file: named.txt")) << s.dump();
  s.keys("<RET>");
  ASSERT_TRUE(s.wait_row(23, "(Wrote 1 line)")) << s.dump();
  EXPECT_EQ(e2e::read_file(d2.d.at("named.txt")), "text\n");
  // A paste never answers a question.
  s.keys("more^X^C");
  ASSERT_TRUE(s.wait_text("Leave anyway (y/n)?")) << s.dump();
  paste(s, "yes\ny");
  s.settle(200);
  EXPECT_FALSE(s.exited());
  EXPECT_EQ(s.wait_exit(300), -1) << s.dump();
  s.keys("n");
  ASSERT_TRUE(s.wait_row(23, "")) << s.dump();
  EXPECT_EQ(s.row(0), "textmore");
}

TEST(BurstE2E, EveryKeyOfABurstRuns) {
  Dir d;
  std::string text;
  for (int i = 1; i <= 30; ++i) text += "line " + std::to_string(i) + "\n";
  e2e::write_file(d.d.at("b.txt"), text);
  e2e::Session s(d.options());
  s.start({"b.txt"});
  ASSERT_TRUE(s.wait_row(0, "line 1")) << s.dump();
  std::string downs;
  for (int i = 0; i < 10; ++i) downs += "\x1b[B";
  s.send(downs + "X");
  ASSERT_TRUE(s.wait_row(10, "Xline 11")) << s.dump();
  s.keys("^A^Kyes");
  ASSERT_TRUE(s.wait_row(10, "yes")) << s.dump();
  s.send("\x7f\x7f\x7fno");
  ASSERT_TRUE(s.wait_row(10, "no")) << s.dump();
  // A question asked at the end of a burst waits below an up-to-date screen.
  e2e::write_file(d.d.at("other.txt"), "theirs\n");
  s.send("z\x18\x17other.txt\r");
  ASSERT_TRUE(s.wait_row(23, "File exists, overwrite (y/n)?")) << s.dump();
  // The screen catches up while the question waits (the question is written
  // first and shown again on the new screen): no key is needed for it.
  EXPECT_TRUE(s.wait_for([&] { return s.row(10) == "noz" && s.row(22).rfind("-* ", 0) == 0; })) << s.dump();
  EXPECT_TRUE(s.wait_row(23, "File exists, overwrite (y/n)?")) << s.dump();
  s.keys("n");
  ASSERT_TRUE(s.wait_row(23, "(Aborted)")) << s.dump();
  // A burst of commands that move and change: the screen ends up right.
  s.send("\x1b<\x0e\x0e\x05!\x0e\x05?");
  ASSERT_TRUE(s.wait_for([&] { return s.row(2) == "line 3!" && s.row(3) == "line 4?"; })) << s.dump();
}

TEST(RestoreE2E, SuspendAndShellCommandsComeBackToTheAlternateScreen) {
  Dir d;
  e2e::Options o = d.options();
  o.program = "/bin/bash";
  e2e::Session s(o);
  // Job control needs a shell that runs the editor as a job of its own.
  s.start({"-c", "set -m; \"$0\"; echo; echo stopped-now; read x; fg", QV_BINARY});
  ASSERT_TRUE(ready(s)) << s.dump();
  const std::string modes_on = "\x1b[?1049h\x1b[22;0;0t\x1b[?1h\x1b=\x1b[?2004h";
  EXPECT_NE(s.output().find(modes_on), std::string::npos);
  s.keys("abc");
  ASSERT_TRUE(s.wait_row(0, "abc"));
  size_t m = s.mark();
  s.keys("^XD");
  ASSERT_TRUE(s.wait_text("stopped-now")) << s.dump();
  EXPECT_NE(s.since(m).find("\x1b[?2004l\x1b[?1l\x1b>\x1b[?1049l"), std::string::npos);
  m = s.mark();
  s.keys("<RET>");
  ASSERT_TRUE(s.wait_for([&] { return s.row(0) == "abc" && s.find("stopped-now").first == -1; })) << s.dump();
  EXPECT_NE(s.since(m).find(modes_on), std::string::npos);

  // After each kind of shell command too.
  const char* commands[] = {"^X$true<RET>", "^X!true<RET>", "^X#cat<RET>", "^X@true<RET>"};
  for (const char* c : commands) {
    SCOPED_TRACE(c);
    m = s.mark();
    s.keys(c);
    if (c[2] == '$' || c[2] == '!') {
      ASSERT_TRUE(s.wait_text("(End)")) << s.dump();
      s.keys("<SPC>");
    }
    if (c[2] == '#') {  // the buffer is changed
      ASSERT_TRUE(s.wait_text("Discard changes")) << s.dump();
      s.keys("y");
    }
    ASSERT_TRUE(s.wait_for([&] { return s.since(m).find(modes_on) != std::string::npos; })) << s.dump();
    s.settle(50);
  }
}

TEST(ClipboardE2E, KillsReachTheClipboardOnTmuxAndNotOnVt100) {
  for (const char* term : {"tmux-256color", "vt100"}) {
    SCOPED_TRACE(term);
    Dir d;
    e2e::write_file(d.d.at("c.txt"), "first line\nsecond\n");
    e2e::Session s(d.options(term));
    s.start({"c.txt"});
    ASSERT_TRUE(s.wait_row(0, "first line")) << s.dump();
    const bool tmux = std::string(term) == "tmux-256color";
    struct Step {
      std::vector<std::string> keys;  // each sent once the one before is answered
      const char* base64;             // of the whole kill buffer after the keys
    } steps[] = {
        {{"^K"}, "Zmlyc3QgbGluZQ=="},                   // "first line"
        {{"^K"}, "Zmlyc3QgbGluZQo="},                   // and its line end: one kill
        {{"M-<LT>", "M- ", "^E", "M-W"}, "c2Vjb25k"},      // copy-region of "second"
        {{"^W"}, "c2Vjb25kc2Vjb25k"},                   // kill-region, added to the copy
    };
    for (const Step& st : steps) {
      SCOPED_TRACE(st.keys.back());
      const size_t m = s.mark();
      for (const std::string& k : st.keys) s.step(k);
      s.settle(50);
      const std::string osc = std::string("\x1b]52;c;") + st.base64 + "\a";
      EXPECT_EQ(s.since(m).find(osc) != std::string::npos, tmux) << s.since(m);
      if (!tmux) {
        EXPECT_EQ(s.since(m).find("\x1b]52"), std::string::npos);
      }
    }
  }
}

}  // namespace
