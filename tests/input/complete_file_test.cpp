// File name completion in the file prompts, expanded without a shell.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "display/screen_fixture.h"
#include "input/input.h"

using namespace qvtest;

namespace {

// Runs qv::getstring on file prompts and checks what its completion keys make of the typed text.
// The fixture changes into a new temporary directory holding main.c, makefile and other.txt, so
// relative names match only what the tests put there. ask() queues a key script, lets the prompt
// consume it, and leaves the return value in status; bells are counted in mem.beeps and the echoed
// output collects in trace. TearDown goes back to the old directory before it deletes the
// temporary one.
class FileCompletion : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/qvcompXXXXXX";
    dir = mkdtemp(tmpl);
    // With a null buffer and size 0 getcwd allocates the string itself, so TearDown has to free
    // it.
    old = getcwd(nullptr, 0);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    for (const char* f : {"main.c", "makefile", "other.txt"}) std::ofstream(f) << "x";
    open_screen();
  }
  void TearDown() override {
    (void)chdir(old);
    std::free(old);
    (void)std::system(("rm -rf " + dir).c_str());
  }
  // Asks with getstring, the keys of a key script typed.
  std::string ask(const std::string& keys, const char* prompt = "Find file: ") {
    press(keys);
    char buf[80];
    status = qv::getstring(prompt, buf, sizeof buf, qv::KC_CONTROL | 'J');
    return buf;
  }
  bool exists(const std::string& name) {
    struct stat st;
    return stat(name.c_str(), &st) == 0;
  }
  std::string dir;
  char* old = nullptr;
  int status = 0;
};

}  // namespace

// Two names match "ma", so the row has three stops, the last of them empty: TAB gives main.c,
// makefile, "" and then main.c again.
TEST_F(FileCompletion, CyclesThroughMatchesThenEmptyThenAgain) {
  struct Case {
    std::string keys, answer;
    int beeps;
  } cases[] = {
      {"ma TAB RET", "main.c", 0},
      {"ma TAB TAB RET", "makefile", 0},
      {"ma TAB TAB TAB RET", "", 1},           // past the last word: bell, empty answer
      {"ma TAB TAB TAB TAB RET", "main.c", 1}, // and the first again
      {"ma SPC RET", "main.c", 0},             // space completes too
      {"ma TAB X RET", "main.cX", 0},          // typing ends the row of completion keys
      {"ma TAB X TAB RET", "main.cX", 1},      // a fresh completion: no match, bell
      {"o?her* TAB RET", "other.txt", 0},      // a wildcard of its own: no "*" added
  };
  for (const Case& c : cases) {
    // Reset per case, so c.beeps counts the bells of one whole script; four TABs still ring only
    // once.
    mem.beeps = 0;
    EXPECT_EQ(ask(c.keys), c.answer) << c.keys;
    EXPECT_EQ(mem.beeps, c.beeps) << c.keys;
  }
}

TEST_F(FileCompletion, NoMatchKeepsTheTypedText) {
  EXPECT_EQ(ask("zz TAB RET"), "zz");
  EXPECT_EQ(mem.beeps, 1);
  EXPECT_EQ(status, qv::STATUS_TRUE);
}

TEST_F(FileCompletion, EchoShowsTheChosenName) {
  press("ma TAB");
  press("^G");
  char buf[80];
  qv::getstring("Find file: ", buf, sizeof buf, qv::KC_CONTROL | 'J');
  // Each of the two typed letters is rubbed out with backspace, space, backspace, and then the
  // whole name is written.
  EXPECT_NE(trace.find("ma\b \b\b \bmain.c"), std::string::npos) << trace;
}

TEST_F(FileCompletion, TildeAndVariablesExpand) {
  setenv("HOME", dir.c_str(), 1);
  // The answer holds the expanded path, not the "~" that was typed.
  EXPECT_EQ(ask("~/mak TAB RET"), dir + "/makefile");
  setenv("QVDIR", dir.c_str(), 1);
  EXPECT_EQ(ask("$QVDIR/oth TAB RET"), dir + "/other.txt");
}

TEST_F(FileCompletion, TypedTextNeverRuns) {
  // Had a shell run any of the four texts, touch would have left its file in the current
  // directory, where exists() looks for the relative name.
  ask("\"$(touch pwned1)\" TAB RET");
  ask("\"`touch pwned2`\" TAB RET");
  ask("\"x;touch pwned3\" TAB RET");
  ask("\"x|touch pwned4\" TAB RET");
  EXPECT_FALSE(exists("pwned1"));
  EXPECT_FALSE(exists("pwned2"));
  EXPECT_FALSE(exists("pwned3"));
  EXPECT_FALSE(exists("pwned4"));
  // The prompt goes on working after such text.
  EXPECT_EQ(ask("oth TAB RET"), "other.txt");
}

TEST_F(FileCompletion, OnlyInFilePrompts) {
  // Outside file prompts TAB is an ordinary character and ends up in the answer.
  EXPECT_EQ(ask("ma TAB RET", "Buffer: "), "ma\t");
  for (const char* p : {"View file: ", "Insert file: ", "Write file: ", "Read file: ",
                        "File to execute: "})
    EXPECT_EQ(ask("ma TAB RET", p), "main.c") << p;
}

TEST_F(FileCompletion, AnswerIsBounded) {
  std::string longname(60, 'n');
  std::ofstream(longname) << "x";
  press("nnn TAB RET");
  char buf[11];
  qv::getstring("Find file: ", buf, sizeof buf, qv::KC_CONTROL | 'J');
  // An 11-byte buffer holds 10 characters and the final NUL, so the 60-character match is cut to
  // 10.
  EXPECT_EQ(std::string(buf), std::string(10, 'n'));
}
