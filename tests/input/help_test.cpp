// describe-key, the binding list, apropos and help on the in-memory terminal.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/app.h"
#include "core/core.h"
#include "input/input.h"
#include "support/editor.h"
#include "support/tempfiles.h"
#include "support/memterm.h"

namespace qv {
namespace {

// Runs the help commands on an editor over an in-memory terminal and checks the message line, the
// listing buffer and the windows they leave. A test starts a fresh editor, queues the keys a
// command will ask for, then calls the command function directly, since the command reads its
// answer while it runs. list_lines() cuts the current buffer's text at newlines: an empty line
// that has its newline is kept, while text after the last newline is dropped. The help file tests
// also steer PATH, the working directory and helpdir, because the search depends on all three.
std::vector<std::string> list_lines() {
  std::vector<std::string> out;
  std::string text = qvtest::buffer_text(), cur;
  for (char c : text) {
    if (c == '\n') {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  return out;
}

// A command's first line of the binding list: its help from column 38 (one
// space after a longer start), the line cut to 79 characters, no blank at its end.
std::string with_help(std::string start, const char* help) {
  start += ' ';
  if (start.size() < 38) start.resize(38, ' ');
  start = (start + help).substr(0, 79);
  while (start.back() == ' ') start.pop_back();
  return start;
}

TEST(DescribeKeyTest, NamesTheBoundCommandOrNotBound) {
  struct Case { const char* keys; const char* shown; };
  const Case cases[] = {
      {"\x18\x06", ": describe-key ^X^F find-file: edit a file in a buffer of its own"},
      {"\x1b" "f", ": describe-key M-F next-word: move forward a word"},
      {"\x18" "9", ": describe-key ^X9 Not Bound"},
      // The keys of today's keyboards, as xterm and tmux send them.
      {"\x1b[1;5C", ": describe-key FN^C next-word: move forward a word"},
      {"\x1b[1;5D", ": describe-key FN^D previous-word: move back a word"},
      {"\x1b[1;5A", ": describe-key FN^A previous-paragraph: move to the start of the paragraph"},
      {"\x1b[1;5B", ": describe-key FN^B next-paragraph: move to the end of the paragraph"},
      {"\x1b[1;5H", ": describe-key FN^H beginning-of-file: move to the start of the buffer"},
      {"\x1b[1;5F", ": describe-key FN^F end-of-file: move to the end of the buffer"},
      {"\x1b[H", ": describe-key FNH beginning-of-line: move to the start of the line"},
      {"\x1b[1~", ": describe-key FN1 beginning-of-line: move to the start of the line"},
      {"\x1bOF", ": describe-key FNF end-of-line: move to the end of the line"},
      {"\x1b[4~", ": describe-key FN4 end-of-line: move to the end of the line"},
      {"\x1b[3~", ": describe-key FN3 delete-next-character: delete the character at the cursor"},
      {"\x1bOP", ": describe-key FNP help: show the help file in a window"},
      {"\x1b[11~", ": describe-key FNQ help: show the help file in a window"},
      {"\x1b[1;3C", ": describe-key FNC forward-character: move forward a character"},  // Alt adds nothing
      {"\x1b[9;5~", ": describe-key FN^9 Not Bound"},
  };
  for (const Case& c : cases) {
    qvtest::start_editor();
    qvtest::type(c.keys);  // the bytes a terminal sends are what is tested
    EXPECT_EQ(deskey(FALSE, 1), STATUS_TRUE);
    EXPECT_EQ(qvtest::message(), c.shown);
  }
}

// The help is cut to what the message line has left, and left out when
// nothing is left.
TEST(DescribeKeyTest, TheHelpIsCutToTheWidth) {
  struct Case { int cols; const char* shown; };
  const Case cases[] = {
      {40, ": describe-key ^X^F find-file: edit a f"},  // the last column stays free
      {43, ": describe-key ^X^F find-file: edit a file"},
      {39, ": describe-key ^X^F find-file: edit a"},    // cut after a blank: no blank at the end
      {32, ": describe-key ^X^F find-file"},            // no room after ": "
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cols);
    qvtest::start_editor(24, c.cols);
    qvtest::type("\x18\x06");
    EXPECT_EQ(deskey(FALSE, 1), STATUS_TRUE);
    EXPECT_EQ(qvtest::message(), c.shown);
  }
}

TEST(BindingListTest, AproposWordListsTheNineWordCommandsWithTheirKeys) {
  qvtest::start_editor();
  qvtest::press("word RET");
  ASSERT_EQ(apro(FALSE, 1), STATUS_TRUE);
  EXPECT_STREQ(curbp->name, "*Binding list*");
  EXPECT_TRUE(curbp->modes & MODE_VIEW);
  EXPECT_FALSE(curbp->flags & BUF_CHANGED);
  const std::vector<std::string> want = {
      "case-word-capitalize        M-C       capitalise the next word",
      "case-word-lower             M-L       lower-case the next word",
      "case-word-upper             M-U       upper-case the next word",
      "count-words                 M-^C      count the words, characters and lines of",
      "delete-next-word            M-D       delete to the end of the word",
      "delete-previous-word        M-^H      delete to the start of the word",
      "                            M-\x7f",
      "next-word                   M-F       move forward a word",
      "                            FN^C",
      "previous-word               M-B       move back a word",
      "                            FN^D",
      "wrap-word                   M-FNW     wrap the word before the cursor to a new",
      "",  // the last line end inserted opens an empty last line
  };
  EXPECT_EQ(list_lines(), want);
  EXPECT_EQ(curwp->dot_line, lforw(curbp->header));
  EXPECT_TRUE(qvtest::lists_intact());
}

TEST(BindingListTest, CaseSensitiveAndEveryKeyInTableOrder) {
  qvtest::start_editor();
  qvtest::press("Word RET");
  ASSERT_EQ(apro(FALSE, 1), STATUS_TRUE);
  EXPECT_TRUE(list_lines().empty());

  qvtest::start_editor();
  ASSERT_EQ(desbind(FALSE, 1), STATUS_TRUE);
  const std::vector<std::string> lines = list_lines();
  auto it = std::find(lines.begin(), lines.end(), "previous-page               ^Z        move back a page");
  ASSERT_NE(it, lines.end());
  ASSERT_LT(it + 2, lines.end());
  EXPECT_EQ(it[1], "                            M-V");
  EXPECT_EQ(it[2], "                            FN5");
  // A command without a key stands alone; both names of one function are listed.
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "describe-bindings                     list every command with its keys"),
            lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "run                         M-^E      run a stored procedure"),
            lines.end());
}

TEST(BindingListTest, HomeEndAndDeleteReplaceTheOldFunctionKeyRows) {
  qvtest::start_editor();
  ASSERT_EQ(desbind(FALSE, 1), STATUS_TRUE);
  const std::vector<std::string> lines = list_lines();
  auto keys_of = [&](const std::string& name) {
    std::vector<std::string> keys;
    auto it = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(name + " ", 0) == 0; });
    if (it == lines.end()) return keys;
    // The first key stands in the ten columns before the help; a key name that
    // ends in a blank (the space key after a prefix, "M- ") is the prefix's "-" and it.
    std::string first = it->substr(28, 10);
    while (!first.empty() && first.back() == ' ') first.pop_back();
    if (!first.empty() && first.back() == '-') first += ' ';
    keys.push_back(first);
    for (++it; it != lines.end() && it->rfind(std::string(28, ' '), 0) == 0; ++it) keys.push_back(it->substr(28));
    return keys;
  };
  using keys = std::vector<std::string>;
  EXPECT_EQ(keys_of("beginning-of-line"), (keys{"^A", "FN1", "FNH"}));
  EXPECT_EQ(keys_of("end-of-line"), (keys{"^E", "FN4", "FNF"}));
  EXPECT_EQ(keys_of("delete-next-character"), (keys{"^D", "FN3"}));
  EXPECT_EQ(keys_of("help"), (keys{"M-?", "FNh", "FNP", "FNQ"}));
  EXPECT_EQ(keys_of("beginning-of-file"), (keys{"M-<", "FNf", "FN^H"}));
  EXPECT_EQ(keys_of("end-of-file"), (keys{"M->", "FN^F"}));
  EXPECT_EQ(keys_of("previous-paragraph"), (keys{"M-P", "FN^A"}));
  EXPECT_EQ(keys_of("next-paragraph"), (keys{"M-N", "FN^B"}));
  // The commands FN1, FN3 and FN4 used to run keep their other keys.
  EXPECT_EQ(keys_of("incremental-search"), (keys{"^XS"}));
  EXPECT_EQ(keys_of("kill-region"), (keys{"^W"}));
  EXPECT_EQ(keys_of("set-mark"), (keys{"M- ", "M-."}));
}

TEST(BindingListTest, ListsEveryRowOfTheTablesInTheirOrder) {
  qvtest::start_editor();
  ASSERT_EQ(desbind(FALSE, 1), STATUS_TRUE);
  const std::vector<std::string> lines = list_lines();
  std::size_t at = 0;
  for (const name_binding* np = names; np->command_fn != nullptr; ++np) {
    std::string first = np->name;
    bool any_key = false;
    for (const key_binding* kp = keytab; kp->command_fn != nullptr; ++kp) {
      if (kp->command_fn != np->command_fn) continue;
      char key[KEY_NAME_LEN];
      cmdstr(kp->key_code, key);
      std::string shown = any_key ? std::string(28, ' ') + key : first + std::string(28 - first.size(), ' ') + key;
      if (!any_key) shown = with_help(shown, np->help);
      ASSERT_LT(at, lines.size()) << np->name;
      EXPECT_EQ(lines[at++], shown) << np->name;
      any_key = true;
    }
    if (!any_key) {
      ASSERT_LT(at, lines.size()) << np->name;
      EXPECT_EQ(lines[at++], with_help(first, np->help));
    }
  }
  ASSERT_EQ(at + 1, lines.size());  // and the empty last line
}

TEST(HelpTest, WithoutTheHelpFileSaysSoAndChangesNothing) {
  qvtest::start_editor();
  // PATH, HOME, the current directory and helpdir are all turned away from any help file, which
  // leaves only the fixed places of flook; the test is skipped if one of those has the file.
  setenv("PATH", "/nonexistent-dir", 1);
  unsetenv("HOME");
  ASSERT_EQ(chdir("/"), 0);
  window* before = curwp;
  helpdir[0] = helpdir[1] = "/nonexistent-dir/";
  if (flook("ovrex.hlp", FALSE) != nullptr) GTEST_SKIP() << "a help file is installed";
  EXPECT_EQ(help(FALSE, 1), STATUS_FALSE);
  EXPECT_EQ(qvtest::message(), "(Help file is not online)");
  EXPECT_EQ(curwp, before);
  // No second window may have been opened for the missing file.
  EXPECT_EQ(wheadp->next, nullptr);
}

// After the usual search the help file is looked for where the build put it:
// the install prefix's directory first, then the source tree's share/.
TEST(HelpTest, TheHelpFileIsFoundWhereTheBuildPutIt) {
  qvtest::start_editor();
  qvtest::TempDir cwd, prefix, source;
  // The two files differ in content, so the buffer text at the end tells which one was opened.
  qvtest::write_bytes(prefix.file("ovrex.hlp"), "installed help\n");
  qvtest::write_bytes(source.file("ovrex.hlp"), "source help\n");
  setenv("PATH", "/nonexistent-dir", 1);
  ASSERT_EQ(chdir(cwd.path.c_str()), 0);
  if (flook("ovrex.hlp", FALSE) != nullptr) GTEST_SKIP() << "a help file is installed";
  // The slash is part of the directory string, as in the other helpdir values. The strings are
  // named variables because the cases and helpdir keep pointers into them.
  const std::string pdir = prefix.path + "/", sdir = source.path + "/";
  struct Case { const char* first; const char* second; std::string found; };
  const Case cases[] = {
      {pdir.c_str(), sdir.c_str(), prefix.file("ovrex.hlp")},
      {"/nonexistent-dir/", sdir.c_str(), source.file("ovrex.hlp")},
      {"", sdir.c_str(), source.file("ovrex.hlp")},
  };
  for (const Case& c : cases) {
    helpdir[0] = c.first;
    helpdir[1] = c.second;
    const char* found = flook_help();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(std::string(found), c.found);
  }
  // The usual search comes first: a help file in the current directory wins.
  qvtest::write_bytes(cwd.file("ovrex.hlp"), "local help\n");
  // A hit in the current directory comes back as the bare name, without a path.
  EXPECT_STREQ(flook_help(), "ovrex.hlp");
  ::unlink(cwd.file("ovrex.hlp").c_str());
  // The loop left helpdir[0] on its last case. With the local file gone and the prefix first
  // again, help must open the installed copy.
  helpdir[0] = pdir.c_str();
  EXPECT_EQ(help(FALSE, 1), STATUS_TRUE);
  EXPECT_EQ(qvtest::buffer_text(), "installed help\n");
  EXPECT_NE(curbp->modes & MODE_VIEW, 0);
  // Steps out of the temporary directory before the TempDir objects go out of scope.
  ASSERT_EQ(chdir("/"), 0);
}

}  // namespace
}  // namespace qv
