// Prompts: yes/no, text replies with quoting, erasing and echo, command names.
#include <gtest/gtest.h>

#include "display/screen_fixture.h"
#include "input/input.h"
#include "edit/edit.h"
#include "macro/macro.h"

using namespace qvtest;

namespace {

// Carries what one getstring call gave back: its status and the text it left in the buffer. The
// keys are queued first with press and the call then reads them itself, so a test states the whole
// dialogue up front and afterwards checks the reply, the output trace and the message line.
struct Reply {
  int status;
  std::string text;
};

// Asks with getstring, the keys of a key script typed.
Reply ask(const char* prompt, const std::string& keys, int eol = qv::KC_CONTROL | 'J',
          int nbuf = 80) {
  // The keys must be queued before getstring is called, because the call does not return until it
  // has read a key that ends the reply.
  press(keys);
  char buf[256];
  // With the area full of x, an empty reply compares equal to "" only if getstring wrote the
  // terminator itself. The area has 256 bytes, so nbuf must not be larger.
  std::memset(buf, 'x', sizeof buf);
  int s = qv::getstring(prompt, buf, nbuf, eol);
  return {s, buf};
}

// ttcol, the message line and the cursor when the typed keys ran out; the
// prompt is then aborted with ^G.
int col_at_end = -1;
std::string line_at_end;
int cursor_at_end = -1;

// Puts a wrapper in front of the terminal's read_char. The old function is kept in a static
// because a lambda without captures is what converts to a plain function pointer. Call it once
// after open_screen: a second call while the wrapper is installed would save the wrapper as
// keyboard, and it would then call itself without end.
void snapshot_at_end() {
  static int (*keyboard)() = nullptr;
  keyboard = qv::term.read_char;
  qv::term.read_char = [] {
    // Testing for an empty queue before reading means the values are taken after the last typed
    // key has been handled and before the abort changes the line.
    if (mem.keys.empty()) {
      col_at_end = qv::ttcol;
      line_at_end = mem.grid[qv::term.last_row];
      cursor_at_end = mem.col;
      return 7;
    }
    return keyboard();
  };
}

}  // namespace

TEST(GetString, EchoAndEnd) {
  open_screen();
  Reply r = ask("Name: ", "abc RET");
  EXPECT_EQ(r.status, qv::STATUS_TRUE);
  EXPECT_EQ(r.text, "abc");
  // In order: move to the last row, prompt, erase, the echo of the three keys, then the move and
  // erase that clear the line again.
  EXPECT_EQ(trace, "<m23,0>Name: <e>abc<m23,0><e>");
  EXPECT_EQ(message(), "");  // the prompt is cleared at the end
}

TEST(GetString, EmptyAndAborted) {
  open_screen();
  Reply r = ask("Name: ", "RET");
  EXPECT_EQ(r.status, qv::STATUS_FALSE);
  EXPECT_EQ(r.text, "");
  r = ask("Name: ", "ab ^G");
  EXPECT_EQ(r.status, qv::STATUS_ABORT);
  EXPECT_EQ(message(), "(Aborted)");
  // The count covers both replies, so the empty one must end without a beep.
  EXPECT_EQ(mem.beeps, 1);
}

TEST(GetString, PromptIsShownWithoutReadingArguments) {
  open_screen();
  press("^G");
  char buf[16];
  qv::getstring("Replace %d 100%%: ", buf, sizeof buf, qv::KC_CONTROL | 'J');
  // The prompt goes through a formatter with no arguments behind it: %d comes out as a plain d and
  // %% as a single percent sign.
  EXPECT_NE(trace.find("Replace d 100%: "), std::string::npos) << trace;
}

TEST(GetString, OtherTerminatorTakesEnterAsNewline) {
  open_screen();
  // Enter is stored as \n and shown as <NL> here because ESC ends the reply instead. In EchoAndEnd
  // the same key is the terminator.
  Reply r = ask("Search: ", "a RET b ESC", qv::KC_CONTROL | '[');
  EXPECT_EQ(r.status, qv::STATUS_TRUE);
  EXPECT_EQ(r.text, "a\nb");
  EXPECT_NE(trace.find("a<NL>b"), std::string::npos) << trace;
}

TEST(GetString, QuotingMakesKeysLiteral) {
  open_screen();
  // ^Q and ^V both quote. Quoted, ^G is stored as 0x07 instead of aborting, RET as \r instead of
  // ending the reply, and ^U as 0x15 instead of erasing the z before it.
  Reply r = ask("Text: ", "^Q ^G ^V RET z ^Q ^U RET");
  EXPECT_EQ(r.status, qv::STATUS_TRUE);
  EXPECT_EQ(r.text, "\x07\rz\x15");
  EXPECT_NE(trace.find("^G^Mz^U"), std::string::npos) << trace;
}

TEST(GetString, ErasingRemovesTheEchoWidth) {
  open_screen();
  press("a ^Q ^A");
  type(std::string("\x7f", 1));  // over ^A: two columns
  press("ESC");                 // ESC is the terminator here: ends the reply
  char buf[16];
  int s = qv::getstring("T: ", buf, sizeof buf, qv::KC_CONTROL | '[');
  EXPECT_EQ(s, qv::STATUS_TRUE);
  EXPECT_STREQ(buf, "a");
  // One back-space-back step is sent per column, so the single character ^A takes two of them.
  EXPECT_NE(trace.find("a^A\b \b\b \b"), std::string::npos) << trace;

  // Without this, the search below could match output of the first reply.
  trace.clear();
  press("x RET y BS BS ESC");  // over "y" one column, over a newline four
  s = qv::getstring("T: ", buf, sizeof buf, qv::KC_CONTROL | '[');
  EXPECT_STREQ(buf, "x");
  // The y takes one single-column step. The four columns of <NL> go as two single steps and then
  // one double step of two backspaces, two spaces and two backspaces.
  EXPECT_NE(trace.find("x<NL>y\b \b" "\b \b\b \b\b\b  \b\b"), std::string::npos) << trace;
}

TEST(GetString, KillLineEraseEverything) {
  open_screen();
  Reply r = ask("T: ", "abc ^U xy RET");
  EXPECT_EQ(r.text, "xy");
  EXPECT_NE(trace.find("abc\b \b\b \b\b \bxy"), std::string::npos) << trace;
  EXPECT_EQ(qv::ttcol, 0);  // after the final clear
}

TEST(GetString, ColumnFollowsTheEcho) {
  open_screen();
  snapshot_at_end();
  press("ab ^Q ^A RET");
  press("DEL DEL");
  char buf[16];
  // ESC is the terminator and is not typed, so the call ends through the ^G that the snapshot
  // wrapper supplies.
  qv::getstring("P: ", buf, sizeof buf, qv::KC_CONTROL | '[');
  // "P: " 3 + a b 2 + ^A 2 + <NL> 4, then two erasures take 4 and 2 back.
  EXPECT_EQ(col_at_end, 3 + 2);
}

TEST(GetString, FullAnswerDropsTheRest) {
  open_screen();
  // An area of 4 holds three characters and the terminator. The keys d, e and f are dropped, and
  // Enter still ends the reply with success.
  Reply r = ask("T: ", "abcdef RET", qv::KC_CONTROL | 'J', 4);
  EXPECT_EQ(r.status, qv::STATUS_TRUE);
  EXPECT_EQ(r.text, "abc");
}

TEST(GetString, WithoutDisinpCharactersAreHiddenButCounted) {
  open_screen();
  snapshot_at_end();
  qv::disinp = qv::FALSE;
  press("se ^Q ^A t");
  char buf[16];
  qv::getstring("Key: ", buf, sizeof buf, qv::KC_CONTROL | '[');
  // The switch is global, so it goes back on before the checks and before the second reply.
  qv::disinp = qv::TRUE;
  EXPECT_EQ(trace.find("se"), std::string::npos) << trace;
  EXPECT_EQ(trace.find("^"), std::string::npos) << trace;
  // The prompt takes 5 columns, then s and e 2, ^A 2 and t 1, though none of the reply was sent.
  EXPECT_EQ(col_at_end, 5 + 5);
  press("se ^Q ^A t RET");
  // The snapshot wrapper is still installed but has no effect, as Enter ends this reply before the
  // queue is empty. The buffer shows that ^A is stored as one character.
  EXPECT_EQ(qv::getstring("Key: ", buf, sizeof buf, qv::KC_CONTROL | 'J'), qv::STATUS_TRUE);
  EXPECT_STREQ(buf, "se\x01t");
}

TEST(GetString, TabIsTextOutsideFilePrompts) {
  open_screen();
  Reply r = ask("Name: ", "a TAB b SPC c RET");
  EXPECT_EQ(r.text, "a\tb c");
}

TEST(MlYesNo, AsksUntilAnswered) {
  open_screen();
  type("xqY");
  EXPECT_EQ(qv::mlyesno("Discard changes"), qv::STATUS_TRUE);
  std::string q = "<m23,0>Discard changes (y/n)? <e>";
  // The question appears once at the start and once more after each of x and q. The answer keys
  // leave nothing in the trace.
  EXPECT_EQ(trace, q + q + q);
  type("n");
  EXPECT_EQ(qv::mlyesno("Q"), qv::STATUS_FALSE);
  type("N");
  EXPECT_EQ(qv::mlyesno("Q"), qv::STATUS_FALSE);
  type("y");
  EXPECT_EQ(qv::mlyesno("Q"), qv::STATUS_TRUE);
  press("^G");
  EXPECT_EQ(qv::mlyesno("Q"), qv::STATUS_ABORT);
}

TEST(MlYesNo, QuestionIsTextAndBounded) {
  // With 200 columns the screen edge is not what cuts the long question below.
  open_screen(24, 200);
  type("y");
  qv::mlyesno("File locked by %s%d 100%");
  EXPECT_EQ(message(), "File locked by %s%d 100% (y/n)?");
  std::string longq(300, 'q');
  type("n");
  qv::mlyesno(longq.c_str());
  // The question is cut to 119 characters so that the 8 of " (y/n)? " still fit, 127 in all. The
  // ending survives, however long the question is.
  EXPECT_EQ(message(), std::string(119, 'q') + " (y/n)?");
}

TEST(GetName, CompletesCommonPartAndUniqueNames) {
  open_screen();
  // getname shows no prompt and does not place the cursor, so the caller has to do it.
  qv::movecursor(23, 0);
  type("exe ");  // execute-buffer ... execute-program share "execute-"
  type("n ");    // execute-named-command is then unique
  EXPECT_EQ(qv::getname(), &qv::namedcmd);
  EXPECT_EQ(message(), "execute-named-command");
  EXPECT_EQ(qv::ttcol, 21);
}

TEST(GetName, EveryNameInTheTableIsReachedTypedInFull) {
  // A space completes a unique name at once; a name that begins others stays
  // as typed and Enter runs it.
  for (const qv::name_binding* np = qv::names; np->command_fn != nullptr; ++np) {
    // A name completed by the space returns with the Enter still unread, so each pass opens a new
    // screen instead of going on from the last one.
    open_screen();
    qv::movecursor(23, 0);
    type(std::string(np->name) + " \r");
    EXPECT_EQ(qv::getname(), np->command_fn) << np->name;
  }
}

TEST(GetName, NextEntryDecidesUniqueness) {
  open_screen();
  qv::movecursor(23, 0);
  // Other commands, such as execute-macro-12, begin with the same text, yet the space is enough.
  // The entry that follows in the table decides, so this result depends on the order of the names.
  type("execute-macro-1 ");
  EXPECT_EQ(qv::getname(), &qv::cbuf1);
}

TEST(GetName, StopsWhereCandidatesEnd) {
  open_screen();
  qv::movecursor(23, 0);
  press("newl TAB");  // "newline" and "newline-and-indent": stops at "newline"
  press("^G");
  EXPECT_EQ(qv::getname(), nullptr);
  // Had completion gone past the shared part, the dash of the longer name would have been echoed.
  EXPECT_EQ(trace.find("newline-"), std::string::npos);
  EXPECT_NE(trace.find("newline"), std::string::npos);
}

TEST(GetName, EnterNamesTheTypedCommand) {
  open_screen();
  qv::movecursor(23, 0);
  press("newl TAB RET");
  EXPECT_EQ(qv::getname(), &qv::newline);
  press("newlin RET");  // Enter does not complete
  EXPECT_EQ(qv::getname(), nullptr);
}

TEST(GetName, NoCandidateRingsTheBell) {
  open_screen();
  snapshot_at_end();
  qv::movecursor(23, 0);
  // ESC asks for completion as space and TAB do. Nothing begins with zq, so the bell rings and the
  // text stays to be edited.
  press("zq ESC");
  press("DEL");
  EXPECT_EQ(qv::getname(), nullptr);
  EXPECT_EQ(mem.beeps, 2);  // no candidate, then the abort
  EXPECT_NE(trace.find("zq<b>\b \b"), std::string::npos) << trace;
  EXPECT_EQ(col_at_end, 1);
}

TEST(GetName, ControlCharactersAreIgnored) {
  open_screen();
  qv::movecursor(23, 0);
  press("ab ^A ^B");
  press("^G");
  EXPECT_EQ(qv::getname(), nullptr);
  // The first move comes from the test itself. Neither ^A nor ^B is echoed, and the one bell
  // belongs to the abort.
  EXPECT_EQ(trace, "<m23,0>ab<b><m23,0>(Aborted)<e>");
}

TEST(OutString, FollowTheirSwitches) {
  open_screen();
  qv::movecursor(23, 0);
  qv::outstring("in");
  qv::ostring("cmd");
  EXPECT_EQ(qv::ttcol, 0);  // neither moves ttcol
  qv::disinp = qv::FALSE;
  qv::discmd = qv::FALSE;
  qv::outstring("x");
  qv::ostring("y");
  qv::disinp = qv::TRUE;
  qv::discmd = qv::TRUE;
  EXPECT_EQ(trace, "<m23,0>incmd");
}

TEST(MlReply, FromTheKeyboardEndsWithEnter) {
  open_screen();
  press("a ESC b RET");
  char buf[16];
  EXPECT_EQ(qv::mlreply("Name: ", buf, sizeof buf), qv::STATUS_TRUE);
  // The literal is split because a hex escape takes in every hex digit that follows, and b is one.
  EXPECT_STREQ(buf, "a\x1b" "b");
  press("ab ESC");
  EXPECT_EQ(qv::mlreplyt("Pattern: ", buf, sizeof buf, qv::KC_CONTROL | '['), qv::STATUS_TRUE);
  EXPECT_STREQ(buf, "ab");
}

// A reply past the edge shows its end after a "$"; rubbed out until it
// fits, the prompt and the whole reply come back.
TEST(GetString, EchoPastTheEdgeScrollsAndComesBack) {
  struct Case {
    const char* keys;
    const char* line;
    int cursor;
  };
  const Case cases[] = {
      // "T: " and 7 characters fill columns 0..9; the cursor never reaches the last column.
      {"abcdefg", "T: abcdefg  ", 10},
      {"abcdefgh", "$abcdefgh   ", 9},  // the prompt is cut first
      {"abcdefghijklm ^Q ^A", "$ghijklm^A  ", 10},
      {"abcdefghij ^Q ^A DEL DEL DEL DEL", "T: abcdefg  ", 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    open_screen(24, 12);
    snapshot_at_end();
    press(c.keys);
    char buf[32];
    qv::getstring("T: ", buf, sizeof buf, qv::KC_CONTROL | '[');
    EXPECT_EQ(line_at_end, c.line);
    EXPECT_EQ(cursor_at_end, c.cursor);
  }
}

TEST(GetName, EchoStopsShortOfTheLastColumn) {
  open_screen(24, 12);
  snapshot_at_end();
  qv::movecursor(23, 0);
  type("abcdefghijklmn");
  press("DEL DEL DEL DEL");
  qv::getname();
  // Fourteen letters are counted but only a to k are shown. Three erasures use up the unseen l, m
  // and n, and the fourth wipes k from the screen.
  EXPECT_EQ(col_at_end, 10);
  EXPECT_EQ(line_at_end, "abcdefghij  ");
  EXPECT_EQ(cursor_at_end, 10);
}
