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
#include "support/memterm.h"

namespace qv {
namespace {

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

TEST(DescribeKeyTest, NamesTheBoundCommandOrNotBound) {
  struct Case { const char* keys; const char* shown; };
  const Case cases[] = {
      {"\x18\x06", ": describe-key ^X^F find-file"},
      {"\x1b" "f", ": describe-key M-F next-word"},
      {"\x18" "9", ": describe-key ^X9 Not Bound"},
  };
  for (const Case& c : cases) {
    qvtest::start_editor();
    qvtest::type(c.keys);
    EXPECT_EQ(deskey(FALSE, 1), STATUS_TRUE);
    EXPECT_EQ(qvtest::message(), c.shown);
  }
}

TEST(BindingListTest, AproposWordListsTheNineWordCommandsWithTheirKeys) {
  qvtest::start_editor();
  qvtest::type("word\r");
  ASSERT_EQ(apro(FALSE, 1), STATUS_TRUE);
  EXPECT_STREQ(curbp->name, "*Binding list*");
  EXPECT_TRUE(curbp->modes & MODE_VIEW);
  EXPECT_FALSE(curbp->flags & BUF_CHANGED);
  const std::vector<std::string> want = {
      "case-word-capitalize        M-C",
      "case-word-lower             M-L",
      "case-word-upper             M-U",
      "count-words                 M-^C",
      "delete-next-word            M-D",
      "delete-previous-word        M-^H",
      "                            M-\x7f",
      "next-word                   M-F",
      "previous-word               M-B",
      "wrap-word                   M-FNW",
      "",  // the last line end inserted opens an empty last line
  };
  EXPECT_EQ(list_lines(), want);
  EXPECT_EQ(curwp->dot_line, curbp->header->next);
  EXPECT_TRUE(qvtest::lists_intact());
}

TEST(BindingListTest, CaseSensitiveAndEveryKeyInTableOrder) {
  qvtest::start_editor();
  qvtest::type("Word\r");
  ASSERT_EQ(apro(FALSE, 1), STATUS_TRUE);
  EXPECT_TRUE(list_lines().empty());

  qvtest::start_editor();
  ASSERT_EQ(desbind(FALSE, 1), STATUS_TRUE);
  const std::vector<std::string> lines = list_lines();
  auto it = std::find(lines.begin(), lines.end(), "previous-page               ^Z");
  ASSERT_NE(it, lines.end());
  ASSERT_LT(it + 2, lines.end());
  EXPECT_EQ(it[1], "                            M-V");
  EXPECT_EQ(it[2], "                            FN5");
  // A command without a key stands alone; both names of one function are listed.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "describe-bindings"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "run                         M-^E"), lines.end());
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
      const std::string shown = any_key ? std::string(28, ' ') + key : first + std::string(28 - first.size(), ' ') + key;
      ASSERT_LT(at, lines.size()) << np->name;
      EXPECT_EQ(lines[at++], shown) << np->name;
      any_key = true;
    }
    if (!any_key) {
      ASSERT_LT(at, lines.size()) << np->name;
      EXPECT_EQ(lines[at++], first);
    }
  }
  ASSERT_EQ(at + 1, lines.size());  // and the empty last line
}

TEST(HelpTest, WithoutTheHelpFileSaysSoAndChangesNothing) {
  qvtest::start_editor();
  setenv("PATH", "/nonexistent-dir", 1);
  unsetenv("HOME");
  ASSERT_EQ(chdir("/"), 0);
  window* before = curwp;
  if (flook("ovrex.hlp", FALSE) != nullptr) GTEST_SKIP() << "a help file is installed";
  EXPECT_EQ(help(FALSE, 1), STATUS_FALSE);
  EXPECT_EQ(qvtest::message(), "(Help file is not online)");
  EXPECT_EQ(curwp, before);
  EXPECT_EQ(wheadp->next, nullptr);
}

}  // namespace
}  // namespace qv
