// The real terminal driver (termcap strings of xterm, vt100 and the test
// entries) on a pseudo-terminal, its output rendered by libvterm: after every
// update of a long random run, what the emulator shows equals the physical
// image row by row, text and video.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <cstdlib>
#include <string>

#include "random_edits.h"
#include "support/utf8.h"
#include "terminfo_entry.h"

using namespace qvtest;

namespace {

// Marks the end of one update's output in the byte stream; never sent by the
// editor and taken out before the emulator sees the bytes.
const std::string SYNC = "\x1b_qv-sync\x1b\\";

void append_utf8(std::string& s, uint32_t c) {
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// A row of the physical image as the user sees it: a glyph by its bytes, the
// right half of a wide character as "|".
std::string image_row(int r) {
  std::string out;
  const qv::video* vp = qv::pscreen[r];
  for (int c = 0; c < qv::term.cols; ++c) {
    if (vp->text[c] == qv::CELL_GLYPH)
      out += vp->glyph[c];
    else if (vp->text[c] == qv::CELL_RIGHT)
      out += '|';
    else
      out += vp->text[c];
  }
  return out;
}

class DriverOnPty {
 public:
  DriverOnPty(int rows, int cols, bool utf8 = false) : rows_(rows), cols_(cols), utf8_(utf8) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    struct winsize ws {};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    ioctl(slave_, TIOCSWINSZ, &ws);
    fflush(stdout);
    saved_in_ = dup(STDIN_FILENO);
    saved_out_ = dup(STDOUT_FILENO);
    dup2(slave_, STDIN_FILENO);
    dup2(slave_, STDOUT_FILENO);
    vt_ = vterm_new(rows, cols);
    vterm_set_utf8(vt_, utf8 ? 1 : 0);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
  }
  ~DriverOnPty() { restore(); }

  bool ok() const { return slave_ >= 0 && vt_ != nullptr; }

  // Gives the standard streams back (the driver must be closed first).
  void restore() {
    if (saved_out_ < 0) return;
    fflush(stdout);
    dup2(saved_in_, STDIN_FILENO);
    dup2(saved_out_, STDOUT_FILENO);
    close(saved_in_);
    close(saved_out_);
    saved_in_ = saved_out_ = -1;
    close(slave_);
    close(master_);
    if (vt_ != nullptr) vterm_free(vt_);
    vt_ = nullptr;
  }

  // Feeds everything the editor sent up to now to the emulator; false on a
  // timeout (the output never arrived).
  bool sync() {
    if (write(slave_, SYNC.data(), SYNC.size()) != static_cast<ssize_t>(SYNC.size())) return false;
    for (;;) {
      size_t at = pending_.find(SYNC);
      if (at != std::string::npos) {
        vterm_input_write(vt_, pending_.data(), at);
        pending_.erase(0, at + SYNC.size());
        return true;
      }
      struct pollfd p {master_, POLLIN, 0};
      if (poll(&p, 1, 5000) <= 0) return false;
      char buf[4096];
      ssize_t n = read(master_, buf, sizeof buf);
      if (n <= 0) return false;
      pending_.append(buf, static_cast<size_t>(n));
    }
  }

  // Differences between the emulator and the physical image, "" when none.
  std::string differences() const {
    std::string out;
    for (int r = 0; r < qv::term.last_row; ++r) {
      bool rev = (qv::vscreen[r]->flags & qv::ROW_REVERSE) != 0 && qv::revexist;
      std::string shown;
      for (int c = 0; c < cols_; ++c) {
        VTermScreenCell cell;
        VTermPos pos{r, c};
        vterm_screen_get_cell(screen_, pos, &cell);
        uint32_t ch = cell.chars[0];
        if (!utf8_) {
          shown += ch == 0 ? ' ' : static_cast<char>(ch);
        } else {
          if (ch == 0) shown += ' ';
          for (int k = 0; k < VTERM_MAX_CHARS_PER_CELL && cell.chars[k] != 0; ++k)
            append_utf8(shown, cell.chars[k]);
          if (cell.width == 2) {
            shown += '|';  // the next column is its right half
            ++c;
          }
        }
        if (static_cast<bool>(cell.attrs.reverse) != rev && out.size() < 2000)
          out += "video of row " + std::to_string(r) + " column " + std::to_string(c) + "\n";
      }
      const std::string image = utf8_ ? image_row(r) : prow(r);
      if (shown != image && out.size() < 2000)
        out += "row " + std::to_string(r) + "\n  shown [" + shown + "]\n  image [" + image + "]\n";
    }
    return out;
  }

 private:
  int rows_, cols_;
  bool utf8_;
  int master_ = -1, slave_ = -1, saved_in_ = -1, saved_out_ = -1;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  std::string pending_;
};

using qvtest::compile_entry;

struct Case {
  const char* term;
  bool compiled;  // a test entry of tests/e2e/terminfo
  bool two_windows;
  unsigned seed;
  bool utf8 = false;  // UTF-8 text in UTF-8 mode, libvterm decoding UTF-8
};

class VtermImage : public ::testing::TestWithParam<Case> {};

TEST_P(VtermImage, EmulatorShowsThePhysicalImage) {
  const Case& c = GetParam();
  std::string tidir;
  if (c.compiled) {
    tidir = compile_entry(c.term);
    setenv("TERMINFO", tidir.c_str(), 1);
  }
  setenv("TERM", c.term, 1);
  std::string failure;
  {
    DriverOnPty pty(24, 80, c.utf8);
    ASSERT_TRUE(pty.ok());
    if (c.utf8) {
      ASSERT_TRUE(qvtest::utf8_on());
    }
    random_utf8 = c.utf8;
    struct back_to_bytes {  // the next test's random edits insert bytes again
      ~back_to_bytes() { random_utf8 = false; }
    } restore;
    qv::vtinit();
    const qv::terminal driver = qv::term;  // text_buffer may put a memterm in
    std::vector<std::string> lines = numbered(60);
    if (c.utf8) {
      std::mt19937 fill(c.seed);
      for (std::string& l : lines)
        for (int k = static_cast<int>(fill() % 40); k > 0; --k) l += random_piece(fill);
    }
    text_buffer(lines, qv::term.last_row - 1);
    qv::term = driver;
    qv::curwp->flags = qv::REDRAW_HARD | qv::REDRAW_MODE;
    qv::update(qv::FALSE);
    if (c.two_windows) make_two_windows();
    std::mt19937 rng(c.seed);
    int serial = 0;
    for (int step = 0; step < 300 && failure.empty(); ++step) {
      random_step(rng, c.two_windows, serial);
      qv::update(qv::FALSE);
      if (!pty.sync()) {
        failure = "no output at step " + std::to_string(step);
        break;
      }
      failure = pty.differences();
      if (!failure.empty()) failure = "step " + std::to_string(step) + ":\n" + failure;
    }
    qv::term.close();
    pty.restore();
  }
  if (!tidir.empty()) {
    unsetenv("TERMINFO");
    std::string rm = "rm -rf " + tidir;
    (void)std::system(rm.c_str());
  }
  EXPECT_EQ(failure, "");
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, VtermImage,
    ::testing::Values(Case{"xterm", false, false, 11}, Case{"xterm", false, true, 12},
                      Case{"vt100", false, false, 13}, Case{"qv-delins", true, false, 14},
                      Case{"qv-delins", true, true, 15}, Case{"qv-noscroll", true, false, 16},
                      Case{"qv-noel", true, true, 17}, Case{"qv-sg1", true, true, 18},
                      Case{"qv-nosf", true, false, 19}, Case{"xterm", false, false, 20, true},
                      Case{"xterm", false, true, 21, true}, Case{"qv-noscroll", true, false, 22, true},
                      Case{"qv-noscroll", true, true, 23, true}),
    [](const ::testing::TestParamInfo<Case>& i) {
      std::string n = std::string(i.param.term) + (i.param.two_windows ? "_two" : "_one") +
                      (i.param.utf8 ? "_utf8" : "");
      for (char& ch : n)
        if (ch == '-') ch = '_';
      return n;
    });

}  // namespace
