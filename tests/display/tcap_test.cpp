// The terminal driver on a real pseudo-terminal: standard input and output are
// pointed at the pty's slave side, and what the driver sends is read from the
// master side byte for byte.
#include "display/display.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/app.h"
#include "terminfo_entry.h"

namespace {

using qv::TRUE;
using qv::FALSE;

using qvtest::compile_entry;

// Standard input and output on a pty slave for the duration of a test.
class PtyTest : public ::testing::Test {
 protected:
  void SetUp() override { open_pty(24, 80); }

  void open_pty(int rows, int cols) {
    struct winsize ws {};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, &ws), 0);
    // What the test program has buffered for its own output goes out before
    // the pty takes the place of stdout, and the editor's after: neither may
    // land on the other side (in one process with every test, a buffer full of
    // earlier tests' output would fill the pty that nobody reads).
    std::fflush(stdout);
    saved_in = dup(0);
    saved_out = dup(1);
    dup2(slave, 0);
    dup2(slave, 1);
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    ASSERT_EQ(tcgetattr(slave, &before), 0);
    before_flags = fcntl(slave, F_GETFL);
  }

  void TearDown() override {
    std::fflush(stdout);
    dup2(saved_in, 0);
    dup2(saved_out, 1);
    close(saved_in);
    close(saved_out);
    close(slave);
    close(master);
    if (!terminfo.empty()) std::system(("rm -rf " + terminfo).c_str());
  }

  void use_terminal(const std::string& name, bool compiled) {
    setenv("TERM", name.c_str(), 1);
    if (compiled) {
      terminfo = compile_entry(name);
      setenv("TERMINFO", terminfo.c_str(), 1);
    } else {
      unsetenv("TERMINFO");
    }
  }

  // Everything the driver has sent so far (after a flush).
  std::string drain() {
    std::string out;
    for (;;) {
      struct pollfd p {master, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) return out;
      char buf[1024];
      ssize_t n = read(master, buf, sizeof buf);
      if (n <= 0) return out;
      out.append(buf, static_cast<size_t>(n));
    }
  }

  // Types characters and waits until the slave side can read them.
  void type(const std::string& s) {
    ASSERT_EQ(write(master, s.data(), s.size()), static_cast<ssize_t>(s.size()));
    struct pollfd p {slave, POLLIN, 0};
    ASSERT_EQ(poll(&p, 1, 2000), 1);
  }

  int master = -1, slave = -1, saved_in = -1, saved_out = -1;
  struct termios before {};
  int before_flags = 0;
  std::string terminfo;
};

bool same_settings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 &&
         cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

TEST_F(PtyTest, OpenEntersRawModeWithoutFlowControlAndCloseRestoresAll) {
  use_terminal("xterm", false);
  // Flow control on beforehand, as a user's terminal usually has it.
  struct termios t = before;
  t.c_iflag |= IXON | IXOFF | IXANY;
  ASSERT_EQ(tcsetattr(slave, TCSANOW, &t), 0);
  tcgetattr(slave, &before);

  qv::tcapopen();
  struct termios raw {};
  tcgetattr(slave, &raw);
  EXPECT_EQ(raw.c_iflag, 0u);
  EXPECT_EQ(raw.c_oflag, 0u);
  EXPECT_EQ(raw.c_lflag, 0u);
  EXPECT_EQ(raw.c_cflag, before.c_cflag);
  EXPECT_EQ(raw.c_cc[VMIN], 1);
  EXPECT_EQ(raw.c_cc[VTIME], 0);
  EXPECT_EQ(qv::ttrow, 999);
  EXPECT_EQ(qv::ttcol, 999);
  EXPECT_EQ(qv::term.last_row, 23);
  EXPECT_EQ(qv::term.cols, 80);
  EXPECT_GE(qv::term.max_rows, 127);
  EXPECT_GE(qv::term.max_cols, 127);

  // The typeahead test leaves standard input in no-delay mode; close must
  // still give back the flags found at open.
  EXPECT_FALSE(qv::typahead());
  EXPECT_NE(fcntl(0, F_GETFL) & O_NONBLOCK, 0);
  qv::tcapclose();
  struct termios after {};
  tcgetattr(slave, &after);
  EXPECT_TRUE(same_settings(after, before));
  EXPECT_EQ(fcntl(0, F_GETFL), before_flags);
  // close parks the cursor on the last row, turns bracketed paste (BD) and
  // keypad mode (ke) off and leaves the screen (te).
  EXPECT_EQ(drain(), "\x1b[24;1H\x1b[?2004l\x1b[?1l\x1b>\x1b[?1049l\x1b[23;0;0t");
}

TEST_F(PtyTest, OpenAgainWithoutCloseStillRestoresTheUsersSettings) {
  // The continue signal reopens the terminal; after a stop from outside there
  // was no close before it.
  use_terminal("xterm", false);
  qv::tcapopen();
  EXPECT_FALSE(qv::typahead());
  qv::tcapopen();
  EXPECT_EQ(fcntl(0, F_GETFL) & O_NONBLOCK, 0);
  qv::tcapclose();
  struct termios after {};
  tcgetattr(slave, &after);
  EXPECT_TRUE(same_settings(after, before));
  EXPECT_EQ(fcntl(0, F_GETFL), before_flags);
}

TEST_F(PtyTest, OperationsSendTheCapabilityStrings) {
  use_terminal("xterm", false);
  qv::tcapopen();
  drain();
  qv::tcapkopen();
  // The screen (ti), keypad mode (ks), bracketed paste (BE) and SGR mouse reporting.
  EXPECT_EQ(drain(), "\x1b[?1049h\x1b[22;0;0t\x1b[?1h\x1b=\x1b[?2004h\x1b[?1000h\x1b[?1002h\x1b[?1006h");
  EXPECT_STREQ(qv::sres, "NORMAL");

  qv::term.move(2, 5);
  qv::term.erase_eol();
  qv::term.erase_eop();
  qv::term.beep();
  qv::term.flush();
  EXPECT_EQ(drain(), "\x1b[3;6H\x1b[K\x1b[H\x1b[2J\a");
  EXPECT_EQ(qv::term.set_resolution("CGA"), qv::STATUS_TRUE);
  EXPECT_STREQ(qv::sres, "NORMAL");
}

TEST_F(PtyTest, NoPaddingIsSent) {
  // vt100's strings carry delays ($<50> on clear); the line speed stays 0, so
  // none of them turns into pad characters.
  use_terminal("vt100", false);
  qv::tcapopen();
  drain();
  qv::term.erase_eop();
  qv::term.move(0, 0);
  qv::term.erase_eol();
  qv::term.flush();
  EXPECT_EQ(drain(), "\x1b[H\x1b[J\x1b[1;1H\x1b[K");
}

TEST_F(PtyTest, ReverseSendsOnlyChangesOfTheStandoutState) {
  use_terminal("xterm", false);
  qv::tcapopen();
  EXPECT_TRUE(qv::revexist);
  drain();
  qv::term.reverse(1);
  qv::term.reverse(1);
  qv::term.put_char('x');
  qv::term.reverse(0);
  qv::term.reverse(0);
  qv::term.flush();
  EXPECT_EQ(drain(), "\x1b[7mx\x1b[27m");
}

TEST_F(PtyTest, ScrollByRegion) {
  use_terminal("xterm", false);
  qv::tcapopen();
  ASSERT_EQ(qv::term.scroll, qv::tcapscroll_reg);
  drain();
  const std::string nul(1, '\0');
  struct Case {
    int from, to, count;
    std::string bytes;
  } cases[] = {
      // Rows 5..14 move up to 3..12: region 3..14, two scrolls forward at its bottom.
      {5, 3, 10, nul + "\x1b[4;15r\x1b[15;1H\n\n" + nul + "\x1b[1;24r"},
      // Rows 3..12 move down to 4..13: region 3..13, one reverse scroll at its top.
      {3, 4, 10, nul + "\x1b[4;14r\x1b[4;1H\x1bM" + nul + "\x1b[1;24r"},
      // Nothing moves: nothing at all is sent, not even the region reset.
      {7, 7, 5, ""},
  };
  for (const auto& c : cases) {
    qv::term.scroll(c.from, c.to, c.count);
    qv::term.flush();
    EXPECT_EQ(drain(), c.bytes) << c.from << "->" << c.to;
  }
}

TEST_F(PtyTest, ScrollByLineInsertionOnATerminalWithoutRegion) {
  use_terminal("qv-delins", true);
  qv::tcapopen();
  ASSERT_EQ(qv::term.scroll, qv::tcapscroll_delins);
  drain();
  struct Case {
    int from, to, count;
    std::string bytes;
  } cases[] = {
      {5, 3, 10, "\x1b[4;1H\x1b[M\x1b[M\x1b[14;1H\x1b[L\x1b[L"},
      {3, 4, 10, "\x1b[14;1H\x1b[M\x1b[4;1H\x1b[L"},
      {6, 6, 2, ""},
  };
  for (const auto& c : cases) {
    qv::term.scroll(c.from, c.to, c.count);
    qv::term.flush();
    EXPECT_EQ(drain(), c.bytes) << c.from << "->" << c.to;
  }
}

TEST_F(PtyTest, TerminalVariants) {
  struct Case {
    const char* entry;
    void (*scroll)(int, int, int);
    int eolexist, revexist;
  } cases[] = {
      {"qv-noscroll", nullptr, TRUE, TRUE},
      {"qv-noel", qv::tcapscroll_reg, FALSE, TRUE},
      {"qv-sg1", qv::tcapscroll_reg, TRUE, FALSE},
      {"qv-nosf", qv::tcapscroll_reg, TRUE, TRUE},
  };
  for (const auto& c : cases) {
    qv::eolexist = TRUE;
    qv::revexist = FALSE;
    use_terminal(c.entry, true);
    qv::tcapopen();
    EXPECT_EQ(qv::term.scroll, c.scroll) << c.entry;
    EXPECT_EQ(qv::eolexist, c.eolexist) << c.entry;
    EXPECT_EQ(qv::revexist, c.revexist) << c.entry;
    qv::tcapclose();
    std::system(("rm -rf " + terminfo).c_str());
    terminfo.clear();
  }
}

TEST_F(PtyTest, StandoutThatTakesUpAPositionIsNeverSent) {
  use_terminal("qv-sg1", true);
  qv::tcapopen();
  drain();
  qv::term.reverse(1);
  qv::term.put_char('x');
  qv::term.reverse(0);
  qv::term.flush();
  EXPECT_EQ(drain(), "x");
}

TEST_F(PtyTest, MissingScrollForwardIsANewline) {
  use_terminal("qv-nosf", true);
  qv::tcapopen();
  drain();
  qv::term.scroll(4, 2, 3);
  qv::term.flush();
  const std::string nul(1, '\0');
  EXPECT_EQ(drain(), nul + "\x1b[3;7r\x1b[7;1H\n\n" + nul + "\x1b[1;24r");
}

TEST_F(PtyTest, ReopenKeepsEolexistCleared) {
  use_terminal("qv-noel", true);
  qv::tcapopen();
  EXPECT_FALSE(qv::eolexist);
  qv::tcapclose();
  std::system(("rm -rf " + terminfo).c_str());
  use_terminal("xterm", false);
  qv::tcapopen();
  EXPECT_FALSE(qv::eolexist);
  // The entry's erase to end of line was read all the same.
  drain();
  qv::term.erase_eol();
  qv::term.flush();
  EXPECT_EQ(drain(), "\x1b[K");
}

TEST_F(PtyTest, TypeaheadKeepsWhatItReadForTheNextReads) {
  use_terminal("xterm", false);
  qv::tcapopen();
  type("xy");
  EXPECT_TRUE(qv::typahead());
  EXPECT_TRUE(qv::typahead());  // the queued one; no second read
  EXPECT_EQ(qv::kbdq, 'x');
  EXPECT_EQ(qv::ttgetc(), 'x');
  EXPECT_TRUE(qv::ttwait(0));  // "y" came with "x" and waits
  EXPECT_EQ(qv::ttgetc(), 'y');
  EXPECT_FALSE(qv::ttwait(0));
  // The next read from the terminal puts standard input back to blocking.
  type("\xe9");
  EXPECT_EQ(qv::ttgetc(), 0xE9);  // bytes above 127 come back as 128..255
  EXPECT_EQ(fcntl(0, F_GETFL) & O_NONBLOCK, 0);
  qv::tcapclose();
}

// Looking for one typed key (the abort key during long work) takes only that
// key out of the input; the others come afterwards in the order typed.
TEST_F(PtyTest, TakeRemovesOneTypedKeyAndKeepsTheRest) {
  use_terminal("xterm", false);
  qv::tcapopen();
  EXPECT_EQ(qv::term.take_key, &qv::ttake);
  type("ab\x07" "cd");
  EXPECT_TRUE(qv::typahead());  // "a" read ahead of the others
  EXPECT_EQ(qv::ttake(7), qv::TRUE);
  EXPECT_EQ(qv::ttake(7), qv::FALSE);  // there was one
  EXPECT_EQ(qv::ttake('a'), qv::TRUE);  // the one read ahead counts too
  EXPECT_EQ(qv::ttgetc(), 'b');
  EXPECT_EQ(qv::ttgetc(), 'c');
  EXPECT_TRUE(qv::typahead());
  EXPECT_EQ(qv::ttgetc(), 'd');
  EXPECT_EQ(qv::ttake(7), qv::FALSE);  // nothing typed: no wait
  type("e");
  EXPECT_EQ(qv::ttgetc(), 'e');
  qv::tcapclose();
}

TEST_F(PtyTest, FlushWaitsOutAFullTerminalInNoDelayMode) {
  // With no-delay input (which is shared with output on one terminal) a full
  // pty makes writes fail with EAGAIN; nothing may be lost.
  use_terminal("xterm", false);
  qv::tcapopen();
  drain();
  EXPECT_FALSE(qv::typahead());
  std::string sent;
  for (int i = 0; i < 200000; ++i) sent += static_cast<char>('a' + i % 26);
  std::string got;
  pid_t reader = fork();
  if (reader == 0) {
    // Read slowly so that the writer meets a full buffer.
    std::string all;
    while (all.size() < sent.size()) {
      struct pollfd p {master, POLLIN, 0};
      poll(&p, 1, 1000);
      char buf[512];
      ssize_t n = read(master, buf, sizeof buf);
      if (n > 0) all.append(buf, static_cast<size_t>(n));
      if (n == 0) break;
    }
    _exit(all == sent ? 0 : 1);
  }
  for (char c : sent) qv::ttputc(static_cast<unsigned char>(c));
  qv::ttflush();
  int st = 0;
  waitpid(reader, &st, 0);
  EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
  qv::tcapclose();
}

TEST(TtyFlush, AFailedWriteEndsTheProcessWithTheErrorNumber) {
  pid_t pid = fork();
  if (pid == 0) {
    signal(SIGPIPE, SIG_IGN);
    int fds[2];
    if (pipe(fds) != 0) _exit(100);
    close(fds[0]);  // nobody reads: writing fails with EPIPE
    dup2(fds[1], 1);
    qv::ttputc('x');
    qv::ttflush();
    qv::run_noted_signals();  // the end comes at the safe point, after any saves
    _exit(0);
  }
  int st = 0;
  waitpid(pid, &st, 0);
  ASSERT_TRUE(WIFEXITED(st));
  EXPECT_EQ(WEXITSTATUS(st), EPIPE);
}

TEST(TtyOutput, CollectsUpTo128CharactersBeforeWriting) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  int saved = dup(1);
  dup2(fds[1], 1);
  fcntl(fds[0], F_SETFL, O_NONBLOCK);
  char buf[512];
  for (int i = 0; i < 128; ++i) qv::ttputc('a');
  EXPECT_EQ(read(fds[0], buf, sizeof buf), -1);  // all still buffered
  qv::ttputc('b');                                 // the 129th writes the first 128
  EXPECT_EQ(read(fds[0], buf, sizeof buf), 128);
  qv::ttflush();
  ASSERT_EQ(read(fds[0], buf, sizeof buf), 1);
  EXPECT_EQ(buf[0], 'b');
  dup2(saved, 1);
  close(saved);
  close(fds[0]);
  close(fds[1]);
}

// Runs tcapopen in a child whose standard output is a pipe; returns the exit
// status and what it wrote.
std::pair<int, std::string> open_in_child(const char* term_name, const std::string& dir) {
  int fds[2];
  if (pipe(fds) != 0) return {-1, ""};
  pid_t pid = fork();
  if (pid == 0) {
    int m, s;
    struct winsize ws {};  // no window size: the description decides
    if (openpty(&m, &s, nullptr, nullptr, &ws) == 0) dup2(s, 0);
    dup2(fds[1], 1);
    close(fds[0]);
    if (term_name)
      setenv("TERM", term_name, 1);
    else
      unsetenv("TERM");
    if (!dir.empty())
      setenv("TERMINFO", dir.c_str(), 1);
    else
      unsetenv("TERMINFO");
    qv::tcapopen();
    _exit(0);
  }
  close(fds[1]);
  std::string out;
  char buf[256];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int st = 0;
  waitpid(pid, &st, 0);
  return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, out};
}

// (The line and column count failures cannot be produced with this termcap
// library: it answers 24 and 80 for a description without li or co.)
TEST(TcapOpenFailures, MessagesOnStandardOutputAndStatusOne) {
  struct Case {
    const char* term;   // null: TERM unset
    bool compiled;      // one of the test entries
    const char* message;
  } cases[] = {
      {nullptr, false, "Environment variable TERM not defined!\n"},
      {"qv-no-such-terminal", false, "Unknown terminal type qv-no-such-terminal!\n"},
      {"qv-nocup", true, "Incomplete termcap entry\n\n"},
      {"qv-huge", true, "Terminal description too big!\n\n"},
  };
  for (const auto& c : cases) {
    std::string dir = c.compiled ? compile_entry(c.term) : "";
    auto [status, out] = open_in_child(c.term, dir);
    EXPECT_EQ(status, 1) << (c.term ? c.term : "(unset)");
    EXPECT_EQ(out, c.message);
    if (!dir.empty()) std::system(("rm -rf " + dir).c_str());
  }
}

TEST(TcapOpenFailures, RealDescriptionsFitTheArea) {
  for (const char* name : {"xterm", "vt100", "xterm-256color", "screen", "linux"}) {
    auto [status, out] = open_in_child(name, "");
    EXPECT_EQ(status, 0) << name << ": " << out;
  }
}

}  // namespace

// Going from inside a row to the start of the next one sends "\r\n" where the
// terminal's cursor-down is a newline and the cursor is known and inside the
// screen; every other move is a full address.
TEST_F(PtyTest, MoveToTheNextRowStartIsACarriageReturnAndNewline) {
  struct Case {
    int from_row, from_col, to_row, to_col;
    const char* sent;
  } cases[] = {
      {4, 10, 5, 0, "\r\n"},
      {4, 0, 5, 0, "\r\n"},
      {22, 79, 23, 0, "\r\n"},           // onto the message line: no scroll
      {4, 80, 5, 0, "\x1b[6;1H"},        // past the last column terminals differ
      {-1, -1, 5, 0, "\x1b[6;1H"},       // after a scroll the cursor is unknown
      {999, 999, 0, 0, "\x1b[1;1H"},     // after opening likewise
      {4, 10, 5, 1, "\x1b[6;2H"},
      {4, 10, 6, 0, "\x1b[7;1H"},
      {5, 10, 4, 0, "\x1b[5;1H"},
  };
  use_terminal("xterm", false);
  qv::tcapopen();
  drain();
  for (const Case& c : cases) {
    qv::ttrow = c.from_row;
    qv::ttcol = c.from_col;
    qv::movecursor(c.to_row, c.to_col);
    qv::term.flush();
    EXPECT_EQ(drain(), c.sent) << c.from_row << "," << c.from_col << " -> " << c.to_row << "," << c.to_col;
    EXPECT_EQ(qv::ttrow, c.to_row);
    EXPECT_EQ(qv::ttcol, c.to_col);
  }
  qv::tcapclose();

  use_terminal("qv-noscroll", true);  // no cursor-down capability
  qv::tcapopen();
  drain();
  qv::ttrow = 4;
  qv::ttcol = 10;
  qv::movecursor(5, 0);
  qv::term.flush();
  EXPECT_EQ(drain(), "\x1b[6;1H");
  qv::tcapclose();
}

TEST_F(PtyTest, ClipboardOnlyWhereTheDescriptionHasMsAndUpToTheLimit) {
  use_terminal("tmux-256color", false);
  qv::tcapopen();
  drain();
  EXPECT_TRUE(qv::tcapclipboard("hello\n", 6));
  EXPECT_EQ(drain(), "\x1b]52;c;aGVsbG8K\a");  // base64 of "hello\n"
  const std::string over(qv::CLIPBOARD_MAX + 1, 'x');
  EXPECT_FALSE(qv::tcapclipboard(over.data(), over.size()));
  EXPECT_EQ(drain(), "");
  qv::tcapclose();

  use_terminal("vt100", false);
  qv::tcapopen();
  drain();
  EXPECT_FALSE(qv::tcapclipboard("hello\n", 6));
  EXPECT_EQ(drain(), "");
  qv::tcapclose();
}

TEST_F(PtyTest, BracketedPasteFromTheDescriptionOrTheTerminalsName) {
  struct Case {
    const char* term;
    bool paste;
  } cases[] = {{"xterm", true}, {"tmux-256color", true}, {"screen", true},
               {"rxvt-unicode", true}, {"vt100", false}, {"linux", false}};
  for (const Case& c : cases) {
    use_terminal(c.term, false);
    qv::tcapopen();
    drain();
    qv::tcapkopen();
    const std::string on = drain();
    EXPECT_EQ(qv::paste_enabled, c.paste ? qv::TRUE : qv::FALSE) << c.term;
    EXPECT_EQ(on.find("\x1b[?2004h") != std::string::npos, c.paste) << c.term;
    qv::tcapclose();
    EXPECT_EQ(drain().find("\x1b[?2004l") != std::string::npos, c.paste) << c.term;
  }
}

namespace {

// A face change on a real entry: what tcapface sends, step by step.
struct FaceStep {
  qv::face f;
  const char* sent;
};
struct FaceCase {
  const char* name;
  const char* term;
  const char* no_color;   // NO_COLOR, or null for unset
  const char* colorterm;  // COLORTERM, or null
  std::vector<FaceStep> steps;
};

const qv::face RED = qv::make_face(qv::palette_colour(1), 0);
const qv::face RED_BOLD = RED | qv::FACE_BOLD;
const qv::face ON_BLUE = qv::make_face(0, qv::palette_colour(4));
const qv::face PINK = qv::make_face(qv::palette_colour(204), 0);
const qv::face RGB = qv::make_face(qv::COLOUR_RGB | 0x010203, 0);

const FaceCase FACE_CASES[] = {
    {"xterm-256color sends each change once", "xterm-256color", nullptr, nullptr,
     {{RED, "\x1b[31m"}, {RED, ""}, {RED_BOLD, "\x1b[1m"}, {RED, "\x1b[0m\x1b[31m"},
      {ON_BLUE, "\x1b[0m\x1b[44m"}, {PINK, "\x1b[0m\x1b[38;5;204m"}, {0, "\x1b[0m"}}},
    {"standout alone starts and ends as the mode line's does", "xterm-256color", nullptr, nullptr,
     {{qv::FACE_REVERSE, "\x1b[7m"}, {0, "\x1b[27m"}, {qv::FACE_UNDERLINE, "\x1b[4m"}, {0, "\x1b[0m"}}},
    {"NO_COLOR keeps the attributes and drops the colours", "xterm-256color", "1", nullptr,
     {{RED, ""}, {RED_BOLD, "\x1b[1m"}, {0, "\x1b[0m"}}},
    {"an empty NO_COLOR changes nothing", "xterm-256color", "", nullptr, {{RED, "\x1b[31m"}}},
    {"24-bit only where COLORTERM says so", "xterm-256color", nullptr, "truecolor",
     {{RGB, "\x1b[38;2;1;2;3m"}}},
    {"else the nearest palette colour", "xterm-256color", nullptr, nullptr, {{RGB, "\x1b[38;5;16m"}}},
    {"a bright colour on an 8-colour terminal", "xterm", nullptr, nullptr,
     {{qv::make_face(qv::palette_colour(9), 0), "\x1b[31m"}}},
    {"vt100: no colour at all, reverse by standout", "vt100", nullptr, nullptr,
     {{RED, ""}, {qv::FACE_REVERSE, "\x1b[7m"}, {0, "\x1b[m"}}},
};

std::string printable(const std::string& s) {
  std::string r;
  for (char ch : s) r += ch == '\x1b' ? std::string("\\e") : std::string(1, ch);
  return r;
}

class FaceTest : public PtyTest, public ::testing::WithParamInterface<FaceCase> {};

TEST_P(FaceTest, SendsOnlyWhatChanges) {
  const FaceCase& c = GetParam();
  use_terminal(c.term, false);
  if (c.no_color) setenv("NO_COLOR", c.no_color, 1); else unsetenv("NO_COLOR");
  if (c.colorterm) setenv("COLORTERM", c.colorterm, 1); else unsetenv("COLORTERM");
  qv::tcapopen();
  qv::ttflush();
  drain();
  int i = 0;
  for (const FaceStep& st : c.steps) {
    qv::tcapface(st.f);
    qv::ttflush();
    const std::string out = drain();
    // Standard output is the pty: a failure shows its bytes on standard error.
    if (out != st.sent) std::fprintf(stderr, "step %d sent %s\n", i, printable(out).c_str());
    EXPECT_EQ(out, st.sent) << "step " << i;
    ++i;
  }
  qv::tcapface(0);
  qv::tcapclose();
  drain();
  unsetenv("NO_COLOR");
  unsetenv("COLORTERM");
}

INSTANTIATE_TEST_SUITE_P(Faces, FaceTest, ::testing::ValuesIn(FACE_CASES),
                         [](const ::testing::TestParamInfo<FaceCase>& i) { return std::to_string(i.index); });

}  // namespace

// Mouse reporting where the description has kmous or XM or the name is one
// that pastes; on with the screen, off when it is left, and $mouse (here its
// global) keeps it off, switched at once while the screen is taken.
TEST_F(PtyTest, MouseReportingFromTheDescriptionOrTheTerminalsName) {
  const std::string on = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
  const std::string off = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
  struct Case {
    const char* term;
    bool mouse;
  } cases[] = {{"xterm", true}, {"tmux-256color", true}, {"screen", true}, {"rxvt-unicode", true},
               {"linux", true},  // its description has kmous
               {"vt100", false}, {"vt220", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    use_terminal(c.term, false);
    qv::tcapopen();
    drain();
    EXPECT_EQ(qv::mouse_capable, c.mouse ? qv::TRUE : qv::FALSE);
    qv::tcapkopen();
    EXPECT_EQ(drain().find(on) != std::string::npos, c.mouse);
    EXPECT_EQ(qv::mouse_reporting(), c.mouse ? qv::TRUE : qv::FALSE);
    qv::tcapclose();
    EXPECT_EQ(drain().find(off) != std::string::npos, c.mouse);
    EXPECT_EQ(qv::mouse_reporting(), qv::FALSE);
  }
  use_terminal("xterm", false);
  qv::tcapopen();
  qv::mouse_enabled = qv::FALSE;
  drain();
  qv::tcapkopen();
  EXPECT_EQ(drain().find("\x1b[?100"), std::string::npos);
  qv::mouse_enabled = qv::TRUE;
  qv::tcapmouse(qv::TRUE);
  qv::tcapmouse(qv::TRUE);  // already on: nothing more
  qv::term.flush();
  EXPECT_EQ(drain(), on);
  qv::mouse_enabled = qv::FALSE;
  qv::tcapmouse(qv::TRUE);
  qv::term.flush();
  EXPECT_EQ(drain(), off);
  qv::mouse_enabled = qv::TRUE;
  qv::tcapclose();
  drain();
}
