// editor_reset: whatever a session changed, the next session starts as the
// first one did. Each case changes one setting the way a user or a macro does,
// checks that the change took, resets and starts a fresh editor, and expects
// the value read before the change.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/app.h"
#include "core/core.h"
#include "core/journal.h"
#include "core/undo.h"
#include "display/display.h"
#include "files/files.h"
#include "input/input.h"
#include "macro/macro.h"
#include "search/search.h"
#include "support/editor.h"
#include "support/memterm.h"

namespace qv {
namespace {

// Values of every kind are compared as text, so one signature for read serves numbers, strings and
// key bindings alike.
std::string num(long v) { return std::to_string(v); }

// Goes from the key to its function and from the function to its command name. Either lookup may
// give null, and both cases read as "(none)", so a null pointer never reaches the std::string.
std::string binding_of(int key) {
  const command_function fn = getbind(key);
  const char* name = fn == nullptr ? nullptr : getfname(fn);
  return name == nullptr ? "(none)" : name;
}

// One row of the table. Exactly one of cline and change is set: the loop runs cline when it is not
// null and calls change otherwise, so a row with neither would call an empty std::function, which
// throws.
struct SettingCase {
  const char* what;
  const char* cline;                 // a command line that changes it, or
  std::function<void()> change;      // a change made otherwise
  // Called three times a case: before the change, after it and after the reset. It must only look,
  // or it would disturb what it measures.
  std::function<std::string()> read;
};

TEST(EditorReset, EverySettingGoesBackToItsStartValue) {
  // The table is built before any editor is started. That works because the lambdas capture
  // nothing and read the globals when they are called. A row that covers two variables joins them
  // into one string, so a reset that misses either one shows.
  const SettingCase cases[] = {
      {"fill column", "set $fillcol 20", nullptr, [] { return num(fillcol); }},
      {"tab width", "set $tab 4", nullptr, [] { return num(tabmask); }},
      {"soft tabs", "4 handle-tab", nullptr, [] { return num(tabsize); }},
      {"global modes", "add-global-mode wrap", nullptr, [] { return num(gmode); }},
      {"$gmode", "set $gmode 64", nullptr, [] { return num(gmode); }},
      {"user variable", "set %colour blue", nullptr, [] { return std::string(getval("%colour")); }},
      {"search pattern", "set $search needle", nullptr,
       [] { return std::string(pat) + "|" + std::string(tap); }},
      {"replacement", "set $replace thread", nullptr, [] { return std::string(rpat); }},
      {"a binding", "bind-to-key beginning-of-file ^A", nullptr,
       [] { return binding_of(KC_CONTROL | 'A'); }},
      {"an unbound key", "unbind-key ^F", nullptr, [] { return binding_of(KC_CONTROL | 'F'); }},
      {"meta prefix", "bind-to-key meta-prefix ^A", nullptr,
       [] { return num(metac) + " " + binding_of(KC_CONTROL | '['); }},
      {"$jump", "set $jump 5", nullptr, [] { return num(scrollcount); }},
      {"$mouse", "set $mouse FALSE", nullptr, [] { return num(mouse_enabled); }},
      {"$overlap", "set $overlap 3", nullptr, [] { return num(overlap); }},
      {"$asave", "set $asave 10", nullptr, [] { return num(gasave) + " " + num(gacount); }},
      {"$discmd", "set $discmd FALSE", nullptr, [] { return num(discmd); }},
      {"$disinp", "set $disinp FALSE", nullptr, [] { return num(disinp); }},
      {"$seed", "set $seed 99", nullptr, [] { return num(seed); }},
      {"$gflags", "set $gflags 0", nullptr, [] { return num(gflags); }},
      {"$palette", "set $palette 0123", nullptr, [] { return std::string(palstr); }},
      {"$flicker", "set $flicker TRUE", nullptr, [] { return num(flickcode); }},
      {"$status", nullptr, [] { cmdstatus = FALSE; }, [] { return num(cmdstatus); }},
      {"$target", "set $target 30", nullptr, [] { return num(curgoal); }},
      {"kill buffer", nullptr, [] { kinsert('k'); }, [] { return qvtest::kill_text(); }},
      {"keyboard macro", nullptr,
       [] { qvtest::run_script("^X( a b ^X)"); },
       [] { return num(kbdend - kbdm) + " " + num(kbdmode); }},
      {"restricted mode", nullptr, [] { restflag = TRUE; }, [] { return num(restflag); }},
      {"the goal column", nullptr, [] { curgoal = 17; }, [] { return num(curgoal); }},
      {"undo recording", nullptr, [] { undo_enabled = FALSE; }, [] { return num(undo_enabled); }},
      {"standout", nullptr, [] { revexist = !revexist; }, [] { return num(revexist); }},
      {"erase to end of line", nullptr, [] { eolexist = !eolexist; },
       [] { return num(eolexist); }},
      {"help directories", nullptr, [] { helpdir[0] = helpdir[1] = "/nowhere/"; },
       [] { return std::string(helpdir[0]) + "|" + helpdir[1]; }},
      {"cipher", nullptr, [] { cryptflag = TRUE; }, [] { return num(cryptflag); }},
      {"CR LF line ends", nullptr, [] { dosflag = TRUE; }, [] { return num(dosflag); }},
      {"longest line read", nullptr, [] { flinemax = 10; }, [] { return num(static_cast<long>(flinemax)); }},
      {"$journal", nullptr, [] { journal_enabled = FALSE; }, [] { return num(journal_enabled); }},
      {"Enter ends a reply", nullptr, [] { enter_ends = TRUE; }, [] { return num(enter_ends); }},
      {"debugging", nullptr, [] { macbug = TRUE; }, [] { return num(macbug); }},
  };
  for (const SettingCase& c : cases) {
    SCOPED_TRACE(c.what);
    qvtest::start_editor();
    // Read from a started editor, as the value at the end is, so both sides of the last comparison
    // include whatever the start itself sets.
    const std::string before = c.read();
    if (c.cline != nullptr) {
      // An ASSERT returns from the whole test, so a command line that fails also leaves the rows
      // after it unchecked.
      ASSERT_EQ(docmd(c.cline), TRUE) << qvtest::message();
    } else {
      c.change();
    }
    // Without this a row proves nothing: were the overlap 3 from the start, "set $overlap 3" would
    // change nothing and the last comparison would pass even with no reset at all.
    ASSERT_NE(c.read(), before) << "the change did not take";
    editor_reset();
    qvtest::start_editor();
    EXPECT_EQ(c.read(), before);
  }
}

// The whole terminal record, size and operations, goes back to the driver's:
// a test's in-memory terminal or a changed screen size stays behind no longer.
TEST(EditorReset, TheTerminalIsTheDriverAgain) {
  // An earlier test in the same process may have left its in-memory terminal in term, so the reset
  // comes before the copy.
  editor_reset();
  // A copy, not a reference: term is overwritten below, and start has to keep the values from
  // before.
  const terminal start = term;
  // These two name the driver's functions outright. The comparisons with start further down show
  // only that term went back to what it was, so start itself must be known to be the driver's.
  EXPECT_EQ(start.open, tcapopen);
  EXPECT_EQ(start.read_char, ttgetc);
  qvtest::start_editor(30, 100);
  ASSERT_EQ(docmd("20 change-screen-size"), TRUE);
  // Rows count from 0, so 20 rows end at row 19. This also shows that the size really changed
  // before the reset.
  ASSERT_EQ(term.last_row, 19);
  editor_reset();
  EXPECT_EQ(term.open, start.open);
  EXPECT_EQ(term.put_char, start.put_char);
  EXPECT_EQ(term.scroll, start.scroll);
  EXPECT_EQ(term.last_row, start.last_row);
  EXPECT_EQ(term.cols, start.cols);
  EXPECT_EQ(term.pause_count, start.pause_count);
  // The screen images belong to the size that was just dropped, so no pointer to them may stay.
  EXPECT_EQ(vscreen, nullptr);
  EXPECT_EQ(pscreen, nullptr);
}

// A search compiles its pattern and keeps the match; the reset frees both and
// a new search starts from nothing.
TEST(EditorReset, CompiledPatternsAndTheMatchGo) {
  qvtest::start_editor();
  qvtest::set_text("abc aXc\n");
  // Set before the search, so that "a.c" is taken as a pattern and compiled into mcpat, which the
  // checks below rely on.
  curbp->modes |= MODE_MAGIC;
  ASSERT_EQ(docmd("search-forward a.c"), TRUE);
  // The search must have left a match and a compiled pattern, or the null checks after the reset
  // would pass without anything having been cleared.
  ASSERT_NE(patmatch, nullptr);
  ASSERT_NE(mcpat[0].kind, PE_END);
  editor_reset();
  EXPECT_EQ(patmatch, nullptr);
  EXPECT_EQ(matchline, nullptr);
  // PE_END in the first element is the empty compiled pattern, as a zero first byte is the empty
  // pattern text.
  EXPECT_EQ(mcpat[0].kind, PE_END);
  EXPECT_EQ(magical, FALSE);
  EXPECT_EQ(pat[0], '\0');
}

}  // namespace
}  // namespace qv
