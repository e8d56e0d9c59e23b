// The key reader and the prompts linked with the layers below them only: the
// command tables of app and the command-line reader of the macro language are
// absent, so names and default_keytab hold their rows of no command and
// command_line_up is empty. Lookups find nothing, and nothing runs past a table.
// The program links qv_input (with display and core under it) alone.
#include <gtest/gtest.h>

#include "input/input.h"

namespace qv {
namespace {

int backward(int, int) { return TRUE; }

TEST(InputAlone, TheCommandTablesHoldNoCommand) {
  init_keytab();
  EXPECT_EQ(keytab[0].command_fn, nullptr);
  EXPECT_EQ(getbind(KC_CONTROL | 'F'), nullptr);
  EXPECT_STREQ(transbind("^F"), "ERROR");
  EXPECT_EQ(fncmatch("forward-character"), nullptr);
  EXPECT_EQ(fncmatch(""), nullptr);
  EXPECT_EQ(getfname(backward), nullptr);
  for (int i = 0; i <= NAMES_COUNT; ++i) {
    EXPECT_STREQ(names[i].name, "") << i;
    EXPECT_EQ(names[i].command_fn, nullptr) << i;
  }
  for (int i = 0; i < DEFAULT_BINDINGS; ++i) EXPECT_EQ(default_keytab[i].command_fn, nullptr) << i;
  // Completion over the empty names offers nothing and stays inside the table.
  char buf[16] = "";
  int cpos = 0;
  EXPECT_EQ(complete_name(buf, cpos, sizeof buf), nullptr);
  EXPECT_EQ(cpos, 0);
}

TEST(InputAlone, ACommandLineReplyIsRefusedWithoutTheMacroLanguage) {
  clexec = TRUE;
  char tok[STRING_LEN] = "kept";
  EXPECT_EQ(up_macarg(tok), STATUS_FALSE);
  EXPECT_STREQ(tok, "kept");
  EXPECT_EQ(getname(), nullptr);
  EXPECT_EQ(getckey(FALSE), stock(""));
  clexec = FALSE;
}

}  // namespace
}  // namespace qv
