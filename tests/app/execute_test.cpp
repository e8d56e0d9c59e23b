/*
 * Checks how keys become commands: numeric arguments, self-insertion, typeahead and keyboard
 * macros. Most cases call start, which binds a probe command to a spare key, and then either feed
 * raw keys through the command loop or call execute with a key code. The probe records the
 * arguments it was given in calls, so a test can see what the loop passed on. The typeahead tests
 * replace term.read_char and keep kbdqp in step with their own queues, and they reset kbdqp at the
 * end because it is shared.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <deque>
#include <fstream>
#include <iterator>
#include <string>

#include "app/app.h"
#include "core/core.h"
#include "display/display.h"
#include "input/input.h"
#include "support/editor.h"
#include "support/memterm.h"

namespace qv {
namespace {

using qvtest::buffer_text;
using qvtest::message;
using qvtest::run_keys;
using qvtest::run_script;
using qvtest::set_text;
using qvtest::start_editor;

// The same key in two forms, which have to agree: the code is what bind and execute take, the two
// bytes are what the keyboard delivers.
constexpr int PROBE_KEY = KC_CTLX | KC_CONTROL | 'Q';  // ^X^Q, unbound by default
const char* const PROBE_KEYS = "\x18\x11";

struct Call { int f, n; };
std::deque<Call> calls;
int probe(int f, int n) {
  calls.push_back({f, n});
  thisflag |= CMD_KILL;  // something for lastflag to carry
  return TRUE;
}

// Replaces the entry for a key or appends one. The end of the table is the entry with a null
// command, so that test has to come before the entry is overwritten, and a new end is written
// behind it. Appending needs one free slot after the old end.
void bind(int key, command_function fn) {
  int i = 0;
  while (keytab[i].command_fn != nullptr && keytab[i].key_code != key) ++i;
  if (keytab[i].command_fn == nullptr) keytab[i + 1] = key_binding{0, nullptr};
  keytab[i] = key_binding{static_cast<int16_t>(key), fn};
}

void start() {
  start_editor();
  bind(PROBE_KEY, probe);
  calls.clear();
}

// Runs command passes until every queued key is used.
TEST(NumericArgumentTest, UniversalAndMetaDigits) {
  // Each ^U multiplies by four until a digit or dash is typed, and digits then replace the 4: ^U 1
  // 2 goes 4, 1, 12. A ^U after the digits multiplies again, so ^U 2 ^U gives 8. The strings are
  // split before digits because a hex escape would otherwise swallow them.
  struct Case { const char* keys; int f, n; const char* shown; };
  const Case cases[] = {
      {"", FALSE, 1, ""},
      {"\x15", TRUE, 4, "Arg: 4"},
      {"\x15\x15", TRUE, 16, "Arg: 16"},
      {"\x15\x15\x15", TRUE, 64, "Arg: 64"},
      {"\x15" "7", TRUE, 7, "Arg: 7"},
      {"\x15" "12", TRUE, 12, "Arg: 12"},
      {"\x15-", TRUE, -1, "Arg: -1"},
      {"\x15-5", TRUE, -5, "Arg: -5"},
      {"\x15" "2\x15", TRUE, 8, "Arg: 8"},
      {"\x1b" "5", TRUE, 5, "Arg: 5"},
      {"\x1b" "12", TRUE, 12, "Arg: 12"},
      {"\x1b-", TRUE, 0, "Arg:"},
      {"\x1b-3", TRUE, -3, "Arg: -3"},
      {"\x1b" "5\x15", TRUE, 4, "Arg: 4"},     // ^U replaces a meta argument
      {"\x1b" "99999999999", TRUE, 2147483647, "Arg: 2147483647"},
  };
  for (const Case& c : cases) {
    start();
    run_keys(std::string(c.keys) + PROBE_KEYS);
    ASSERT_EQ(calls.size(), 1u) << c.keys;
    EXPECT_EQ(calls[0].f, c.f) << c.keys;
    EXPECT_EQ(calls[0].n, c.n) << c.keys;
    // The probe writes nothing, so the last argument message still shows.
    EXPECT_EQ(message(), c.shown) << c.keys;
  }
}

// Fifteen ^U give 4^15 = 2^30, which still fits an int; a sixteenth would give 2^32, and the
// argument becomes 1. Both runs add to the same calls list.
TEST(NumericArgumentTest, RepeatedUniversalFallsBackToOneOnOverflow) {
  start();
  run_keys(std::string(15, '\x15') + PROBE_KEYS);
  run_keys(std::string(16, '\x15') + PROBE_KEYS);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].n, 1 << 30);
  EXPECT_EQ(calls[1].n, 1);
}

// A dash is a sign only before the digits. After the 5 it ends the argument and is itself inserted
// five times.
TEST(NumericArgumentTest, DashAfterACountIsTheCommandKey) {
  for (const char* keys : {"\x15" "5-", "\x1b" "5-"}) {
    start();
    run_keys(keys);
    EXPECT_EQ(buffer_text(), "-----\n") << keys;
  }
}

TEST(ExecuteTest, SelfInsertCounts) {
  struct Case { int n, status; const char* after; };
  const Case cases[] = {{1, TRUE, "xay\n"}, {3, TRUE, "xaaay\n"}, {0, TRUE, "xy\n"}, {-2, FALSE, "xy\n"}};
  for (const Case& c : cases) {
    start();
    set_text("xy\n");
    curwp->dot_offset = 1;
    // Set beforehand to show that execute clears the previous command's flags even when it refuses
    // the count. A count of zero succeeds and inserts nothing.
    lastflag = CMD_KILL;
    EXPECT_EQ(execute('a', TRUE, c.n), c.status) << c.n;
    EXPECT_EQ(buffer_text(), c.after) << c.n;
    EXPECT_EQ(lastflag, 0) << c.n;
  }
}

// The probe sets CMD_KILL in thisflag while it runs, and execute leaves that in lastflag for the
// next command to see.
TEST(ExecuteTest, BoundKeysRunTheirCommandAndCarryItsFlags) {
  start();
  EXPECT_EQ(execute(PROBE_KEY, TRUE, 7), TRUE);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].n, 7);
  EXPECT_EQ(lastflag, CMD_KILL);
}

// Having the high bit set does not decide the matter: 0xFF and 0x9B are refused with one beep,
// while 0xE9 below is inserted as text.
TEST(ExecuteTest, UnboundKeysThatCannotBeTypedAreRefused) {
  for (int key : {KC_CTLX | 'J', KC_META | 'a', 0xFF, 0x9B, KC_SPEC | '9'}) {
    start();
    set_text("ab\n");
    const int beeps = qvtest::mem.beeps;
    EXPECT_EQ(execute(key, FALSE, 1), FALSE) << key;
    EXPECT_EQ(message(), "(Key not bound)") << key;
    EXPECT_EQ(qvtest::mem.beeps, beeps + 1);
    EXPECT_EQ(buffer_text(), "ab\n");
  }
  start();
  EXPECT_EQ(execute(0xE9, FALSE, 1), TRUE);  // Latin-1 letters insert
  EXPECT_EQ(buffer_text(), "\xE9\n");
}

TEST(ExecuteTest, OverModeReplacesOneCharacterAndTabsOnlyAtTheirLastColumn) {
  struct Case { const char* text; int off, n; const char* after; };
  const Case cases[] = {
      {"abc\n", 1, 1, "aXc\n"},
      {"abc\n", 1, 2, "aXXc\n"},             // one character goes, n are inserted
      {"abc\n", 3, 1, "abcX\n"},
      {"abc\tdef\n", 3, 1, "abcX\tdef\n"},    // tab at offset 3 stays
      {"abcdefg\tz\n", 7, 1, "abcdefgXz\n"},  // tab at offset 7 goes
  };
  for (const Case& c : cases) {
    start();
    set_text(c.text);
    curbp->modes |= MODE_OVER;
    // A mask of 3 would make column 3 the last of a tab stop, so a rule that followed it would
    // remove the tab in "abc\tdef". With stops of 8, only the tab at column 7 goes, since the next
    // column is 8.
    tabmask = 3;  // the rule uses 8 columns whatever the tab size
    curwp->dot_offset = c.off;
    EXPECT_EQ(execute('X', TRUE, c.n), TRUE);
    EXPECT_EQ(buffer_text(), c.after) << c.text << c.off;
  }
}

TEST(ExecuteTest, BlankPastTheFillColumnRunsTheWrapHookFirst) {
  struct Case { int modes, n; const char* text; bool wraps; };
  const Case cases[] = {
      {MODE_WRAP, 1, "abcdefg", true},
      {MODE_WRAP, -1, "abcdefg", false},
      {MODE_WRAP | MODE_VIEW, 1, "abcdefg", false},
      {MODE_WRAP, 1, "abcde", false},  // column 5 is not past 5
      {0, 1, "abcdefg", false},
  };
  for (const Case& c : cases) {
    start();
    // The wrap hook is found through the key table like a key, so the probe can stand in for it
    // and count its runs without breaking the line.
    bind(HOOK_WRAP, probe);
    set_text(std::string(c.text) + "\n");
    curbp->modes = c.modes;
    fillcol = 5;
    // The dot goes to the end of the text, where offset and column are equal without tabs: 7 is
    // past the fill column 5, but 5 is not.
    qvtest::put_dot(1, static_cast<int>(std::string(c.text).size()));
    execute(' ', FALSE, c.n);
    EXPECT_EQ(calls.size(), c.wraps ? 1u : 0u) << c.text << " " << c.modes << " " << c.n;
  }
}

TEST(ExecuteTest, CModeFencesAndPound) {
  start();
  set_text("\n");
  curbp->modes |= MODE_CMODE;
  for (int c : {'#', 'i', 'f', ' ', '(', 'x', ')', '{', '}'}) execute(c, FALSE, 1);
  EXPECT_EQ(buffer_text(), "#if (x){}\n");
}

TEST(ExecuteTest, AutoSaveCountsSelfInsertedCharacters) {
  start();
  char dir[] = "/tmp/qv_asave_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string path = std::string(dir) + "/saved";
  set_text("\n");
  strncpy(curbp->file_name, path.c_str(), FILE_NAME_LEN - 1);
  curbp->modes |= MODE_ASAVE;
  // gasave is the interval and gacount the countdown. Three insertions take it 3, 2, 1, 0; the
  // save then includes the third character and the count returns to 3.
  gasave = gacount = 3;
  auto file = [&] {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  execute('a', FALSE, 1);
  execute('a', FALSE, 1);
  EXPECT_EQ(file(), "");
  execute('a', FALSE, 1);
  EXPECT_EQ(file(), "aaa\n");
  EXPECT_EQ(gacount, 3);
  // The third b triggers the second save, and the fourth only lowers the count to 2, so it is not
  // in the file yet.
  for (int i = 0; i < 4; ++i) execute('b', FALSE, 1);
  EXPECT_EQ(file(), "aaabbb\n");
  EXPECT_EQ(gacount, 2);
  std::remove(path.c_str());
  rmdir(dir);
}

// Keys split into those already waiting (typeahead) and those typed later.
std::deque<int> ahead, later;
// Takes waiting keys first, then later ones, and returns 7 (^G) when both are empty. kbdqp is set
// after the key is removed, so reading the last waiting key already reports that nothing more is
// pending.
int split_read() {
  int c = 7;
  if (!ahead.empty()) {
    c = ahead.front();
    ahead.pop_front();
  } else if (!later.empty()) {
    c = later.front();
    later.pop_front();
  }
  kbdqp = !ahead.empty();
  return c;
}

TEST(TypeaheadTest, EveryKeyRunsInOrder) {
  struct Case { std::string ahead; size_t probes; const char* text; };
  const Case cases[] = {
      {"\x18\x11\x18\x11z", 2, "yesz\n"},       // k k x: all three run
      {"\x18\x11\x18\x11\x18\x11", 3, "yes\n"}, // k k k
      {"\b\b\b", 0, "\n"},                       // three Backspaces take back "yes"
      {"aa", 0, "yesaa\n"},                       // text keys
  };
  for (const Case& c : cases) {
    start();
    set_text("\n");
    // This goes through the terminal's own queue, so it has to run before split_read is installed.
    // The probe call it causes is cleared afterwards and does not count in probes.
    run_keys(std::string("yes") + PROBE_KEYS);  // the previous command's key
    calls.clear();
    ahead.assign(c.ahead.begin(), c.ahead.end());
    later.clear();
    term.read_char = split_read;
    kbdqp = !ahead.empty();
    while (!ahead.empty()) editcmd();
    EXPECT_EQ(calls.size(), c.probes) << c.ahead;
    EXPECT_EQ(buffer_text(), c.text) << c.ahead;
  }
  kbdqp = FALSE;
}

// What the screen showed each time the probe ran.
std::deque<std::string> seen;
// Keeps the top screen row as it stands when the command runs, which shows whether a redisplay
// came before it.
int look(int, int) {
  seen.push_back(qvtest::screen_row(0));
  return TRUE;
}

TEST(TypeaheadTest, TheScreenCatchesUpOnceTheInputIsDrained) {
  start();
  bind(PROBE_KEY, look);
  set_text("\n");
  // Draws the empty line first, so that a blank row in seen proves the burst was not displayed.
  // When the first look runs, a and b are in the buffer but c is still waiting.
  update(TRUE);
  seen.clear();
  ahead = {'a', 'b', 0x18, 0x11, 'c'};
  later = {0x18, 0x11};
  term.read_char = split_read;
  kbdqp = TRUE;
  while (!ahead.empty()) editcmd();  // a burst: no redisplay in between
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].substr(0, 3), "   ");
  editcmd();  // typed later: the screen is up to date before it is read
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].substr(0, 4), "abc ");
  kbdqp = FALSE;
}

TEST(TypeaheadTest, ACommandThatReadsAReplyIsNeverDropped) {
  start();
  set_text("a\nb\nc\n");
  run_script("M-g 1 RET");  // goto-line 1: the previous command read its reply
  // Were the command dropped as a repeat of the previous one, its reply "3" would be left over and
  // inserted as text.
  ahead = {0x1b, 'g', '3', '\r'};
  later.clear();
  term.read_char = split_read;
  kbdqp = TRUE;
  while (!ahead.empty()) editcmd();
  kbdqp = FALSE;
  EXPECT_EQ(buffer_text(), "a\nb\nc\n");  // the reply did not become text
  EXPECT_EQ(qvtest::dot_line_no(), 3);
}

TEST(KeyboardMacroTest, RecordAndPlay) {
  start();
  set_text("\n");
  run_script("^X( ab ^X)");
  EXPECT_EQ(kbdmode, KBD_STOP);
  EXPECT_EQ(message(), "(End macro)");
  EXPECT_EQ(kbdend - kbdm, 4);  // a, b and the ^X ) that ended it
  // ^Xe only starts the playback; the loop below runs the recorded keys. One typed "ab" and two
  // played ones make "ababab".
  run_script("^U 2 ^Xe");
  while (kbdmode == KBD_PLAY) editcmd();
  EXPECT_EQ(buffer_text(), "ababab\n");
}

// Closing a macro during playback has to succeed quietly, because the recorded keys end with the
// ^X ) that closed the recording.
TEST(KeyboardMacroTest, StateErrors) {
  struct Case { int mode; command_function cmd; int status; const char* shown; };
  const Case cases[] = {
      {KBD_RECORD, ctlxlp, FALSE, "%Macro already active"},
      {KBD_PLAY, ctlxlp, FALSE, "%Macro already active"},
      {KBD_RECORD, ctlxe, FALSE, "%Macro already active"},
      {KBD_PLAY, ctlxe, FALSE, "%Macro already active"},
      {KBD_STOP, ctlxrp, FALSE, "%Macro not active"},
      {KBD_PLAY, ctlxrp, TRUE, ""},
      {KBD_STOP, ctlxlp, TRUE, "(Start macro)"},
  };
  for (const Case& c : cases) {
    start();
    kbdmode = c.mode;
    EXPECT_EQ(c.cmd(FALSE, 1), c.status) << c.shown;
    EXPECT_EQ(message(), c.shown);
  }
  start();
  // A zero count succeeds without starting playback.
  EXPECT_EQ(ctlxe(TRUE, 0), TRUE);
  EXPECT_EQ(kbdmode, KBD_STOP);
  kbdmode = KBD_RECORD;
  EXPECT_EQ(ctrlg(FALSE, 1), STATUS_ABORT);
  EXPECT_EQ(kbdmode, KBD_STOP);
  EXPECT_EQ(message(), "(Aborted)");
}

TEST(KeyboardMacroTest, RecordingStopsAt255Characters) {
  start();
  set_text("\n");
  // All 300 characters go into the buffer, but recording ends by itself once 255 are stored. This
  // macro therefore has no closing ^X ), and playback has to stop at kbdend; the text then holds
  // 300 + 255 characters.
  run_keys("\x18(" + std::string(300, 'x'));
  EXPECT_EQ(kbdmode, KBD_STOP);
  EXPECT_EQ(kbdend - kbdm, 255);
  run_script("^X)");
  EXPECT_EQ(message(), "%Macro not active");
  run_script("^Xe");
  while (kbdmode == KBD_PLAY) editcmd();
  EXPECT_EQ(buffer_text(), std::string(300 + 255, 'x') + "\n");
}

}  // namespace
}  // namespace qv
