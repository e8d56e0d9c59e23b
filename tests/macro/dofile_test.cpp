// Running files of command lines, and the functions that reach files, keys and
// the search's comparison.
#include <gtest/gtest.h>

#include <string>

#include "eval.h"
#include "support/tempfiles.h"
#include "macro_fixture.h"
#include "search/search.h"

namespace {

using namespace qvtest;
using qv::FALSE;
using qv::TRUE;

// Runs command files through dofile and checks the returned status, the text they inserted and the
// buffers left behind. Each test begins on a started editor with an empty text buffer; put writes
// a file in the temporary directory and returns the full path that dofile takes, while bfind knows
// the file's buffer by the last part of that path. The last tests run no command file and evaluate
// functions with eval or set variables with run_line.
class Dofile : public ::testing::Test {
 protected:
  void SetUp() override {
    start_editor();
    qv::update(TRUE);
    set_text("");
  }
  TempDir dir;
  // The unnamed stream closes at the end of its statement, so the text is written out before the
  // path is returned. A subdirectory in name must exist already.
  std::string put(const std::string& name, const std::string& text) {
    const std::string path = dir.file(name);
    std::ofstream(path) << text;
    return path;
  }
};

TEST_F(Dofile, SuccessfulRunLeavesNoBuffer) {
  const std::string path = put("cmds.rc", "insert-string ran\n");
  EXPECT_EQ(qv::dofile(path.c_str()), TRUE);
  EXPECT_EQ(buffer_text(), "ran\n");
  // With FALSE, bfind only looks a name up, so the check does not itself create the buffer.
  EXPECT_EQ(qv::bfind("cmds.rc", FALSE, 0), nullptr);
  EXPECT_EQ(qv::curbp, qv::bfind("main", FALSE, 0));
  EXPECT_TRUE(lists_intact());
}

TEST_F(Dofile, FailingRunLeavesItsBufferInViewModeAtTheFailingLine) {
  const std::string path = put("bad.rc", "insert-string a\nexecute-macro-12\ninsert-string b\n");
  EXPECT_EQ(qv::dofile(path.c_str()), FALSE);
  EXPECT_EQ(message(), "Macro not defined");
  EXPECT_EQ(buffer_text(), "a\n");
  qv::buffer* bp = qv::bfind("bad.rc", FALSE, 0);
  ASSERT_NE(bp, nullptr);
  EXPECT_EQ(bp->modes, qv::MODE_VIEW);
  // The header's successor is the first line, so two steps reach the second, execute-macro-12. The
  // third line never ran, which is why b is missing from the text.
  EXPECT_EQ(bp->dot_line, lforw(lforw(bp->header)));
  EXPECT_EQ(qv::curbp, qv::bfind("main", FALSE, 0));
  EXPECT_TRUE(lists_intact());
}

TEST_F(Dofile, MissingFileFails) {
  EXPECT_NE(qv::dofile(dir.file("absent.rc").c_str()), TRUE);
  EXPECT_EQ(buffer_text(), "");
}

TEST_F(Dofile, NestedFilesOfOneNameGetTheirOwnBuffers) {
  std::filesystem::create_directory(dir.file("sub"));
  const std::string inner = put("sub/x.rc", "insert-string inner\nexecute-macro-13\n");
  const std::string outer = put("x.rc", "insert-string outer\nexecute-file " + inner + "\n");
  // The inner file fails on its undefined macro, and that failure ends the outer run too.
  EXPECT_EQ(qv::dofile(outer.c_str()), FALSE);
  EXPECT_EQ(buffer_text(), "outerinner\n");
  // Both failed and stay: the outer one as x.rc, the inner one renamed.
  EXPECT_NE(qv::bfind("x.rc", FALSE, 0), nullptr);
  EXPECT_NE(qv::bfind("x.rc0", FALSE, 0), nullptr);
}

TEST_F(Dofile, ExecuteFileSearchesWithoutHomeAndFindWithIt) {
  const std::string home = dir.file("home");
  std::filesystem::create_directory(home);
  std::ofstream(home + "/only.rc") << "insert-string from-home\n";
  setenv("HOME", home.c_str(), 1);
  EXPECT_EQ(eval("&fin only.rc"), home + "/only.rc");
  EXPECT_EQ(eval("&fin nowhere-at-all.rc"), "");
  // execute-file does not look in the home directory: not found, no message.
  qv::mlerase();
  EXPECT_EQ(run_line("execute-file only.rc"), FALSE);
  EXPECT_EQ(message(), "");
  EXPECT_EQ(buffer_text(), "");
  // A full path needs no search, and the argument 2 runs the file twice, each time inserting at
  // dot.
  EXPECT_EQ(run_line(("2 execute-file " + home + "/only.rc").c_str()), TRUE);
  EXPECT_EQ(buffer_text(), "from-homefrom-home\n");
}

TEST_F(Dofile, StartupFileStoresAProcedureWithoutRunningIt) {
  const std::string path = put("start.rc",
                               "; startup\n"
                               "set %greeting hello\n"
                               "store-procedure hi\n"
                               "  ; dropped\n"
                               "  insert-string %greeting\n"
                               "!endm\n"
                               "insert-string .\n");
  EXPECT_EQ(qv::dofile(path.c_str()), TRUE);
  EXPECT_EQ(buffer_text(), ".\n");
  qv::buffer* bp = qv::bfind("*hi*", FALSE, 0);
  ASSERT_NE(bp, nullptr);
  // The leading blanks and the comment line are gone, and %greeting is stored by name; it becomes
  // hello only when the procedure runs.
  EXPECT_EQ(buffer_text(bp), "insert-string %greeting\n");
  EXPECT_EQ(run_line("execute-procedure hi"), TRUE);
  EXPECT_EQ(buffer_text(), ".hello\n");
}

TEST_F(Dofile, SindexFollowsExactMode) {
  // Positions count from 1 and 0 means no match: in hello the first l is the third character.
  // Without exact mode LL matches ll.
  EXPECT_EQ(eval("&sin hello LL"), "3");
  EXPECT_EQ(eval("&sin hello lo"), "4");
  EXPECT_EQ(eval("&sin hello xyz"), "0");
  EXPECT_EQ(eval("&sin hello \"\""), "1");
  EXPECT_EQ(eval("&sin \"\" a"), "0");
  EXPECT_EQ(eval("&sin ab abc"), "0");
  qv::curbp->modes |= qv::MODE_EXACT;
  EXPECT_EQ(eval("&sin hello LL"), "0");
  EXPECT_EQ(eval("&sin hello ll"), "3");
}

TEST_F(Dofile, FileAndKeyFunctions) {
  const std::string path = put("here.txt", "x\n");
  EXPECT_EQ(eval(("&exi " + path).c_str()), "TRUE");
  EXPECT_EQ(eval(("&exi " + dir.file("gone")).c_str()), "FALSE");
  EXPECT_EQ(eval("&bin ^F"), "forward-character");
  EXPECT_EQ(eval("&bin M-X"), "execute-named-command");
  EXPECT_EQ(eval("&bin ^X^Q"), "ERROR");
  type("k");
  EXPECT_EQ(eval("&gtk"), "k");
}

TEST_F(Dofile, SearchAndReplacePatterns) {
  EXPECT_EQ(run_line("set $search abc"), TRUE);
  // Setting $search also fills tap with the pattern reversed, so the two have to change together.
  EXPECT_STREQ(qv::pat, "abc");
  EXPECT_STREQ(qv::tap, "cba");
  EXPECT_EQ(eval("$search"), "abc");
  const std::string longpat(200, 'p');
  EXPECT_EQ(run_line(("set $search " + longpat).c_str()), TRUE);
  EXPECT_EQ(std::string(qv::pat), longpat.substr(0, qv::STRING_LEN - 1));
  EXPECT_EQ(run_line(("set $replace " + longpat).c_str()), TRUE);
  EXPECT_EQ(std::string(qv::rpat), longpat.substr(0, qv::PAT_LEN - 1));
}

}  // namespace
