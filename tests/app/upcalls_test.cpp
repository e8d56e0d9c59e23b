// install_upcalls puts every layer's function into the entry that names it, and
// the command tables where the key reader and the prompts read them.
#include "app/app.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/upcalls.h"
#include "display/display.h"
#include "files/files.h"
#include "input/input.h"
#include "macro/macro.h"

namespace qv {
namespace {

TEST(InstallUpcalls, FillsEveryEntryWithItsLayersFunction) {
  message_up = {};
  screen_up = {};
  command_up = {};
  buffer_up = {};
  signal_up = {};
  command_line_up = {};
  names = nullptr;
  default_keytab = nullptr;
  install_upcalls();
  EXPECT_EQ(message_up.format, display_format);
  EXPECT_EQ(message_up.yes_no, ask_yes_no);
  EXPECT_EQ(screen_up.last_row, display_last_row);
  EXPECT_EQ(screen_up.scrolls, display_scrolls);
  EXPECT_EQ(screen_up.beep, display_beep);
  EXPECT_EQ(screen_up.kill_to_clipboard, send_kill_to_clipboard);
  EXPECT_EQ(command_up.execute, execute);
  EXPECT_EQ(command_up.window_changed, run_window_hook);
  EXPECT_EQ(buffer_up.read_file, readin);
  EXPECT_EQ(buffer_up.deleting, forget_store_target);
  EXPECT_EQ(signal_up.run_noted, run_noted_signals);
  EXPECT_EQ(signal_up.terminal_lost, terminal_lost);
  EXPECT_EQ(command_line_up.nextarg, nextarg);
  EXPECT_EQ(command_line_up.macarg, macarg);
  // The command tables: every command by name, every default key.
  ASSERT_NE(names, nullptr);
  ASSERT_NE(default_keytab, nullptr);
  int rows = 0;
  while (names[rows].command_fn != nullptr) ++rows;
  EXPECT_EQ(rows, NAMES_COUNT);
  EXPECT_STREQ(names[NAMES_COUNT].name, "");
  for (int i = 0; i < DEFAULT_BINDINGS; ++i) EXPECT_NE(default_keytab[i].command_fn, nullptr) << i;
  EXPECT_EQ(fncmatch("forward-character"), forwchar);
}

}  // namespace
}  // namespace qv
