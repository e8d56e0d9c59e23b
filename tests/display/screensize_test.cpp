// Screen size changes: the terminal's answer, the signal, and resizing that
// waits while an update runs.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "display/screen_fixture.h"
#include "support/editor.h"

using namespace qvtest;

namespace {

// Standard output on a pseudo-terminal of the given size while it lives.
class PtyStdout {
 public:
  // The size is set on the slave before descriptor 1 is switched to it, so code that queries
  // standard output never sees a pty without one.
  PtyStdout(int rows, int cols) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    grantpt(master_);
    unlockpt(master_);
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    resize(rows, cols);
    // Text already buffered by stdio must leave through the old descriptor, or it would end up in
    // the pty.
    fflush(stdout);
    saved_ = dup(STDOUT_FILENO);
    dup2(slave_, STDOUT_FILENO);
  }
  ~PtyStdout() {
    // The flush comes before the switch back, so text printed during the pty's life goes to the
    // pty and not to the restored output.
    fflush(stdout);
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
    close(slave_);
    close(master_);
  }
  void resize(int rows, int cols) {
    struct winsize ws {};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    ioctl(slave_, TIOCSWINSZ, &ws);
  }
  bool ok() const { return master_ >= 0 && slave_ >= 0; }

 private:
  int master_ = -1, slave_ = -1, saved_ = -1;
};

// The memterm takes the new size as a real terminal would.
void resize_memterm(int rows, int cols) {
  // Contents are blanked along with the size change, so whatever a test later finds on the grid
  // was drawn after the resize.
  mem.rows = rows;
  mem.cols = cols;
  mem.grid.assign(rows, std::string(cols, ' '));
  mem.attr.assign(rows, std::string(cols, ' '));
}

}  // namespace

TEST(ScreenSize, AsksTheTerminal) {
  PtyStdout pty(33, 101);
  ASSERT_TRUE(pty.ok());
  int w = -1, h = -1;
  qv::getscreensize(&w, &h);
  EXPECT_EQ(w, 101);
  EXPECT_EQ(h, 33);
}

TEST(ScreenSize, NoTerminalNoAnswer) {
  // Both descriptors are replaced, so neither leads to a terminal. Starting from -1 shows that the
  // zeros are really stored by the call.
  int saved_out = dup(STDOUT_FILENO), saved_in = dup(STDIN_FILENO);
  int null = open("/dev/null", O_RDWR);
  dup2(null, STDOUT_FILENO);
  dup2(null, STDIN_FILENO);
  int w = -1, h = -1;
  qv::getscreensize(&w, &h);
  // Restored before the checks, so that a failure message is not lost in /dev/null.
  dup2(saved_out, STDOUT_FILENO);
  dup2(saved_in, STDIN_FILENO);
  close(null);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
}

TEST(ScreenSize, PostponedWhileUpdating) {
  start_editor();
  qv::update(qv::FALSE);
  qv::displaying = qv::TRUE;
  EXPECT_EQ(qv::newscreensize(30, 100), qv::TRUE);
  EXPECT_EQ(qv::chg_height, 30);
  EXPECT_EQ(qv::chg_width, 100);
  EXPECT_EQ(qv::term.last_row, 23);
  EXPECT_EQ(qv::term.cols, 80);
  qv::displaying = qv::FALSE;
  // The memterm must have its new size before update runs, because the postponed resize draws at
  // 30 x 100.
  resize_memterm(30, 100);
  qv::update(qv::FALSE);  // applies the noted size at its end
  EXPECT_EQ(qv::chg_height, 0);
  EXPECT_EQ(qv::chg_width, 0);
  EXPECT_EQ(qv::term.last_row, 29);
  EXPECT_EQ(qv::term.cols, 100);
  // Of 30 rows, 0 to 27 hold text, 28 is the mode line and 29 the last row.
  EXPECT_EQ(qv::curwp->rows, 28);
  std::string mode = screen_row(28);
  EXPECT_EQ(mode.substr(0, 11), "-- Quarvel ");
  EXPECT_EQ(mode.substr(93, 7), " Emp --");
  expect_terminal_matches_image();
}

TEST(ScreenSize, GrowsPastTheAllocatedImages) {
  start_editor();
  qv::update(qv::FALSE);
  resize_memterm(150, 200);
  qv::newscreensize(150, 200);
  EXPECT_GE(qv::term.max_rows, 150);
  EXPECT_GE(qv::term.max_cols, 200);
  EXPECT_EQ(qv::term.last_row, 149);
  EXPECT_EQ(qv::term.cols, 200);
  // Columns 193 to 199 are the last seven of 200, so the mode line reaches the new right edge.
  EXPECT_EQ(screen_row(148).substr(193), " Emp --");
  expect_terminal_matches_image();
}

TEST(ScreenSize, SignalResizesAndKeepsErrno) {
  start_editor();
  qv::update(qv::FALSE);
  PtyStdout pty(24, 80);
  ASSERT_TRUE(pty.ok());
  // Any nonzero value would do as a marker; the interrupted code must find errno as it left it.
  errno = EDOM;
  qv::sizesignal(SIGWINCH);  // same size: nothing to do
  EXPECT_EQ(errno, EDOM);
  EXPECT_EQ(qv::term.last_row, 23);
  // The pty answers the size query while the memterm receives the drawing, so both must change
  // together.
  pty.resize(40, 90);
  resize_memterm(40, 90);
  qv::sizesignal(SIGWINCH);
  EXPECT_EQ(errno, EDOM);
  EXPECT_EQ(qv::term.last_row, 39);
  EXPECT_EQ(qv::term.cols, 90);
  EXPECT_EQ(screen_row(38).substr(0, 2), "--");
}
