// The prompts reach the command-line reader of the macro language through
// command_line_up: each call goes to its entry, and with the entry empty (no
// macro language above) a reply comes from the keyboard and a token is refused.
#include "input/input.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/app.h"
#include "support/editor.h"
#include "support/memterm.h"

namespace qv {
namespace {

std::string seen;

class CommandLineUpcalls : public ::testing::Test {
 protected:
  void SetUp() override {
    qvtest::start_editor();
    seen.clear();
  }
  void TearDown() override { install_upcalls(); }
};

TEST_F(CommandLineUpcalls, EachCallReachesItsEntry) {
  command_line_up.nextarg = [](const char* prompt, char* buffer, int size, int terminator) {
    seen += std::string("nextarg:") + prompt + ":" + std::to_string(size) + ":" + std::to_string(terminator) + " ";
    std::strcpy(buffer, "from-the-line");
    return STATUS_ABORT;
  };
  command_line_up.macarg = [](char* tok) {
    seen += "macarg ";
    std::strcpy(tok, "token");
    return STATUS_TRUE;
  };
  char reply[32] = "";
  EXPECT_EQ(mlreply("Name: ", reply, sizeof reply), STATUS_ABORT);
  EXPECT_STREQ(reply, "from-the-line");
  EXPECT_EQ(mlreplyt("Text: ", reply, 20, ctoec('\n')), STATUS_ABORT);
  char tok[STRING_LEN] = "";
  EXPECT_EQ(up_macarg(tok), STATUS_TRUE);
  EXPECT_STREQ(tok, "token");
  EXPECT_EQ(seen, "nextarg:Name: :32:" + std::to_string(ctoec('\n')) + " nextarg:Text: :20:" +
                      std::to_string(ctoec('\n')) + " macarg ");
}

TEST_F(CommandLineUpcalls, EmptyEntriesReadTheKeyboardAndRefuseTokens) {
  command_line_up = {};
  qvtest::type("typed\r");
  char reply[32] = "";
  EXPECT_EQ(mlreply("Name: ", reply, sizeof reply), STATUS_TRUE);
  EXPECT_STREQ(reply, "typed");
  char tok[STRING_LEN] = "kept";
  EXPECT_EQ(up_macarg(tok), STATUS_FALSE);
  EXPECT_STREQ(tok, "kept");
  // A command name asked for while a command line runs gets no name.
  clexec = TRUE;
  EXPECT_EQ(getname(), nullptr);
  clexec = FALSE;
}

}  // namespace
}  // namespace qv
