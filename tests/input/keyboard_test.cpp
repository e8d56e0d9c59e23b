// Key decoding and keyboard macro recording/playback, fed from the in-memory
// terminal.
#include "input/input.h"

#include <gtest/gtest.h>

#include <string>

#include "display/display.h"
#include "support/memterm.h"

namespace {

using qvtest::mem;

// Types bytes into the in-memory terminal and checks the codes that come out, and how keyboard
// macros are recorded and played. tgetc hands out single characters, from the terminal or, during
// playback, from kbdm; getcmd joins prefixes and escape sequences into one code. The macro state
// and the prefix keys are globals, so SetUp resets them, or a recording or a rebound prefix would
// carry over into the next test.
class Keyboard : public ::testing::Test {
 protected:
  void SetUp() override {
    qvtest::install_memterm();
    qv::kbdmode = qv::KBD_STOP;
    // An empty recording is one whose end equals its start.
    qv::kbdptr = qv::kbdend = qv::kbdm;
    qv::kbdrep = 0;
    qv::metac = qv::KC_CONTROL | '[';
    qv::ctlxc = qv::KC_CONTROL | 'X';
  }
};

TEST_F(Keyboard, GetcmdDecodesPrefixesAndEscapeSequences) {
  // The low byte is the character; 0x100 marks Ctrl, 0x200 meta, 0x400 the ^X prefix and 0x800 a
  // function key. ^X^F is 0x400 + 0x100 + 0x46 = 0x546. In two-digit sequences the first digit
  // picks a base and the second is added: 17 gives 'P' + 7 = 'W', 28 gives '`' + 8 = 'h'. After
  // meta, { loses 0x20 and becomes [, but after ^X it stays as it is.
  struct Case {
    const char* bytes;
    int code;
    const char* what;
  } cases[] = {
      {"a", 0x61, "plain character"},
      {"\x01", 0x141, "^A"},
      {"\x7f", 0x7F, "DEL stays a plain code"},
      {"\xe9", 0xE9, "characters above 127 stay plain"},
      {"\x1bx", 0x258, "ESC x is M-X"},
      {"\x1bX", 0x258, "ESC X is M-X"},
      {"\x1b\x01", 0x341, "ESC ^A is M-^A"},
      {"\x1b{", 0x25B, "ESC { is M-["},
      {"\x1b\xe9", 0x2C9, "Latin-1 letters after meta are upper-cased"},
      {"\x1b[A", 0x841, "ESC [ A is FNA"},
      {"\x1bOA", 0x841, "ESC O A is FNA"},
      {"\x1b\x1b[A", 0xA41, "ESC ESC [ A is M-FNA"},
      {"\x1b\x1b\x1b[B", 0xA42, "any number of ESCs act as one"},
      {"\x1b\x1bx", 0x258, "ESC ESC x is still M-X"},
      {"\x18\x1b[A", 0xC41, "^X ESC [ A is ^XFNA"},
      {"\x18\x1bx", 0x258, "^X ESC x drops the ^X"},
      {"\x18\x1b\x1b[A", 0xA41, "^X ESC ESC [ A gathers meta instead"},
      {"\x18\x06", 0x546, "^X^F"},
      {"\x18s", 0x453, "^X s is upper-cased"},
      {"\x18{", 0x47B, "^X { is not a letter"},
      {"\x1b[23~f", 0x246, "ESC [ 2 3 ~ f is M-F"},
      {"\x1b[23~\x1b[A", 0xA41, "ESC [ 2 3 ~ then a sequence is M-FNA"},
      {"\x1b[29~\x06", 0x546, "ESC [ 2 9 ~ ^F is ^X^F"},
      {"\x1b\x1b[29~x", 0x458, "ESC [ 2 9 ~ drops the gathered meta"},
      {"\x1b[11~", 0x851, "ESC [ 1 1 ~ is FNQ"},
      {"\x1b[17~", 0x857, "ESC [ 1 7 ~ is FNW"},
      {"\x1b[28~", 0x868, "ESC [ 2 8 ~ is FNh"},
      {"\x1b[31~", 0x871, "ESC [ 3 1 ~ is FNq"},
      {"\x1b[5~", 0x835, "ESC [ 5 ~ is FN5"},
      {"\x1b[44~", 0x83F, "ESC [ 4 4 ~ is FN?"},
      {"\x1b[z", 0x87A, "ESC [ z is FNz"},
      {"\x1bOP", 0x850, "ESC O P is FNP"},
  };
  for (const auto& c : cases) {
    mem.keys.clear();
    qvtest::type(c.bytes);
    qvtest::type("#");  // must be left unread
    EXPECT_EQ(qv::getcmd(), c.code) << c.what;
    EXPECT_EQ(qv::getcmd(), '#') << c.what << ": read too far or too little";
  }
}

TEST_F(Keyboard, RebindingTheMetaPrefixKeepsEsc) {
  qv::metac = qv::KC_CONTROL | 'A';
  // Three keys: ^A x, ESC x, and ^A before an arrow sequence. Both prefixes must give the same
  // meta code.
  qvtest::type("\x01x\x1bx\x01\x1b[A");
  EXPECT_EQ(qv::getcmd(), 0x258);
  EXPECT_EQ(qv::getcmd(), 0x258);
  EXPECT_EQ(qv::getcmd(), 0xA41);
}

TEST_F(Keyboard, RebindingTheCtlxPrefix) {
  qv::ctlxc = qv::KC_CONTROL | 'Z';
  // Split so that f is not read as a third hex digit.
  qvtest::type("\x1a" "f\x18");
  EXPECT_EQ(qv::getcmd(), 0x446);
  EXPECT_EQ(qv::getcmd(), 0x158);  // ^X is now an ordinary key
}

TEST(KeyConversions, CtoecAndEctoc) {
  struct Case {
    // Control characters gain 0x40 and the Ctrl flag: 7 becomes 0x147. From the space on, codes
    // pass unchanged.
    int c, code;
  } both[] = {{7, 0x147}, {0, 0x140}, {27, 0x15B}, {31, 0x15F}, {' ', ' '}, {0x7F, 0x7F}, {0xFF, 0xFF}};
  for (const auto& c : both) {
    EXPECT_EQ(qv::ctoec(c.c), c.code) << c.c;
    EXPECT_EQ(qv::ectoc(c.code), c.c) << c.code;
  }
  EXPECT_EQ(qv::ectoc(0x841), 0x41);   // FNA: only the character is left
  EXPECT_EQ(qv::ectoc(0x258), 0x258);  // meta is kept
}

TEST_F(Keyboard, Get1keyFoldsControlCharactersOnly) {
  // get1key takes one character at a time, so ESC [ is two keys here and not the start of a
  // sequence.
  qvtest::type("\x1b[");
  EXPECT_EQ(qv::get1key(), 0x15B);
  EXPECT_EQ(qv::get1key(), '[');
}

TEST_F(Keyboard, RecordingStoresRawCharactersAndPlaybackRepeats) {
  qv::kbdmode = qv::KBD_RECORD;
  qvtest::type("\x1bxab");
  EXPECT_EQ(qv::getcmd(), 0x258);
  EXPECT_EQ(qv::tgetc(), 'a');
  EXPECT_EQ(qv::lastkey, 'a');
  EXPECT_EQ(qv::tgetc(), 'b');
  qv::kbdmode = qv::KBD_STOP;
  // ESC, x, a and b: four characters, though getcmd made one key of the first two.
  ASSERT_EQ(qv::kbdend - qv::kbdm, 4);
  EXPECT_EQ(qv::kbdm[0], 27);  // the raw ESC, not a key code

  qv::kbdmode = qv::KBD_PLAY;
  qv::kbdrep = 2;
  qv::kbdptr = qv::kbdm;
  // Waits on the terminal during both rounds and must not be read before the macro has run out.
  qvtest::type("z");
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(qv::getcmd(), 0x258) << round;
    EXPECT_EQ(qv::tgetc(), 'a');
    EXPECT_EQ(qv::tgetc(), 'b');
  }
  EXPECT_EQ(qv::lastkey, 'b');  // played characters do not change lastkey
  EXPECT_EQ(qv::tgetc(), 'z');  // played out: back to the terminal
  EXPECT_EQ(qv::kbdmode, qv::KBD_STOP);
  EXPECT_EQ(qv::lastkey, 'z');
}

TEST_F(Keyboard, FullRecordingStopsWithABellAfter255Characters) {
  qv::kbdmode = qv::KBD_RECORD;
  std::string keys;
  // Character i is 'a' + i % 26, so the 255th, at index 254, is 'a' + 20 = 'u'.
  for (int i = 0; i < 300; ++i) keys += static_cast<char>('a' + i % 26);
  qvtest::type(keys);
  for (int i = 0; i < 254; ++i) qv::tgetc();
  EXPECT_EQ(qv::kbdmode, qv::KBD_RECORD);
  EXPECT_EQ(mem.beeps, 0);
  EXPECT_EQ(qv::tgetc(), 'a' + 254 % 26);  // the 255th is still handed out
  EXPECT_EQ(qv::kbdmode, qv::KBD_STOP);
  EXPECT_EQ(mem.beeps, 1);
  EXPECT_EQ(qv::kbdend - qv::kbdm, 255);
  qv::tgetc();  // not recorded any more
  EXPECT_EQ(qv::kbdend - qv::kbdm, 255);

  qv::kbdmode = qv::KBD_PLAY;
  qv::kbdrep = 1;
  qv::kbdptr = qv::kbdm;
  // 256 of the 300 characters have been read; the other 44 are dropped so that '#' is the first
  // thing the terminal gives after playback.
  mem.keys.clear();
  qvtest::type("#");
  for (int i = 0; i < 255; ++i) ASSERT_EQ(qv::tgetc(), 'a' + i % 26) << i;
  EXPECT_EQ(qv::tgetc(), '#');
}

TEST_F(Keyboard, PlayingAnEmptyRecordingReadsTheTerminal) {
  qv::kbdmode = qv::KBD_PLAY;
  // Even with three rounds asked for, an empty recording must not loop: the first read falls
  // through to the terminal and stops playback.
  qv::kbdrep = 3;
  qv::kbdptr = qv::kbdm;
  qvtest::type("q");
  EXPECT_EQ(qv::tgetc(), 'q');
  EXPECT_EQ(qv::kbdmode, qv::KBD_STOP);
}

}  // namespace
