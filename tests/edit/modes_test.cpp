/*
 * Drives the commands that add and delete editor modes, in the current buffer or in the global
 * set, and checks the name tables they rely on. A reply is queued as typed input first, then the
 * command is called and reads it at its prompt. Results are read from the mode bits of the buffer
 * and from gmode, which is shared by all tests here, and from the message line. Each test sets up
 * the bits it depends on before it runs a command.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "edit/edit.h"
#include "display/display.h"
#include "support/editor.h"
#include "support/memterm.h"

#include <iterator>

namespace qv {
namespace {

using namespace qvtest;

TEST(ModeNamesTest, TablesFollowTheBits) {
  // The rows are in bit order, because the tables are indexed by bit number: row 0 must be the
  // mode with value 1, row 3 the one with value 8. A new mode needs a row here at the position of
  // its bit.
  const struct { int bit; const char* name; const char* shown; char code; } modes[] = {
      {MODE_WRAP, "WRAP", "Wrap", 'W'},    {MODE_CMODE, "CMODE", "Cmode", 'C'},
      {MODE_SPELL, "SPELL", "Spell", 'S'}, {MODE_EXACT, "EXACT", "Exact", 'E'},
      {MODE_VIEW, "VIEW", "View", 'V'},    {MODE_OVER, "OVER", "Over", 'O'},
      {MODE_MAGIC, "MAGIC", "Magic", 'M'}, {MODE_CRYPT, "CRYPT", "Crypt", 'Y'},
      {MODE_ASAVE, "ASAVE", "Asave", 'A'}, {MODE_DOS, "DOS", "DOS", 'D'},
      {MODE_LNUM, "LNUM", "Lnum", 'N'},    {MODE_SWRAP, "SWRAP", "Swrap", 'R'},
  };
  // Stops the test on a mismatch, as the loop below would otherwise read past the end of the rows
  // when a mode has been added.
  ASSERT_EQ(std::size(modes), static_cast<size_t>(NUM_MODES));
  for (int i = 0; i < NUM_MODES; ++i) {
    EXPECT_EQ(1 << i, modes[i].bit);
    EXPECT_STREQ(modename[i], modes[i].name);
    EXPECT_STREQ(mode2name[i], modes[i].shown);
    EXPECT_EQ(modecode[i], modes[i].code);
  }
  // One code letter for each mode, with no extra letters behind the last one.
  EXPECT_EQ(std::strlen(modecode), static_cast<size_t>(NUM_MODES));
}

// Runs a mode command with the reply typed in.
int answer(command_function cmd, const char* reply) {
  // The reply has to be queued before the call, since the command reads its prompt from that
  // input. The return character ends the reply.
  type(std::string(reply) + "\r");
  return cmd(FALSE, 1);
}

TEST(ModeCommandTest, AddAndDeleteInTheBuffer) {
  text_buffer({"x"});
  curbp->modes = MODE_WRAP;
  gmode = 0;
  // Cleared so that the REDRAW_MODE seen below can only come from the command.
  curwp->flags = 0;
  EXPECT_EQ(answer(setmode, "magic"), TRUE);
  EXPECT_EQ(curbp->modes, MODE_WRAP | MODE_MAGIC);
  EXPECT_TRUE(curwp->flags & REDRAW_MODE) << "mode lines are redrawn";
  EXPECT_EQ(answer(setmode, "Exact"), TRUE);  // any case
  EXPECT_EQ(curbp->modes, MODE_WRAP | MODE_MAGIC | MODE_EXACT);
  EXPECT_EQ(answer(delmode, "WRAP"), TRUE);
  EXPECT_EQ(curbp->modes, MODE_MAGIC | MODE_EXACT);
  EXPECT_EQ(answer(delmode, "wrap"), TRUE);  // deleting an absent mode is fine
  EXPECT_EQ(curbp->modes, MODE_MAGIC | MODE_EXACT);
  // The buffer commands must not leak into the global set.
  EXPECT_EQ(gmode, 0);
  EXPECT_EQ(message(), "");
}

// The line ends are part of the file: changing them changes the buffer.
TEST(ModeCommandTest, TheDosModeMarksTheBufferChanged) {
  struct Case {
    command_function cmd;
    const char* mode;
    int start;
    bool changed;
  };
  const Case cases[] = {
      {setmode, "dos", 0, true},          {delmode, "DOS", MODE_DOS, true},
      {setmode, "dos", MODE_DOS, false},  {delmode, "dos", 0, false},
      {setmode, "wrap", 0, false},        {setgmode, "dos", 0, false},
  };
  for (const Case& c : cases) {
    text_buffer({"x"});
    curbp->modes = c.start;
    // Starts from an unchanged buffer, so the flag afterwards tells whether this one command set
    // it. Only a real change of the buffer's own DOS bit counts: adding it when it is already
    // there, or adding it globally, leaves the flag clear.
    curbp->flags &= ~BUF_CHANGED;
    EXPECT_EQ(answer(c.cmd, c.mode), TRUE);
    EXPECT_EQ((curbp->flags & BUF_CHANGED) != 0, c.changed) << c.mode;
  }
  // The last case leaves the DOS bit in gmode, which outlives this test body.
  gmode = 0;
}

TEST(ModeCommandTest, GlobalModesLeaveTheBufferAlone) {
  text_buffer({"x"});
  curbp->modes = MODE_WRAP;
  // WRAP is on in both sets, so deleting it globally shows that the buffer keeps its own copy.
  gmode = MODE_WRAP | MODE_CMODE;
  EXPECT_EQ(answer(delgmode, "wrap"), TRUE);
  EXPECT_EQ(gmode, MODE_CMODE);
  EXPECT_EQ(answer(setgmode, "asave"), TRUE);
  EXPECT_EQ(gmode, MODE_CMODE | MODE_ASAVE);
  EXPECT_EQ(curbp->modes, MODE_WRAP);
}

TEST(ModeCommandTest, ColoursAreAcceptedAndIgnored) {
  text_buffer({"x"});
  curbp->modes = 0;
  // A colour name gives success in any case of letters but sets no bit in either set.
  for (const char* colour : {"red", "WHITE", "Blue"}) {
    EXPECT_EQ(answer(setmode, colour), TRUE) << colour;
    EXPECT_EQ(answer(delgmode, colour), TRUE) << colour;
  }
  EXPECT_EQ(curbp->modes, 0);
  EXPECT_EQ(gmode, 0);
}

TEST(ModeCommandTest, UnknownModeFails) {
  text_buffer({"x"});
  curbp->modes = MODE_CMODE;
  for (command_function cmd : {setmode, delmode, setgmode, delgmode}) {
    EXPECT_EQ(answer(cmd, "foo"), FALSE);
    EXPECT_EQ(message(), "No such mode!");
    // The whole name has to match: a reply that merely begins with a mode name is unknown too.
    EXPECT_EQ(answer(cmd, "wraps"), FALSE);
  }
  EXPECT_EQ(curbp->modes, MODE_CMODE);
  EXPECT_EQ(gmode, 0);
}

TEST(ModeCommandTest, AbortedPromptIsReturned) {
  text_buffer({"x"});
  press("mag ^G");
  // Aborting in the middle of a reply returns the prompt's own status, distinct from the FALSE of
  // an empty reply. Neither may alter the modes.
  EXPECT_EQ(setmode(FALSE, 1), STATUS_ABORT);
  EXPECT_EQ(curbp->modes, 0);
  press("RET");  // an empty reply
  EXPECT_EQ(setmode(FALSE, 1), FALSE);
  EXPECT_EQ(curbp->modes, 0);
}

TEST(ModeCommandTest, PromptsNameTheAction) {
  const struct { command_function cmd; const char* prompt; } cases[] = {
      {setmode, "Mode to add:"},
      {delmode, "Mode to delete:"},
      {setgmode, "Global mode to add:"},
      {delgmode, "Global mode to delete:"},
  };
  for (const auto& c : cases) {
    text_buffer({"x"});
    int status = 0;
    EXPECT_EQ(prompt_of(c.cmd, &status), c.prompt);
    // The status shows that prompt_of leaves the prompt by aborting it, so no mode is changed
    // while the text is captured.
    EXPECT_EQ(status, STATUS_ABORT);
  }
}

}  // namespace
}  // namespace qv
