// A random run of editing commands against a model of the history: the text
// after every step. After each command, undoing every step gives the first
// text and redoing every step the last; every so often each step back is
// checked on the way, and an edit after some undos drops the rest of the model.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/core.h"
#include "core/undo.h"
#include "edit/edit.h"
#include "support/editor.h"

namespace qv {
namespace {

struct Run {
  std::mt19937 rng;
  std::vector<std::string> texts;  // texts[k]: the text after k steps

  explicit Run(unsigned seed) : rng(seed) {}

  int below(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }

  // A character for a line's text; a line break comes as one of its own.
  char letter() {
    static const char chars[] = "ab \tXy";
    return chars[below(sizeof chars - 1)];
  }

  // Dot somewhere in the buffer, the end included.
  void move_dot() {
    int lines = 0;
    for (line* lp = curbp->header->next; lp != curbp->header; lp = lp->next) ++lines;
    const int n = 1 + below(lines + 1);
    line* lp = qvtest::line_no(n);
    curwp->dot_line = lp;
    curwp->dot_offset = lp == curbp->header ? 0 : below(llength(lp) + 1);
  }

  // One change, or (several) a few in one step, so that records that join,
  // records written at once and records pending mix in a step.
  void edit(bool several = true) {
    switch (below(several ? 16 : 15)) {
      case 0: linsert(below(4), letter()); break;
      case 1: lnewline(); break;
      case 2: ldelete(below(7), FALSE); break;
      case 3: forwdel(TRUE, below(9) - 3); break;
      case 4: backdel(FALSE, 1 + below(3)); break;
      case 5: {
        std::string s;
        for (int i = below(6); i > 0; --i) s += below(4) == 0 ? '\n' : letter();
        linstr(s.c_str());
        break;
      }
      case 6: killtext(below(2), below(3)); break;
      case 7: yank(FALSE, 1 + below(2)); break;
      case 8: twiddle(FALSE, 1); break;
      case 9: upperword(FALSE, 1); break;
      case 10:
        if (curwp->dot_line != curbp->header && curwp->dot_offset < llength(curwp->dot_line)) {
          lchange(REDRAW_EDIT);
          lputc(curwp->dot_line, curwp->dot_offset, letter());
        }
        break;
      case 11: openline(FALSE, 1 + below(2)); break;
      case 12: lover("xY"); break;
      case 14: {
        std::string s(below(4), letter());
        lreplace(below(4), s.c_str());
        break;
      }
      case 15:
        for (int i = 2 + below(3); i > 0; --i) {
          if (below(2) == 0) move_dot();
          edit(false);
        }
        break;
      default: {
        std::string s(1 + below(3), letter());
        linsert_bytes(s.data(), static_cast<int>(s.size()));
        break;
      }
    }
  }

  // One command as the command loop runs it; the model follows the history.
  // True when it made a step.
  bool command() {
    undo_boundary(false);
    if (below(3) == 0) move_dot();
    const long before = undo_count(curbp);
    const long redo = redo_count(curbp);
    EXPECT_TRUE(qvtest::buffer_text() == texts[static_cast<size_t>(before)]) << before;
    EXPECT_TRUE(qvtest::lists_intact());
    edit();
    const long after = undo_count(curbp);
    EXPECT_LE(after, before + 1);
    if (after != before + 1) {
      EXPECT_EQ(redo_count(curbp), redo);  // no edit, nothing dropped
      return false;
    }
    EXPECT_EQ(redo_count(curbp), 0);
    texts.resize(static_cast<size_t>(before) + 1);
    texts.push_back(qvtest::buffer_text());
    return true;
  }

  void undo_all_redo_all(bool each) {
    const long steps = undo_count(curbp);
    for (long k = steps; k > 0; --k) {
      undo_boundary(false);
      ASSERT_EQ(undo(FALSE, 1), TRUE) << qvtest::message() << " step " << k;
      if (each || k == 1) {
        ASSERT_TRUE(qvtest::buffer_text() == texts[k - 1]) << "step " << k;
        ASSERT_TRUE(qvtest::lists_intact());
      }
    }
    ASSERT_EQ(undo(FALSE, 1), FALSE);
    for (long k = 1; k <= steps; ++k) {
      undo_boundary(false);
      ASSERT_EQ(redo(FALSE, 1), TRUE) << qvtest::message() << " step " << k;
      if (each || k == steps) {
        ASSERT_TRUE(qvtest::buffer_text() == texts[k]) << "step " << k;
      }
    }
    ASSERT_EQ(redo(FALSE, 1), FALSE);
    ASSERT_TRUE(qvtest::lists_intact());
  }

  // Undoes some steps, then edits: what could be redone goes.
  void branch() {
    const long steps = undo_count(curbp);
    const int back = below(static_cast<int>(steps) + 1);
    undo_boundary(false);
    if (back > 0) {
      ASSERT_EQ(undo(TRUE, back), TRUE);
    }
    ASSERT_TRUE(qvtest::buffer_text() == texts[static_cast<size_t>(steps - back)]);
    ASSERT_TRUE(qvtest::lists_intact());
    for (int tries = 0; tries < 50 && !command(); ++tries) {
    }
    ASSERT_EQ(redo_count(curbp), 0);
    ASSERT_EQ(static_cast<long>(texts.size()) - 1, undo_count(curbp));
  }
};

void random_run(unsigned seed, int commands) {
  qvtest::start_editor();
  qvtest::set_text("first line\nsecond\n\nfourth one\n");
  for (char c : std::string("kill\nbuffer")) kinsert(c);
  ASSERT_EQ(splitwind(FALSE, 1), TRUE);
  window* other = wheadp == curwp ? wheadp->next : wheadp;
  other->dot_line = qvtest::line_no(2);
  other->dot_offset = 3;
  other->mark_line = qvtest::line_no(4);
  other->mark_offset = 5;
  Run run(seed);
  run.texts.push_back(qvtest::buffer_text());
  for (int i = 0; i < commands; ++i) {
    SCOPED_TRACE("command " + std::to_string(i));
    run.command();
    ASSERT_EQ(static_cast<long>(run.texts.size()) - 1, undo_count(curbp));
    run.undo_all_redo_all(i % 50 == 0);
    if (::testing::Test::HasFatalFailure()) return;
    if (run.below(150) == 0) run.branch();
    if (::testing::Test::HasFatalFailure()) return;
    if (::testing::Test::HasFailure()) return;
  }
}

TEST(UndoRandom, Seed1) { random_run(1, 3000); }
TEST(UndoRandom, Seed2) { random_run(2, 3000); }
TEST(UndoRandom, Seed3) { random_run(3, 3000); }
// Seed 4 found a record that took in the line end of an empty last line killed
// in the same step (undo left an empty line behind).
TEST(UndoRandom, Seed4) { random_run(4, 3000); }

}  // namespace
}  // namespace qv
