// The real editor on a pty: terminal start-up failures, the tty left as it was
// found, the terminal variants (scrolling by region, by line insertion or not
// at all, no erase-to-end-of-line, standout that takes up a position), and
// how many bytes the redisplay sends.
#include "e2e/harness.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

e2e::Options qv_options(const std::string& term, bool compiled = false, int rows = 24, int cols = 80) {
  e2e::Options o = e2e::no_home();
  o.rows = rows;
  o.cols = cols;
  o.term = term;
  if (compiled) o.terminfo = term;
  return o;
}

// A file of n numbered lines in a fresh directory; returns the directory.
std::string numbered_file(int n, const std::string& name = "lines.txt") {
  std::string dir = e2e::make_temp_dir();
  std::string text;
  for (int i = 1; i <= n; ++i) text += "line " + std::to_string(i) + "\n";
  e2e::write_file(dir + "/" + name, text);
  return dir;
}

bool has_mode_line(const e2e::Session& s) { return s.find("Quarvel 4.0.15: ").first >= 0; }

TEST(DriverE2E, TerminalFailuresEndWithStatusOneAndAMessage) {
  struct Case {
    const char* term;   // null: TERM unset
    bool compiled;
    const char* message;
  } cases[] = {
      {nullptr, false, "Environment variable TERM not defined!"},
      {"qv-no-such-terminal", false, "Unknown terminal type qv-no-such-terminal!"},
      {"qv-nocup", true, "Incomplete termcap entry"},
      {"qv-huge", true, "Terminal description too big!"},
  };
  for (const auto& c : cases) {
    e2e::Options o = qv_options(c.term ? c.term : "", c.compiled);
    o.unset_term = c.term == nullptr;
    e2e::Session s(o);
    s.start();
    EXPECT_EQ(s.wait_exit(), 1) << c.message;
    EXPECT_EQ(s.row(0), c.message) << s.dump();
    // Nothing else: no screen was taken, nothing drawn.
    std::string expect = std::string(c.message) + "\r\n";
    if (std::string(c.message).find("Incomplete") == 0 || std::string(c.message).find("too big") != std::string::npos)
      expect += "\r\n";
    EXPECT_EQ(s.output(), expect);
  }
}

TEST(DriverE2E, TtySettingsAfterExitAreThoseBefore) {
  for (const char* term : {"xterm", "vt100"}) {
    std::string dir = e2e::make_temp_dir();
    e2e::Options o = qv_options(term);
    o.program = "/bin/sh";
    e2e::Session s(o);
    // Flow control on, as on a user's terminal; the editor turns it off while
    // it runs and must give it back.
    s.start({"-c", "stty ixon ixoff; stty -a >'" + dir + "/before'; \"$0\"; echo status=$?; stty -a >'" +
                       dir + "/after'; printf done; sleep 5",
             QV_BINARY});
    ASSERT_TRUE(s.wait_for([&] { return has_mode_line(s); })) << s.dump();
    s.keys("^X^C");
    ASSERT_TRUE(s.wait_text("done")) << s.dump();
    EXPECT_GE(s.find("status=0").first, 0) << s.dump();
    std::string before = e2e::read_file(dir + "/before");
    EXPECT_NE(before.find(" ixon"), std::string::npos);
    EXPECT_EQ(e2e::read_file(dir + "/after"), before) << term;
    e2e::remove_tree(dir);
  }
}

TEST(DriverE2E, FlowControlKeysReachTheEditor) {
  // ^Q quotes the next character: with IXON left on, the tty would eat it.
  e2e::Session s(qv_options("xterm"));
  s.start();
  ASSERT_TRUE(s.wait_for([&] { return has_mode_line(s); })) << s.dump();
  struct termios t = s.tty_settings();
  EXPECT_EQ(t.c_iflag & (IXON | IXOFF | IXANY), 0u);
  EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
  s.keys("a^Q^Ab");
  ASSERT_TRUE(s.wait_row(0, "a^Ab")) << s.dump();
}

// Sends keys and waits until the editor has answered them and gone quiet.
// (Keys are sent one command at a time, so that each answer can be checked.)
void step(e2e::Session& s, const std::string& keys) {
  size_t m = s.mark();
  s.keys(keys);
  s.wait_for([&] { return s.output().size() > m; });
  s.settle(50);
}

// Scrolls a long file down and up on a terminal and checks the screen against
// the file after each step; returns everything the editor sent.
std::string scroll_through(const std::string& term, bool compiled, int rows, int cols) {
  std::string dir = numbered_file(200);
  e2e::Options o = qv_options(term, compiled, rows, cols);
  o.cwd = dir;
  e2e::Session s(o);
  s.start({"lines.txt"});
  EXPECT_TRUE(s.wait_row(0, "line 1")) << s.dump();
  s.settle(50);
  int text_rows = rows - 2;  // one window, its mode line, the message line
  auto check = [&](const std::string& when) {
    std::string first = s.row(0);
    ASSERT_EQ(first.rfind("line ", 0), 0u) << when << "\n" << s.dump();
    int top = std::stoi(first.substr(5));
    for (int r = 0; r < text_rows; ++r) {
      std::string want = top + r <= 200 ? "line " + std::to_string(top + r) : "";
      ASSERT_EQ(s.row(r), want) << when << " row " << r << "\n" << s.dump();
    }
    EXPECT_TRUE(has_mode_line(s)) << when;
  };
  // To the bottom row, then past it line by line: the window moves each time.
  step(s, "^U" + std::to_string(text_rows - 1) + "^N");
  for (int i = 0; i < 4; ++i) {
    step(s, "^N");
    check("down " + std::to_string(i));
  }
  EXPECT_NE(s.row(0), "line 1") << s.dump();
  // To the top row and past it upwards.
  step(s, "^U" + std::to_string(text_rows) + "^P");
  for (int i = 0; i < 4 && s.row(0) != "line 1"; ++i) {
    step(s, "^P");
    check("up " + std::to_string(i));
  }
  // A page down and back.
  step(s, "^V");
  check("page down");
  step(s, "M-v");
  check("page up");
  step(s, "^U1^X^C");
  EXPECT_EQ(s.wait_exit(), 1);
  e2e::remove_tree(dir);
  return s.output();
}

// Whether out holds a set-scrolling-region sequence, ESC [ digits ; digits r.
bool sets_region(const std::string& out) {
  for (size_t i = out.find("\x1b["); i != std::string::npos; i = out.find("\x1b[", i + 1)) {
    size_t j = i + 2;
    auto digits = [&] {
      size_t k = j;
      while (j < out.size() && std::isdigit(static_cast<unsigned char>(out[j]))) ++j;
      return j > k;
    };
    if (digits() && j < out.size() && out[j++] == ';' && digits() && j < out.size() && out[j] == 'r')
      return true;
  }
  return false;
}
// Whether standout on (ESC [ 7 m) and off (ESC [ 2 7 m) strictly alternate:
// no so or se is ever sent for a state already in force (the first one, for
// a state not known yet, may be either).
bool standout_alternates(const std::string& out) {
  int on = -1;
  for (size_t i = out.find("\x1b["); i != std::string::npos; i = out.find("\x1b[", i + 1)) {
    if (out.compare(i, 4, "\x1b[7m") == 0) {
      if (on == 1) return false;
      on = 1;
    } else if (out.compare(i, 5, "\x1b[27m") == 0) {
      if (on == 0) return false;
      on = 0;
    }
  }
  return true;
}
bool has(const std::string& out, const char* seq) { return out.find(seq) != std::string::npos; }

TEST(DriverE2E, ScrollingIsRightOnEveryKindOfTerminal) {
  enum Method { REGION, DELINS, NONE };
  struct Case {
    const char* term;
    bool compiled;
    int rows, cols;
    Method method;
  } cases[] = {
      {"xterm", false, 24, 80, REGION},    {"vt100", false, 24, 80, REGION},
      {"xterm", false, 40, 100, REGION},   {"xterm", false, 140, 200, REGION},
      {"qv-delins", true, 24, 80, DELINS},
      {"qv-noscroll", true, 24, 80, NONE}, {"qv-noel", true, 24, 80, REGION},
      {"qv-nosf", true, 24, 80, REGION},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.term) + " " + std::to_string(c.rows) + "x" + std::to_string(c.cols));
    std::string out = scroll_through(c.term, c.compiled, c.rows, c.cols);
    // Each terminal is sent only what its description has, and the moves of
    // the screen use its way of scrolling.
    EXPECT_EQ(sets_region(out), c.method == REGION);
    EXPECT_EQ(has(out, "\x1b[L") && has(out, "\x1b[M"), c.method == DELINS);
    if (c.method == REGION) {
      EXPECT_TRUE(has(out, "\x1bM"));  // reverse scroll on the way up
    }
    if (std::string(c.term) != "vt100") {
      EXPECT_TRUE(standout_alternates(out));
      EXPECT_TRUE(has(out, "\x1b[7m"));
    }
    if (std::string(c.term) == "qv-noel") {
      EXPECT_FALSE(has(out, "\x1b[K"));
    }
  }
}

TEST(DriverE2E, ScrollVariableTellsWhetherTheTerminalCanScroll) {
  struct Case {
    const char* term;
    bool compiled;
    const char* value;
  } cases[] = {{"xterm", false, "TRUE"}, {"qv-delins", true, "TRUE"}, {"qv-noscroll", true, "FALSE"}};
  for (const auto& c : cases) {
    e2e::Session s(qv_options(c.term, c.compiled));
    s.start();
    ASSERT_TRUE(s.wait_for([&] { return has_mode_line(s); })) << s.dump();
    s.keys("M-xexecute-command-line<RET>");
    ASSERT_TRUE(s.wait_text(": ")) << s.dump();
    s.keys("write-message $scroll<RET>");
    EXPECT_TRUE(s.wait_row(23, c.value)) << c.term << "\n" << s.dump();
  }
}

TEST(DriverE2E, WindowSizeAtStartAndAfterAResize) {
  // The size the terminal reports wins over the description's 24 lines.
  e2e::Session s(qv_options("vt100", false, 30, 90));
  s.start();
  ASSERT_TRUE(s.wait_for([&] { return s.find("Quarvel 4.0.15: ").first == 28; })) << s.dump();
  s.settle();
  EXPECT_EQ(s.row(28).size(), 90u) << s.dump();
  s.resize(20, 70);
  ASSERT_TRUE(s.wait_for([&] { return s.find("Quarvel 4.0.15: ").first == 18; })) << s.dump();
  s.settle();
  EXPECT_EQ(s.row(18).size(), 70u) << s.dump();
  s.keys("hello");
  ASSERT_TRUE(s.wait_row(0, "hello")) << s.dump();
}

TEST(DriverE2E, StandoutThatTakesUpAPositionIsNotUsed) {
  e2e::Session s(qv_options("qv-sg1", true));
  s.start();
  ASSERT_TRUE(s.wait_for([&] { return has_mode_line(s); })) << s.dump();
  s.settle();
  auto [row, col] = s.find("Quarvel 4.0.15: ");
  EXPECT_EQ(s.reverse_row(row), std::string(80, ' '));
  EXPECT_EQ(s.output().find("\x1b[7m"), std::string::npos);

  e2e::Session x(qv_options("xterm"));
  x.start();
  ASSERT_TRUE(x.wait_for([&] { return has_mode_line(x); })) << x.dump();
  x.settle();
  EXPECT_EQ(x.reverse_row(x.find("Quarvel 4.0.15: ").first), std::string(80, 'R'));
}

TEST(DriverE2E, TypingAtTheEndOfALineSendsFewBytes) {
  e2e::Session s(qv_options("xterm"));
  s.start();
  ASSERT_TRUE(s.wait_for([&] { return has_mode_line(s); })) << s.dump();
  s.keys("a");  // the first change also redraws the mode line
  ASSERT_TRUE(s.wait_row(0, "a"));
  s.settle();
  for (const char* k : {"b", "c", "d"}) {
    size_t m = s.mark();
    s.keys(k);
    ASSERT_TRUE(s.wait_for([&] { return s.row(0).back() == *k; })) << s.dump();
    s.settle();
    EXPECT_LE(s.since(m).size(), 12u) << "typing " << k;
  }
  EXPECT_EQ(s.row(0), "abcd");
}

}  // namespace
