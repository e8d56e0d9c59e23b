// The calls of the text model up the layers: each goes to its table entry with
// its arguments and gives back the entry's result, and with the entry empty (a
// program of the lower layers alone) it gives its safe default and the text
// model keeps working.
#include "core/upcalls.h"

#include <gtest/gtest.h>

#include <string>

#include "app/app.h"
#include "core/core.h"
#include "core/message.h"
#include "support/editor.h"
#include "support/memterm.h"

namespace qv {
namespace {

using qvtest::buffer_text;
using qvtest::lists_intact;
using qvtest::message;
using qvtest::set_text;
using qvtest::start_editor;

// What the recording entries saw, and what they answer.
struct seen_calls {
  std::string what;  // one word per call, with its arguments
  int answer = 0;
};
seen_calls seen;

void empty_tables() {
  message_up = {};
  screen_up = {};
  command_up = {};
  buffer_up = {};
  signal_up = {};
}

class Upcalls : public ::testing::Test {
 protected:
  void SetUp() override {
    start_editor();
    seen = {};
  }
  void TearDown() override { install_upcalls(); }
};

int format_entry(const char* fmt, va_list* ap) {
  seen.what += std::string("format:") + fmt;
  if (ap != nullptr) seen.what += ":" + std::to_string(va_arg(*ap, int));
  seen.what += " ";
  return seen.answer;
}

TEST_F(Upcalls, EachCallReachesItsEntryWithItsArguments) {
  empty_tables();
  message_up.format = format_entry;
  message_up.yes_no = [](const char* q) { seen.what += std::string("ask:") + q + " "; return seen.answer; };
  screen_up.last_row = [] { seen.what += "last_row "; return seen.answer; };
  screen_up.scrolls = [] { seen.what += "scrolls "; return seen.answer != 0; };
  screen_up.beep = [] { seen.what += "beep "; };
  screen_up.kill_to_clipboard = [] { seen.what += "clipboard "; };
  command_up.execute = [](int c, int f, int n) {
    seen.what += "execute:" + std::to_string(c) + "," + std::to_string(f) + "," + std::to_string(n) + " ";
    return seen.answer;
  };
  command_up.window_changed = [] { seen.what += "window "; };
  buffer_up.read_file = [](const char* name, int lockfl) {
    seen.what += std::string("read:") + name + "," + std::to_string(lockfl) + " ";
    return seen.answer;
  };
  buffer_up.deleting = [](buffer* bp) { seen.what += std::string("deleting:") + bp->name + " "; };
  signal_up.run_noted = [] { seen.what += "noted "; };
  signal_up.terminal_lost = [](int status) { seen.what += "lost:" + std::to_string(status) + " "; };

  seen.answer = 7;
  EXPECT_EQ(mlwrite("n=%d", 42), 7);
  EXPECT_EQ(mlprompt("plain"), 7);
  EXPECT_EQ(mlyesno("Sure"), 7);
  EXPECT_EQ(screen_last_row(), 7);
  EXPECT_TRUE(screen_scrolls());
  screen_beep();
  kill_to_clipboard();
  EXPECT_EQ(up_execute(65, TRUE, 3), 7);
  cknewwindow();
  EXPECT_EQ(up_readin("notes.txt", FALSE), 7);
  forget_store_buffer(curbp);
  up_run_noted_signals();
  up_terminal_lost(5);
  EXPECT_EQ(seen.what,
            "format:n=%d:42 format:plain ask:Sure last_row scrolls beep clipboard execute:65,1,3 window "
            "read:notes.txt,0 deleting:main noted lost:5 ");
}

TEST_F(Upcalls, EmptyEntriesGiveTheSafeDefaults) {
  const std::string shown = message();
  empty_tables();
  qvtest::type("y");  // an answer waiting: an empty question must not read it
  const int beeps = qvtest::mem.beeps;
  EXPECT_EQ(mlwrite("(Wrote %d lines)", 3), STATUS_TRUE);
  EXPECT_EQ(mlprompt("a prompt"), STATUS_TRUE);
  EXPECT_EQ(mlyesno("Discard changes"), STATUS_FALSE);
  EXPECT_EQ(qvtest::mem.keys.size(), 1u);
  EXPECT_EQ(screen_last_row(), 23);
  EXPECT_FALSE(screen_scrolls());
  screen_beep();
  EXPECT_EQ(qvtest::mem.beeps, beeps);
  kill_to_clipboard();
  EXPECT_EQ(up_execute(65, FALSE, 1), STATUS_FALSE);
  cknewwindow();
  EXPECT_EQ(up_readin("/nonexistent/file", TRUE), STATUS_FALSE);
  forget_store_buffer(curbp);
  up_run_noted_signals();
  up_terminal_lost(5);
  install_upcalls();
  EXPECT_EQ(message(), shown);  // nothing reached the message line
}

// The text model's own operations that call up: with nothing above it they
// still do their part.
TEST_F(Upcalls, TheTextModelWorksWithTheTablesEmpty) {
  set_text("one\ntwo\n");
  empty_tables();
  // A buffer never shown: showing it would read its file (nothing reads).
  buffer* other = bfind("other", TRUE, 0);
  ASSERT_NE(other, nullptr);
  other->active = FALSE;
  strncpy(other->file_name, "/nonexistent/other.txt", FILE_NAME_LEN - 1);
  EXPECT_EQ(swbuffer(other), TRUE);
  EXPECT_EQ(curbp, other);
  EXPECT_EQ(buffer_text(), "");
  EXPECT_EQ(other->active, TRUE);
  // A changed buffer cleared: the question is answered no, the text stays.
  buffer* main = bfind("main", FALSE, 0);
  ASSERT_NE(main, nullptr);
  main->flags |= BUF_CHANGED;
  EXPECT_EQ(bclear(main), STATUS_FALSE);
  EXPECT_EQ(buffer_text(main), "one\ntwo\n");
  main->flags &= static_cast<uint8_t>(~BUF_CHANGED);
  // Deleting a buffer tells nobody and frees it.
  EXPECT_EQ(swbuffer(main), TRUE);
  EXPECT_EQ(zotbuf(other), TRUE);
  EXPECT_EQ(bfind("other", FALSE, 0), nullptr);
  EXPECT_TRUE(lists_intact());
}

}  // namespace
}  // namespace qv
