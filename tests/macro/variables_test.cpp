// Variables: user variables, the environment variables, set with findvar and
// &ind, and the buffer and prompt tokens.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "eval.h"
#include "macro_fixture.h"
#include "search/search.h"

namespace {

using namespace qvtest;
using qv::FALSE;
using qv::TRUE;

// Sets variables with command lines run by run_line and reads them back with eval, then compares
// the editor's own fields where a variable stands for one. Names with % live in a table of limited
// size, the $ names listed in envars map to editor state, and other $ names are read from the
// process environment. findvar resolves a name before the value is stored, so a name can exist
// without a value. The fixture restarts the editor and calls varinit before each test, because the
// table-filling test needs every slot free.
class Variables : public ::testing::Test {
 protected:
  void SetUp() override {
    start_editor();
    qv::varinit();
    qv::update(TRUE);  // the first update clears the screen
  }
};

TEST_F(Variables, UserVariablesSetAndRead) {
  EXPECT_EQ(eval("%never"), "ERROR");
  EXPECT_EQ(run_line("set %a hello"), TRUE);
  EXPECT_EQ(eval("%a"), "hello");
  // Given a numeric argument, set takes it as the value and reads no value token.
  EXPECT_EQ(run_line("10 set %n"), TRUE);
  EXPECT_EQ(eval("%n"), "10");
  EXPECT_EQ(run_line("set %n &add %n 5"), TRUE);
  EXPECT_EQ(eval("%n"), "15");
  // Names are exact, with case.
  EXPECT_EQ(eval("%N"), "ERROR");
  EXPECT_EQ(run_line("set %s \"two words\""), TRUE);
  EXPECT_EQ(eval("%s"), "two words");
}

TEST_F(Variables, NameWithoutValueReadsError) {
  qv::variable_ref vd;
  // Looking up an unknown % name with findvar enters it in the table; it reads ERROR until a value
  // is stored.
  qv::findvar("%named", &vd, qv::VAR_NAME_LEN + 1);
  ASSERT_EQ(vd.kind, qv::TOKEN_USER_VAR);
  EXPECT_EQ(eval("%named"), "ERROR");
}

TEST_F(Variables, NoSuchVariable) {
  const struct {
    const char* line;
    const char* message;
  } cases[] = {
      {"set $nosuch 1", "%No such variable as '$nosuch'"},
      {"set plain 1", "%No such variable as 'plain'"},
      {"set &add 1", "%No such variable as '&add'"},
      {"set % 1", "%No such variable as '%'"},
      // The process environment cannot be set.
      {"set $HOME x", "%No such variable as '$HOME'"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(run_line(c.line), FALSE) << c.line;
    EXPECT_EQ(message(), c.message) << c.line;
  }
}

TEST_F(Variables, TableOfUserVariablesFillsUp) {
  for (int i = 0; i < qv::USER_VAR_COUNT; ++i) {
    const std::string line = "set %v" + std::to_string(i) + " " + std::to_string(i);
    ASSERT_EQ(run_line(line.c_str()), TRUE) << line;
  }
  EXPECT_EQ(eval("%v254"), "254");
  // With every slot taken, a new name gets the same message as an unknown one; a full table has no
  // message of its own.
  EXPECT_EQ(run_line("set %full 1"), FALSE);
  EXPECT_EQ(message(), "%No such variable as '%full'");
  // Existing ones can still be set.
  EXPECT_EQ(run_line("set %v3 x"), TRUE);
  EXPECT_EQ(eval("%v3"), "x");
}

TEST_F(Variables, SetThroughInd) {
  // The quotes make %p hold the name %x as text; without them set would evaluate %x first. Then
  // set &ind %p stores in %x and leaves %p alone.
  run_line("set %p \"%x\"");
  EXPECT_EQ(run_line("set &ind %p 42"), TRUE);
  EXPECT_EQ(eval("%x"), "42");
  EXPECT_EQ(eval("&ind %p"), "42");
  run_line("set %q \"$fillcol\"");
  EXPECT_EQ(run_line("set &ind %q 30"), TRUE);
  EXPECT_EQ(qv::fillcol, 30);
  // Only "ind" in lower case names indirection for set.
  EXPECT_EQ(run_line("set &IND %p 1"), FALSE);
  // A name reached through &ind is cut to a variable name's length.
  run_line("set %r \"%abcdefghijklmnop\"");
  EXPECT_EQ(run_line("set &ind %r long"), TRUE);
  EXPECT_EQ(eval("%abcdefghi"), "long");  // the token area of set holds 10
}

TEST_F(Variables, SetWithTheDebugTrace) {
  // The trace waits for a key after the assignment, so one is queued before each set; ^G there
  // makes set fail although the value is stored.
  qv::macbug = TRUE;
  type("x");
  // A value with %d in it must show up as written and not be taken as a format.
  EXPECT_EQ(run_line("set %pc 5%d"), TRUE);
  EXPECT_EQ(message(), "(((TRUE:%pc:5%d)))");
  press("^G");
  EXPECT_EQ(run_line("set %pc 6"), FALSE);
  EXPECT_EQ(message(), "(Macro aborted)");
  EXPECT_EQ(eval("%pc"), "6");  // already set
}

TEST_F(Variables, EnvironmentVariablesRead) {
  // A line of four characters: $lwidth counts the tab as one, and $curchar is 97, the a under the
  // cursor.
  set_text("ab\tc\n");
  qv::fillcol = 66;
  const struct {
    const char* name;
    std::string want;
  } cases[] = {
      {"$fillcol", "66"},        {"$pagelen", "24"},     {"$curwidth", "80"},
      {"$curline", "1"},         {"$curcol", "0"},       {"$cbufname", "main"},
      {"$cfname", ""},           {"$ram", "0"},          {"$version", "4.0.15"},
      {"$progname", "Quarvel"},  {"$discmd", "TRUE"},    {"$debug", "FALSE"},
      {"$curchar", "97"},        {"$lwidth", "4"},       {"$line", "ab\tc"},
      {"$tab", "8"},             {"$rval", "0"},         {"$seed", "0"},
      {"$wline", "22"},          {"$cwline", "1"},       {"$gflags", "1"},
      {"$kill", ""},             {"$match", ""},         {"$asave", "256"},
      {"$cmode", "0"},           {"$gmode", "0"},        {"$overlap", "0"},
      {"$jump", "1"},            {"$disinp", "TRUE"},    {"$pending", "FALSE"},
      {"$mouse", "TRUE"},
  };
  for (const auto& c : cases) EXPECT_EQ(eval(c.name), c.want) << c.name;
}

TEST_F(Variables, EveryRowReadsAndTheReadOnlyOnesIgnoreASet) {
  set_text("ab\tc\n");
  for (int i = 0; i < qv::NUM_ENVARS; ++i) {
    const qv::env_var& ev = qv::envars[i];
    const std::string name = std::string("$") + ev.name;
    const std::string before = eval(name.c_str());
    EXPECT_NE(before, "ERROR") << name;
    // A null write marks a read-only row: set reports TRUE for it yet changes neither the value
    // nor the text.
    if (ev.write != nullptr) continue;
    EXPECT_EQ(run_line(("set " + name + " 12").c_str()), TRUE) << name;
    EXPECT_EQ(eval(name.c_str()), before) << name;
    EXPECT_EQ(buffer_text(), "ab\tc\n") << name;
  }
}

TEST_F(Variables, UpperCaseNamesGoToTheProcessEnvironment) {
  // Names in the table are matched with case, so $FILLCOL misses fillcol and the process
  // environment answers.
  setenv("FILLCOL", "from the environment", 1);
  EXPECT_EQ(eval("$FILLCOL"), "from the environment");
  unsetenv("FILLCOL");
  EXPECT_EQ(eval("$FILLCOL"), "ERROR");
}

TEST_F(Variables, CurcharAtLineEndAndSet) {
  set_text("xyz\n");
  put_dot(1, 3);
  EXPECT_EQ(eval("$curchar"), "10");
  put_dot(1, 1);
  EXPECT_EQ(run_line("set $curchar 65"), TRUE);
  EXPECT_EQ(buffer_text(), "xAz\n");
  EXPECT_EQ(qv::curwp->dot_offset, 1);
  EXPECT_EQ(eval("$curchar"), "65");
  // Setting 10 replaces the A by a line break, so the line splits into x and z.
  EXPECT_EQ(run_line("set $curchar 10"), TRUE);
  EXPECT_EQ(buffer_text(), "x\nz\n");
  EXPECT_TRUE(lists_intact());
}

TEST_F(Variables, SettingsWithTheirRules) {
  set_text("one\ntwo\nthree\n");
  const struct {
    const char* line;
    const char* var;
    const char* want;
  } cases[] = {
      {"set $tab 5", "$tab", "8"},       {"set $tab 4", "$tab", "4"},
      {"set $tab 8", "$tab", "8"},       {"set $tab 0", "$tab", "8"},
      {"set $fillcol 40", "$fillcol", "40"},
      {"set $curline 3", "$curline", "3"},
      {"set $curcol 2", "$curcol", "2"},
      {"set $version 9", "$version", "4.0.15"},
      {"set $ram 9", "$ram", "0"},
      {"set $seed 77", "$seed", "77"},
      {"set $asave 9", "$asave", "9"},   {"set $acount 3", "$acount", "3"},
      {"set $gmode 8", "$gmode", "8"},   {"set $gflags 0", "$gflags", "0"},
      {"set $flicker T", "$flicker", "TRUE"},
      {"set $disinp F", "$disinp", "FALSE"},
      {"set $lastkey 65", "$lastkey", "65"},
      {"set $tpause 3", "$tpause", "3"},
      {"set $overlap 2", "$overlap", "2"},
      {"set $jump 4", "$jump", "4"},
      {"set $replace with", "$replace", "with"},
      {"set $palette abc", "$palette", "abc"},
      {"set $cmode 8", "$cmode", "8"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(run_line(c.line), TRUE) << c.line;
    EXPECT_EQ(eval(c.var), c.want) << c.line;
  }
  // The last row set the current buffer's mode bits to 8, which is MODE_EXACT.
  EXPECT_EQ(qv::curbp->modes, qv::MODE_EXACT);
  EXPECT_EQ(qv::getcline(), 3);
}

TEST_F(Variables, WindowAndScreenSettingsGoThroughTheirCommands) {
  set_text("1\n2\n3\n4\n5\n6\n");
  EXPECT_EQ(run_line("set $cwline 4"), TRUE);
  EXPECT_EQ(dot_line_no(), 4);
  EXPECT_EQ(eval("$cwline"), "4");
  EXPECT_EQ(run_line("set $curwidth 60"), TRUE);
  EXPECT_EQ(eval("$curwidth"), "60");
  EXPECT_EQ(run_line("set $pagelen 20"), TRUE);
  EXPECT_EQ(eval("$pagelen"), "20");
  // Two rows fewer than $pagelen: 18 of 20, as 22 of 24 at the start.
  EXPECT_EQ(eval("$wline"), "18");
  // One window cannot change its size: resize's own status comes back.
  EXPECT_EQ(run_line("set $wline 5"), FALSE);
  EXPECT_EQ(eval("$wline"), "18");
}

TEST_F(Variables, LineIsReplacedAndNothingElse) {
  set_text("one\ntwo\nthree\n");
  put_dot(2, 1);
  // 12345 goes in as text; the newline and the neighbouring lines must stay, and dot remains in
  // the same line.
  EXPECT_EQ(run_line("set $line 12345"), TRUE);
  EXPECT_EQ(buffer_text(), "one\n12345\nthree\n");
  EXPECT_EQ(dot_line_no(), 2);
  EXPECT_TRUE(lists_intact());
}

TEST_F(Variables, LineInViewModeIsRefused) {
  set_text("one\n");
  qv::curbp->modes |= qv::MODE_VIEW;
  EXPECT_EQ(run_line("set $line other"), FALSE);
  EXPECT_EQ(buffer_text(), "one\n");
}

TEST_F(Variables, NamesAreCutToTheirFields) {
  const std::string longname(40, 'n');
  EXPECT_EQ(run_line(("set $cbufname " + longname).c_str()), TRUE);
  EXPECT_EQ(std::string(qv::curbp->name), longname.substr(0, qv::BUF_NAME_LEN - 1));
  // A file name is kept whole up to the longest path the system allows.
  const std::string longfile = "/tmp/" + std::string(295, 'f');
  EXPECT_EQ(run_line(("set $cfname " + longfile).c_str()), TRUE);
  EXPECT_EQ(std::string(qv::curbp->file_name), longfile);
  // The name is 5 + 295 = 300 characters; gtenv gives it directly, without the STRING_LEN area
  // that eval reads into.
  EXPECT_EQ(std::string(qv::gtenv("cfname")), longfile);
  const std::string toolong(qv::FILE_NAME_LEN + 10, 'f');
  EXPECT_EQ(run_line(("set $cfname " + toolong).c_str()), TRUE);
  EXPECT_EQ(std::string(qv::curbp->file_name), toolong.substr(0, qv::FILE_NAME_LEN - 1));
  EXPECT_NE(qv::curwp->flags & qv::REDRAW_MODE, 0);
  const std::string longpal(100, 'p');
  EXPECT_EQ(run_line(("set $palette " + longpal).c_str()), TRUE);
  // PALETTE_LEN counts characters without the closing null, unlike the two name limits above.
  EXPECT_EQ(eval("$palette"), longpal.substr(0, qv::PALETTE_LEN));
}

TEST_F(Variables, TargetReadModifyWriteKeepsTheNextLineMotion) {
  set_text("abcdef\nabcdef\nabcdef\n");
  put_dot(1, 1);
  // Line motion keeps its goal column; $target read and written back plus 3
  // between two motions moves the goal.
  EXPECT_EQ(run_line("next-line"), TRUE);
  EXPECT_EQ(qv::curgoal, 1);
  EXPECT_EQ(run_line("set $target &add $target 3"), TRUE);
  EXPECT_EQ(qv::curgoal, 4);
  EXPECT_EQ(run_line("next-line"), TRUE);
  EXPECT_EQ(dot_line_no(), 3);
  EXPECT_EQ(qv::curwp->dot_offset, 4);
}

TEST_F(Variables, ScrollCanOnlyBeSwitchedOff) {
  ASSERT_NE(qv::term.scroll, nullptr);
  EXPECT_EQ(eval("$scroll"), "TRUE");
  // $scroll reads TRUE while the terminal's scroll function is set. Writing TRUE changes nothing,
  // and FALSE clears the pointer.
  EXPECT_EQ(run_line("set $scroll TRUE"), TRUE);
  EXPECT_NE(qv::term.scroll, nullptr);
  EXPECT_EQ(run_line("set $scroll FALSE"), TRUE);
  EXPECT_EQ(qv::term.scroll, nullptr);
  EXPECT_EQ(eval("$scroll"), "FALSE");
}

TEST_F(Variables, BufferTokensReadLineByLine) {
  qv::buffer* bp = macro_buffer("data", "first line\nsecond\n");
  // Reading starts at the buffer's dot: offset 6 in "first line" leaves "line". Each read then
  // moves to the start of the next line, and the end of the buffer gives ERROR.
  bp->dot_line = lforw(bp->header);
  bp->dot_offset = 6;
  EXPECT_EQ(eval("#data"), "line");
  EXPECT_EQ(eval("#data"), "second");
  EXPECT_EQ(eval("#data"), "ERROR");
  EXPECT_EQ(eval("#nosuchbuffer"), "ERROR");
  // The current buffer: the line at the cursor, and the cursor moves on.
  set_text("alpha\nbeta\n");
  EXPECT_EQ(eval("#main"), "alpha");
  EXPECT_EQ(dot_line_no(), 2);
  EXPECT_EQ(eval("#main"), "beta");
  EXPECT_EQ(eval("#main"), "ERROR");
}

TEST_F(Variables, SetFromTheKeyboard) {
  press("%k RET \"value one\" RET");
  EXPECT_EQ(qv::setvar(FALSE, 1), TRUE);
  EXPECT_EQ(eval("%k"), "value one");
  // The argument is the value; only the name is asked for.
  press("$fillcol RET");
  EXPECT_EQ(qv::setvar(TRUE, 33), TRUE);
  EXPECT_EQ(qv::fillcol, 33);
  // Typed replies are taken as written, not evaluated.
  press("%e RET \"&add 1 2\" RET");
  EXPECT_EQ(qv::setvar(FALSE, 1), TRUE);
  EXPECT_EQ(eval("%e"), "&add 1 2");
  // Cancelled at the value: the name stays defined without a value.
  press("%c RET ^G");
  EXPECT_EQ(qv::setvar(FALSE, 1), qv::STATUS_ABORT);
  // uvfind takes the name without its % and gives its index in the table, so 0 or more means
  // found.
  EXPECT_GE(qv::uvfind("c"), 0);
  EXPECT_EQ(eval("%c"), "ERROR");
  press("^G");
  EXPECT_EQ(qv::setvar(FALSE, 1), qv::STATUS_ABORT);
  press("$nosuch RET");
  EXPECT_EQ(qv::setvar(FALSE, 1), FALSE);
  EXPECT_EQ(message(), "%No such variable as '$nosuch'");
  // The name prompt holds 9 characters: the rest of a long name is dropped.
  press("%toolongname RET v RET");
  EXPECT_EQ(qv::setvar(FALSE, 1), TRUE);
  // The nine characters include the %, so eight letters remain.
  EXPECT_EQ(eval("%toolongn"), "v");
}

TEST_F(Variables, ArgumentTokensAskTheUserEvenInASilentMacro) {
  qv::discmd = FALSE;
  press("bob RET");
  EXPECT_EQ(eval("@\"Your name? \""), "bob");
  // discmd must still be FALSE after the prompt, so that the macro stays silent.
  EXPECT_EQ(qv::discmd, FALSE);
  press("x ^G");
  // Cancelling gives ERROR and drops the typed x, while a bare RET gives an empty string.
  EXPECT_EQ(eval("@Again"), "ERROR");
  // The prompt is evaluated first: here a variable holding it.
  run_line("set %q \"Q: \"");
  press("RET");
  EXPECT_EQ(eval("@%q"), "");
  qv::discmd = TRUE;
  press("ans RET");
  EXPECT_EQ(run_line("insert-string @Text"), TRUE);
  EXPECT_EQ(buffer_text(), "ans\n");
}

TEST_F(Variables, KillTextIsReadFromTheKillBuffer) {
  set_text("killed text\n");
  // Dot is at the start of the line, and TRUE sends the 6 deleted characters to the kill buffer
  // that $kill reads.
  qv::ldelete(6, TRUE);
  EXPECT_EQ(eval("$kill"), "killed");
}

}  // namespace
