// Incremental search: typing, taking keys back by replay, ^S/^R, the ends of a
// search and the key pushed back for the command loop.
#include "search_fixture.h"

#include "input/input.h"

namespace qv {
namespace {

using qvtest::Pos;

// One row is one whole search: the state before it, the script typed and the state it must leave.
// Rows are filled by position, so a field added or moved here shifts the values of the whole
// table.
struct IsearchCase {
  const char* name;
  std::vector<std::string> lines;
  Pos from;
  const char* old_pat;          // pat before the search
  bool reverse;                 // reverse-incremental-search
  int modes;
  std::string keys;             // key script typed (support/keys.h)
  int status;
  Pos dot;
  const char* pat;              // pat afterwards
  // Rings expected in this row alone. In "xx abc" the keys abz ring once for the z, and a further
  // c rings again because "abzc" is not found either.
  int bells;
};

// Taking a key back means searching again from the start with the keys that remain. In "abc abd"
// the keys abd reach the second word; BS drops the d, "ab" is found afresh in the first word, and
// c then extends it to end at offset 3.
TEST(Isearch, KeyTable) {
  const IsearchCase cases[] = {
      {"typing finds each prefix", {"xx abc abc"}, {1, 0}, "", false, 0, "abc ESC", TRUE, {1, 6}, "abc", 0},
      {"^S finds the next one", {"xx abc abc"}, {1, 0}, "", false, 0, "abc ^S ESC", TRUE, {1, 10}, "abc", 0},
      {"^S past the last beeps", {"abc abc"}, {1, 0}, "", false, 0, "abc ^S ^S ESC", TRUE, {1, 7}, "abc", 1},
      {"no match beeps, dot stays", {"xx abc"}, {1, 0}, "", false, 0, "abz ESC", TRUE, {1, 5}, "abz", 1},
      {"later keys only beep", {"xx abc"}, {1, 0}, "", false, 0, "abzc ESC", TRUE, {1, 5}, "abzc", 2},
      {"backspace takes it back", {"xx abc"}, {1, 0}, "", false, 0, "abz BS c ESC", TRUE, {1, 6}, "abc", 1},
      {"DEL takes it back", {"xx abc"}, {1, 0}, "", false, 0, "abz DEL ESC", TRUE, {1, 5}, "ab", 1},
      {"replay rebuilds an earlier match", {"abc abd"}, {1, 0}, "", false, 0, "abd BS c ESC", TRUE, {1, 3}, "abc", 0},
      {"backspace over everything", {"abc"}, {1, 0}, "", false, 0, "ab BS BS ESC", TRUE, {1, 0}, "", 0},
      {"first key backspace ends", {"abc"}, {1, 1}, "old", false, 0, "BS", TRUE, {1, 1}, "old", 0},
      {"^S first reuses the old pattern", {"xx abc abc"}, {1, 0}, "abc", false, 0, "^S ^S ESC", TRUE, {1, 10}, "abc", 0},
      {"^S first then more", {"ab abc"}, {1, 0}, "ab", false, 0, "^S c ESC", TRUE, {1, 6}, "abc", 0},
      {"^R goes back to the same match", {"xx abc abc"}, {1, 0}, "", false, 0, "abc ^R ESC", TRUE, {1, 3}, "abc", 0},
      {"second ^R finds the one before", {"abc abc"}, {1, 0}, "", false, 0, "abc ^S ^R ^R ESC", TRUE, {1, 0}, "abc", 0},
      {"^G returns to the start", {"xx abc abc"}, {1, 1}, "", false, 0, "abc ^S ^G", FALSE, {1, 1}, "abc", 0},
      {"RET ends it", {"ab", "cd"}, {1, 0}, "", false, 0, "b RET", TRUE, {1, 2}, "b", 0},
      {"^J ends it", {"ab", "cd"}, {1, 0}, "", false, 0, "b LF", TRUE, {1, 2}, "b", 0},
      {"^Q RET is a line break", {"ab", "cd"}, {1, 0}, "", false, 0, "b ^Q RET c RET", TRUE, {2, 1}, "b\nc", 0},
      {"^Q ^J is a line break", {"ab", "cd"}, {1, 0}, "", false, 0, "b ^Q LF c ESC", TRUE, {2, 1}, "b\nc", 0},
      {"tab is text", {"a\tb"}, {1, 0}, "", false, 0, "TAB b ESC", TRUE, {1, 3}, "\tb", 0},
      {"quoted control character", {"a\x07" "b"}, {1, 0}, "", false, 0, "^Q ^G b ESC", TRUE, {1, 3}, "\x07" "b", 0},
      {"case folded", {"xx ABC"}, {1, 0}, "", false, 0, "abc ESC", TRUE, {1, 6}, "abc", 0},
      {"exact refuses other case", {"a"}, {1, 0}, "", false, MODE_EXACT, "A ESC", TRUE, {1, 0}, "A", 1},
      {"overlapping match is found", {"aaab"}, {1, 0}, "", false, 0, "aab ESC", TRUE, {1, 4}, "aab", 0},
      {"the last line end is text", {"ab"}, {1, 0}, "", false, 0, "b ^Q RET ESC", TRUE, {2, 0}, "b\n", 0},
      {"nothing after the last line", {"ab"}, {1, 0}, "", false, 0, "b ^Q RET ^Q RET x RET", TRUE, {2, 0}, "b\n\nx", 2},
      {"reverse typing", {"abc abc"}, {1, 7}, "", true, 0, "abc ESC", TRUE, {1, 4}, "abc", 0},
      {"reverse extension", {"abc abd"}, {1, 7}, "", true, 0, "abc ESC", TRUE, {1, 0}, "abc", 0},
      {"reverse overlapping", {"xaab"}, {1, 4}, "", true, 0, "ab ESC", TRUE, {1, 2}, "ab", 0},
      {"reverse ^G restores", {"abc abc"}, {1, 7}, "", true, 0, "ab ^G", FALSE, {1, 7}, "ab", 0},
      {"reverse then ^S", {"abc abc"}, {1, 7}, "", true, 0, "abc ^S ESC", TRUE, {1, 7}, "abc", 0},
  };
  for (const IsearchCase& c : cases) {
    SCOPED_TRACE(c.name);
    qvtest::search_screen(c.lines, c.modes);
    qvtest::put_dot(c.from.line, c.from.off);
    // The old pattern has to be in place before the keys are read, because a ^S typed first
    // searches for it. In "xx abc abc" with "abc" stored, ^S ^S moves dot to 6 and then to 10.
    qv::strncpy(pat, c.old_pat, PAT_LEN - 1);
    qvtest::press(c.keys);
    int status = c.reverse ? risearch(FALSE, 1) : fisearch(FALSE, 1);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(qvtest::dot(), c.dot);
    EXPECT_STREQ(pat, c.pat);
    EXPECT_EQ(qvtest::bells, c.bells);
    // A key left over means the search ended before its script did, even if dot happens to be
    // right.
    EXPECT_TRUE(qvtest::mem.keys.empty()) << "keys left: " << qvtest::mem.keys.size();
    // The typed pattern is the search pattern for everything else now.
    char reversed[PAT_LEN];
    // tap must spell pat backwards, as "b\nc" gives "c\nb". The row ended by a first backspace set
    // only pat, to "old", so the search itself has to bring tap to "dlo".
    rvstrcpy(reversed, pat);
    EXPECT_STREQ(tap, reversed);
    // The length follows the typed pattern even when it was not found: "abzc" leaves 4.
    EXPECT_EQ(matchlen, static_cast<int>(std::strlen(pat)));
    EXPECT_EQ(qvtest::message(), c.status == TRUE ? "" : "(search failed)");
  }
}

// This calls isearch itself, because fisearch erases the message line when it ends and the echo
// could not be read.
TEST(Isearch, EchoShowsThePatternPrintably) {
  qvtest::search_screen({"a\tb", "c"});
  // The percent sign must come out as itself in the prompt and not be taken as a format directive.
  qv::strncpy(pat, "5%", PAT_LEN - 1);
  qvtest::press("a TAB b ^Q RET c ESC");
  EXPECT_EQ(isearch(FALSE, 1), TRUE);
  EXPECT_EQ(qvtest::message(), "ISearch:  (5%)<Enter>: a<TAB>b<NL>c");
  EXPECT_EQ(qvtest::dot(), (Pos{2, 1}));
}

// The x is not found and is taken back. The echo must then be rebuilt as "ab", with neither the
// dropped x nor a second a from the replay.
TEST(Isearch, EchoAfterReplayStartsAfresh) {
  qvtest::search_screen({"abc"});
  pat[0] = '\0';
  qvtest::press("ax BS b ESC");
  EXPECT_EQ(isearch(FALSE, 1), TRUE);
  EXPECT_EQ(qvtest::message(), "ISearch:  ()<Enter>: ab");
}

TEST(Isearch, ControlKeyEndsTheSearchAndIsReadNext) {
  qvtest::search_screen({"xx abc"});
  // Kept so that the test can tell when the terminal's own reader is back in place.
  int (*terminal_read)() = term.read_char;
  qvtest::press("ab ^F z");
  EXPECT_EQ(fisearch(FALSE, 1), TRUE);
  EXPECT_EQ(qvtest::dot(), (Pos{1, 5}));
  // The ending key is handed on by swapping the reader: uneat stands in for the terminal until the
  // key has been read once.
  EXPECT_EQ(term.read_char, &uneat);
  EXPECT_EQ(tgetc(), 0x06);                 // the ^F, as the command loop reads it
  EXPECT_EQ(term.read_char, terminal_read); // and the terminal is read again
  EXPECT_EQ(tgetc(), 'z');
}

// The ending ^F passes through tgetc twice, once for the search and once for the command loop, so
// it is recorded twice: a, b, ^F, ^F. Playback has to use both copies without pushing a third one
// back.
TEST(Isearch, KeyboardMacroReplaysTheEndingKeyOnce) {
  qvtest::search_screen({"xx abc abc"});
  kbdmode = KBD_RECORD;
  // Both pointers at the start of kbdm make the recording empty.
  kbdptr = kbdend = kbdm;
  qvtest::press("ab ^F");
  ASSERT_EQ(fisearch(FALSE, 1), TRUE);
  EXPECT_EQ(tgetc(), 0x06);  // the command loop reads the pushed-back ^F
  kbdmode = KBD_STOP;
  ASSERT_EQ(kbdend - kbdm, 4);
  EXPECT_EQ(kbdm[2], 0x06);
  EXPECT_EQ(kbdm[3], 0x06);
  // Played back from the same place: the search ends at the same match and
  // the ^F arrives exactly once more, from the recording.
  qvtest::put_dot(1, 0);
  // Playback starts at the first recorded key and runs once; the end stays four keys in, where the
  // recording left it.
  kbdmode = KBD_PLAY;
  kbdptr = kbdm;
  kbdrep = 1;
  ASSERT_EQ(fisearch(FALSE, 1), TRUE);
  EXPECT_EQ(qvtest::dot(), (Pos{1, 5}));
  EXPECT_EQ(tgetc(), 0x06);
  qvtest::type("z");
  EXPECT_EQ(tgetc(), 'z');  // then the terminal again, nothing stale
}

// There is room for one key. While 'a' is waiting, the second reeat is ignored, so 'b' is lost and
// 'q' from the terminal comes next.
TEST(Isearch, OnlyOneCharacterIsPushedBack) {
  qvtest::search_screen({"x"});
  int (*terminal_read)() = term.read_char;
  qvtest::type("q");
  reeat('a');
  reeat('b');
  EXPECT_EQ(tgetc(), 'a');
  EXPECT_EQ(term.read_char, terminal_read);
  EXPECT_EQ(tgetc(), 'q');
  // -1 marks that no key is waiting.
  EXPECT_EQ(eaten_char, -1);
}

// The pattern holds 127 characters, so the 128th a ends the search. The match found so far stands:
// it starts at column 0 and dot stays behind it at 127.
TEST(Isearch, TooLongPatternEndsTheSearch) {
  qvtest::search_screen({std::string(200, 'a')});
  qvtest::type(std::string(128, 'a'));
  EXPECT_EQ(fisearch(FALSE, 1), TRUE);
  EXPECT_EQ(std::strlen(pat), 127u);
  EXPECT_EQ(qvtest::dot(), (Pos{1, 127}));
  EXPECT_EQ(qvtest::message(), "");  // the command's own end erases it
  // The same keys again through isearch, where the message survives to be compared.
  qvtest::search_screen({std::string(200, 'a')});
  qvtest::type(std::string(128, 'a'));
  EXPECT_EQ(isearch(FALSE, 1), TRUE);
  EXPECT_EQ(qvtest::message(), "? Search string too long");
}

// The key limit counts repeats too, not just pattern text: one b and 254 ^S fill it while pat is a
// single character. The b is found at once and the ^S keys find no other, so dot stays at 2.
TEST(Isearch, TooManyKeysEndTheSearch) {
  qvtest::search_screen({"abc"});
  std::string keys = "b";
  keys += std::string(254, '\x13');  // 255 keys in all
  keys += "c";
  qvtest::type(keys);
  EXPECT_EQ(isearch(FALSE, 1), TRUE);
  EXPECT_EQ(qvtest::message(), "? command too long");
  EXPECT_EQ(cmd_offset, 255);
  EXPECT_EQ(qvtest::mem.keys.size(), 1u);  // the 256th key was never read
  EXPECT_EQ(qvtest::dot(), (Pos{1, 2}));
}

// Going backward depends on tap, so this shows that an incremental search leaves it ready for the
// hunts. From 11, the end of the second foo, the first hunt lands on that foo's start and the next
// on column 0.
TEST(Isearch, HuntBackwardUsesTheTypedPattern) {
  qvtest::search_screen({"foo bar foo"});
  qvtest::press("foo ^S ESC");
  ASSERT_EQ(fisearch(FALSE, 1), TRUE);
  EXPECT_EQ(qvtest::dot(), (Pos{1, 11}));
  EXPECT_EQ(backhunt(FALSE, 1), TRUE);
  EXPECT_EQ(qvtest::dot(), (Pos{1, 8}));
  EXPECT_EQ(backhunt(FALSE, 1), TRUE);
  EXPECT_EQ(qvtest::dot(), (Pos{1, 0}));
  EXPECT_STREQ(patmatch, "foo");
}

}  // namespace
}  // namespace qv
