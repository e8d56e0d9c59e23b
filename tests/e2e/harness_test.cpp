// The harness itself, driven against small shell programs: rendering, the
// window size and TERM given to the program, key translation, exit statuses
// and compiled terminfo entries.
#include "e2e/harness.h"

#include <gtest/gtest.h>

namespace {

// The program is a shell, so each test passes its own script to start() as "-c" and a string; TERM
// keeps its default, xterm.
e2e::Options sh_options(int rows = 24, int cols = 80) {
  e2e::Options o;
  o.rows = rows;
  o.cols = cols;
  o.program = "/bin/sh";
  return o;
}

TEST(Harness, RendersCursorAddressingAndReverseVideo) {
  e2e::Session s(sh_options());
  // The escape counts from 1 and the harness from 0, so 3;5 is row 2, column 4: "hello" fills
  // columns 4 to 8, "rev" 9 to 11, and the cursor rests at 12.
  s.start({"-c", "printf '\\033[2J\\033[3;5Hhello\\033[7mrev\\033[m'; sleep 5"});
  ASSERT_TRUE(s.wait_text("hellorev")) << s.dump();
  EXPECT_EQ(s.row(2), "    hellorev");
  EXPECT_EQ(s.find("hello"), std::make_pair(2, 4));
  EXPECT_FALSE(s.reverse_at(2, 8));
  EXPECT_TRUE(s.reverse_at(2, 9));
  EXPECT_EQ(s.cursor(), std::make_pair(2, 12));
  EXPECT_TRUE(s.wait_cursor(2, 12, 100));
  EXPECT_FALSE(s.wait_cursor(0, 0, 100));
}

TEST(Harness, ProgramSeesSizeAndTerm) {
  e2e::Session s(sh_options(30, 100));
  // The read holds the shell open until Return is sent, and its success becomes the exit status 0.
  s.start({"-c", "printf '%s %s' \"$(stty size)\" \"$TERM\"; read x"});
  ASSERT_TRUE(s.wait_text("30 100 xterm")) << s.dump();
  s.keys("<RET>");
  EXPECT_EQ(s.wait_exit(), 0);
}

TEST(Harness, ResizeSignalsTheProgram) {
  e2e::Session s(sh_options(24, 80));
  // "ready" is printed after the trap is set, since a SIGWINCH before that would be ignored. The
  // shell runs a trap only between commands, hence the short sleeps.
  s.start({"-c", "trap 'printf \"now %s.\" \"$(stty size)\"' WINCH; printf ready; while :; do sleep 0.05; done"});
  ASSERT_TRUE(s.wait_text("ready"));
  s.resize(30, 100);
  ASSERT_TRUE(s.wait_text("now 30 100.")) << s.dump();
  EXPECT_EQ(s.screen().size(), 30u);
  EXPECT_EQ(s.row_raw(0).size(), 100u);
}

TEST(Harness, UnsetTermAndExitStatus) {
  e2e::Options o = sh_options();
  o.unset_term = true;
  e2e::Session s(o);
  // ${TERM+x} gives "x" even for an empty TERM, so status 7 means the variable is truly absent.
  s.start({"-c", "test -z \"${TERM+x}\" && exit 7; exit 1"});
  EXPECT_EQ(s.wait_exit(), 7);
}

TEST(Harness, KeyNotationTable) {
  // "\x1b" "f" is split because f is a hex digit and would otherwise join the escape.
  struct Case {
    const char* keys;
    std::string bytes;
  } cases[] = {
      {"^X^F", "\x18\x06"},          {"M-f", "\x1b" "f"},     {"M-^F", "\x1b\x06"},
      {"^[", "\x1b"},                {"^?", "\x7f"},          {"ab c", "ab c"},
      {"<RET><ESC><TAB>", "\r\x1b\t"}, {"<UP><LEFT>", "\x1b[A\x1b[D"},
      {"<PGDN>", "\x1b[6~"},         {"<LT>x>", "<x>"},       {"M-<UP>", "\x1b\x1b[A"},
  };
  for (const auto& c : cases) EXPECT_EQ(e2e::key_bytes(c.keys), c.bytes) << c.keys;
  EXPECT_THROW(e2e::key_bytes("<NOSUCH>"), std::invalid_argument);
  EXPECT_THROW(e2e::key_bytes("<RET"), std::invalid_argument);
}

TEST(Harness, KeysArriveAsBytes) {
  e2e::Session s(sh_options());
  // dd takes exactly four bytes, even if they arrive separately; with echo off, the hex text can
  // come only from od.
  s.start({"-c", "stty raw -echo; v=$(dd bs=1 count=4 2>/dev/null | od -An -tx1); printf '[%s]' \"$v\"; sleep 5"});
  // Wait until the program has switched the line to raw mode before typing.
  ASSERT_TRUE(s.wait_for([&] { return !(s.tty_settings().c_lflag & ICANON); }));
  s.keys("^X^FM-q");
  ASSERT_TRUE(s.wait_text("18 06 1b 71")) << s.dump();
}

TEST(Harness, CompiledTerminfoEntryIsFound) {
  e2e::Options o = sh_options();
  o.term = "qv-delins";
  o.terminfo = "qv-delins";
  e2e::Session s(o);
  // Having il1 but no csr shows that the compiled entry itself is in use.
  s.start({"-c", "infocmp -1 >/dev/null 2>&1 && tput il1 >/dev/null && ! tput csr 0 1 >/dev/null && printf found; sleep 5"});
  ASSERT_TRUE(s.wait_text("found")) << s.dump();
}

TEST(Harness, WaitTimesOutWithoutOutput) {
  e2e::Session s(sh_options());
  s.start({"-c", "sleep 5"});
  EXPECT_FALSE(s.wait_text("never", 200));
  EXPECT_EQ(s.wait_exit(100), -1);  // still running
}

TEST(Harness, CountsOutputBytes) {
  e2e::Session s(sh_options());
  s.start({"-c", "printf abc; read x; printf defgh; sleep 5"});
  ASSERT_TRUE(s.wait_text("abc"));
  // The shell is blocked in read here, so only the echo and the second text can follow the mark.
  size_t m = s.mark();
  s.keys("<RET>");
  ASSERT_TRUE(s.wait_text("defgh"));
  // The echoed return arrives as CR LF before the new text.
  EXPECT_EQ(s.since(m), "\r\ndefgh");
}

}  // namespace
