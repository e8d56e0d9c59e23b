// SGR mouse reports through the key reader: one KEY_MOUSE event each with its
// fields, reports cut short dropped whole with the byte that ended them kept,
// and none of it recorded in a keyboard macro.
#include "input/input.h"

#include <gtest/gtest.h>

#include <string>

#include "display/display.h"
#include "support/memterm.h"

namespace {

using qvtest::mem;

class MouseReports : public ::testing::Test {
 protected:
  void SetUp() override {
    qvtest::install_memterm();
    mem.keys.clear();
    qv::kbdmode = qv::KBD_STOP;
    qv::kbdptr = qv::kbdend = qv::kbdm;
    qv::kbdrep = 0;
    qv::metac = qv::KC_CONTROL | '[';
    qv::ctlxc = qv::KC_CONTROL | 'X';
  }
  std::string recorded() const {
    std::string s;
    for (const int16_t* p = qv::kbdm; p < qv::kbdend; ++p) s += static_cast<char>(*p);
    return s;
  }
};

TEST_F(MouseReports, EachReportIsOneEventWithItsFields) {
  struct Case {
    const char* bytes;
    int button, modifiers;
    bool motion, release;
    int row, col;
  } cases[] = {
      {"\x1b[<0;1;1M", qv::MOUSE_LEFT, 0, false, false, 0, 0},
      {"\x1b[<0;12;5m", qv::MOUSE_LEFT, 0, false, true, 4, 11},
      {"\x1b[<32;80;24M", qv::MOUSE_LEFT, 0, true, false, 23, 79},
      {"\x1b[<2;3;4M", 2, 0, false, false, 3, 2},
      {"\x1b[<64;10;2M", qv::MOUSE_WHEEL_UP, 0, false, false, 1, 9},
      {"\x1b[<65;10;2M", qv::MOUSE_WHEEL_DOWN, 0, false, false, 1, 9},
      {"\x1b[<20;7;9M", qv::MOUSE_LEFT, qv::MOUSE_SHIFT | qv::MOUSE_CTRL, false, false, 8, 6},
      {"\x1b[<8;300;200M", qv::MOUSE_LEFT, qv::MOUSE_ALT, false, false, 199, 299},  // beyond 223 columns
      {"\x1b\x1b[<0;2;2M", qv::MOUSE_LEFT, 0, false, false, 1, 1},                   // after a meta ESC
      {"\x18\x1b[<0;2;3M", qv::MOUSE_LEFT, 0, false, false, 2, 1},                   // after ^X
  };
  for (const Case& c : cases) {
    mem.keys.clear();
    qvtest::type(std::string(c.bytes) + "#");
    ASSERT_EQ(qv::getcmd(), qv::KEY_MOUSE) << c.bytes + 1;
    const qv::mouse_report& m = qv::mouse_event;
    EXPECT_EQ(m.button, c.button) << c.bytes + 1;
    EXPECT_EQ(m.modifiers, c.modifiers) << c.bytes + 1;
    EXPECT_EQ(m.motion, c.motion) << c.bytes + 1;
    EXPECT_EQ(m.release, c.release) << c.bytes + 1;
    EXPECT_EQ(m.row, c.row) << c.bytes + 1;
    EXPECT_EQ(m.col, c.col) << c.bytes + 1;
    EXPECT_EQ(qv::getcmd(), '#') << c.bytes + 1 << ": read too far or too little";
  }
}

// A broken report gives no event and no key of its bytes: the next key is
// what follows it (the byte that could not belong to it included).
TEST_F(MouseReports, BrokenReportsAreDroppedWhole) {
  struct Case {
    const char* bytes;
    int next;  // the key getcmd gives
  } cases[] = {
      {"\x1b[<0;5x", 'x'},                    // a letter inside
      {"\x1b[<0;5;\x1b[A", qv::KC_SPEC | 'A'},  // the next sequence begins
      {"\x1b[<0;5M#", '#'},                   // two fields
      {"\x1b[<0;5;6;7M#", '#'},               // four
      {"\x1b[<;5;6M#", '#'},                  // an empty field
      {"\x1b[<0;0;6M#", '#'},                 // column 0
      {"\x1b[<0;5;0m#", '#'},                 // row 0
      {"\x1b[<0;123456;6M#", '#'},            // six digits
      {"\x1b[<0;5\x07", qv::KC_CONTROL | 'G'},  // the abort key
      {"\x1b[<0;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1M#", '#'},  // too long
  };
  for (const Case& c : cases) {
    mem.keys.clear();
    qvtest::type(c.bytes);
    EXPECT_EQ(qv::getcmd(), c.next) << c.bytes + 1;
  }
}

TEST_F(MouseReports, KeyboardMacrosRecordTheKeysAroundReportsOnly) {
  qv::kbdmode = qv::KBD_RECORD;
  qvtest::type("a\x1b[<0;3;4Mb\x1b\x1b[<0;3;4m\x1b[<0;5xc");
  EXPECT_EQ(qv::getcmd(), 'a');
  EXPECT_EQ(qv::getcmd(), qv::KEY_MOUSE);
  EXPECT_EQ(qv::getcmd(), 'b');
  EXPECT_EQ(qv::getcmd(), qv::KEY_MOUSE);
  EXPECT_EQ(qv::getcmd(), 'x');  // the broken report is gone, x kept
  EXPECT_EQ(qv::getcmd(), 'c');
  EXPECT_EQ(qv::kbdmode, qv::KBD_RECORD);
  EXPECT_EQ(recorded(), "abxc");
}

TEST_F(MouseReports, AReportThatFillsTheStoreLeavesTheRecordingAsBefore) {
  qv::kbdmode = qv::KBD_RECORD;
  qvtest::type(std::string(250, 'a'));
  for (int i = 0; i < 250; ++i) ASSERT_EQ(qv::getcmd(), 'a');
  qvtest::type("\x1b[<0;3;4M");
  EXPECT_EQ(qv::getcmd(), qv::KEY_MOUSE);
  EXPECT_EQ(qv::kbdmode, qv::KBD_RECORD);
  EXPECT_EQ(recorded(), std::string(250, 'a'));
}

// A prompt reads the ESC itself, then the sequence: a report (whole or cut)
// is KEY_MOUSE there, and unrecorded with its ESC.
TEST_F(MouseReports, PromptsGetKeyMouseForReportsWholeOrCut) {
  qv::kbdmode = qv::KBD_RECORD;
  for (const char* bytes : {"\x1b[<0;3;4M", "\x1b[<0;3x"}) {
    qvtest::type(std::string("q") + bytes + "z");
    EXPECT_EQ(qv::tgetc(), 'q');
    ASSERT_EQ(qv::tgetc(), 0x1B);
    EXPECT_EQ(qv::sequence_key(), qv::KEY_MOUSE) << bytes + 1;
    if (bytes[6] == 'x') {
      EXPECT_EQ(qv::tgetc(), 'x');
    }
    EXPECT_EQ(qv::tgetc(), 'z');
  }
  EXPECT_EQ(recorded(), "qzqxz");
}

}  // namespace
