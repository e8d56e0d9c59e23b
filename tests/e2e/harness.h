// End-to-end harness: runs a program (normally the real quarvel binary) on a
// pseudo-terminal of a chosen size and TERM, renders everything it writes with
// libvterm, and lets a test type keys, wait for screen content and collect the
// exit status. Waits are bounded by timeouts and driven by the program's output,
// never by sleeps. Compiled once (harness.cpp) into the library every
// end-to-end program links.
//
//   e2e::Session s({.rows = 24, .cols = 80, .term = "xterm"});
//   s.start({"notes.txt"});                // quarvel notes.txt
//   ASSERT_TRUE(s.wait_text("Quarvel"));
//   s.press("hello ^X^S");                 // key names as the editor prints them, see press()
//   ASSERT_TRUE(s.wait_row(23, "(Wrote 1 lines)"));
//   s.press("^X^C");
//   EXPECT_EQ(s.wait_exit(), 0);
//
// Every key sent runs, however fast they come; while keys are waiting the
// editor does not redraw, so a check waits for the screen of the last one (or
// use step(), which waits for an answer and a pause in the output).
//
// Terminal entries made for the tests live as terminfo sources under
// QV_TERMINFO_SRC; Options::terminfo names one and the session compiles it with
// tic into a private directory given to the program as TERMINFO.
#pragma once

// The POSIX pieces tests use beside a session: signals to it, file status,
// processes and pty reads of their own.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#ifndef QV_BINARY
#define QV_BINARY "quarvel"
#endif

struct VTerm;
struct VTermScreen;

namespace e2e {

constexpr int DEFAULT_TIMEOUT_MS = 5000;

struct Options {
  int rows = 24;
  int cols = 80;
  std::string term = "xterm";        // TERM of the program; see unset_term
  bool unset_term = false;           // start without TERM in the environment
  std::string terminfo;              // name of a source under QV_TERMINFO_SRC to compile, or ""
  std::string cwd;                   // working directory of the program; "" keeps ours
  std::vector<std::pair<std::string, std::string>> env;  // extra environment (overrides)
  std::string program = QV_BINARY;   // what to run; args follow it
  bool utf8 = false;                 // LANG=C.UTF-8 for the program (else C), UTF-8 in the emulator
};

// A fresh empty directory under TMPDIR (or /tmp); removed by the caller if wanted.
std::string make_temp_dir(const char* tag = "qve2e");
// Removes a directory tree made by a test (no shell involved for the path).
void remove_tree(const std::string& dir);

// A fresh directory for one test, removed with everything in it at the end.
struct TempDir {
  std::string path;
  explicit TempDir(const char* tag = "qve2e") : path(make_temp_dir(tag)) {}
  ~TempDir() { remove_tree(path); }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string at(const std::string& name) const { return path + "/" + name; }
};

// The names in a directory, "." and ".." left out.
std::set<std::string> entries(const std::string& dir);

// Options for a session that works in dir and has its HOME there, so that no
// file of the user's own home directory is read.
Options home_in(const std::string& dir);
// Options for a session whose HOME does not exist, so that no startup file of
// the user's runs.
Options no_home();

void write_file(const std::string& path, const std::string& text);
std::string read_file(const std::string& path);  // "" when it cannot be read
bool file_exists(const std::string& path);       // without following a link

// Compiles the terminfo source QV_TERMINFO_SRC/<name>.ti into dir with tic.
void compile_terminfo(const std::string& name, const std::string& dir);

// Translates the older inline key notation into the bytes a terminal sends:
//   ^X          control character (^? is DEL, ^[ is ESC)
//   M-x         ESC then x (M-^F is ESC ^F)
//   <ESC> <RET> <TAB> <DEL> <BS> <SPC> <LF> <LT> (a literal "<")
//   <UP> <DOWN> <RIGHT> <LEFT> (VT100 ESC [ A ...), <F1>..<F4> (ESC O P ...),
//   <HOME> <INS> <DELETE> <END> <PGUP> <PGDN> (ESC [ n ~)
//   anything else stands for itself.
// New tests use press() and the key names of support/keys.h instead.
std::string key_bytes(const std::string& keys);

class Session {
 public:
  explicit Session(Options opt = {});
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  ~Session();  // kills the program's process group if it still runs

  // Starts opt.program with the given arguments on a fresh pty.
  void start(const std::vector<std::string>& args = {});

  // Changes the terminal's size, as a user resizing the window would: the
  // program gets SIGWINCH and the rendering screen takes the new size.
  void resize(int rows, int cols);

  // Sends bytes unchanged.
  void send(const std::string& bytes);
  // Sends a key script: key names as the editor prints them ("^X^F notes RET",
  // see qvtest::key_bytes in support/keys.h).
  void press(const std::string& script);
  // Sends keys in the older inline notation (see key_bytes).
  void keys(const std::string& symbolic) { send(key_bytes(symbolic)); }
  // Sends keys in the older notation and waits until the program has answered
  // (up to answer_ms; some keys answer nothing) and gone quiet.
  void step(const std::string& symbolic, int answer_ms = 1000);
  // Sends text literally (no ^ or < interpretation).
  void type(const std::string& text) { send(text); }

  // Reads whatever the program has written within timeout_ms; returns whether
  // anything arrived.
  bool pump(int timeout_ms = 0);
  // Hands bytes read to the emulator (in UTF-8 only whole characters).
  void feed(const char* data, size_t n);
  // Waits until pred() holds, reading output meanwhile; false on timeout.
  bool wait_for(const std::function<bool()>& pred, int timeout_ms = DEFAULT_TIMEOUT_MS);
  // Waits until text appears anywhere on the screen.
  bool wait_text(const std::string& text, int timeout_ms = DEFAULT_TIMEOUT_MS);
  // Waits until row r equals text (trailing blanks ignored).
  bool wait_row(int r, const std::string& text, int timeout_ms = DEFAULT_TIMEOUT_MS);
  // Waits until the cursor stands at (row, col).
  bool wait_cursor(int row, int col, int timeout_ms = DEFAULT_TIMEOUT_MS);
  // Waits until the program's output has been quiet and nothing new comes:
  // the program is then waiting for input. Only use after the content you
  // expect has been seen (it returns once output pauses for quiet_ms).
  void settle(int quiet_ms = 100);

  // Waits for the program to end and returns its exit status (128 + signal if
  // killed by one), or -1 on timeout. Output written before the end is rendered.
  int wait_exit(int timeout_ms = DEFAULT_TIMEOUT_MS);
  bool exited() const { return exited_; }  // wait_exit or running saw the end
  // Whether the program still runs; when it has ended, collects its status.
  bool running();
  pid_t pid() const { return pid_; }
  int master_fd() const { return master_; }

  // The text of screen row r with trailing blanks removed.
  std::string row(int r) const;
  // The text of screen row r, all columns.
  std::string row_raw(int r) const;
  // Row r as UTF-8 text, trailing blanks removed: each cell's characters (a
  // base and its marks), a wide character once for its two columns.
  std::string text_row(int r) const;
  // Every row, trailing blanks removed.
  std::vector<std::string> screen() const;
  // The whole screen as one text, rows joined by newlines (for failure messages).
  std::string dump() const;
  // (row, column) of the first occurrence of text, or (-1, -1).
  std::pair<int, int> find(const std::string& text) const;
  // The character shown in a cell (' ' for an empty cell, '?' for one outside
  // ASCII).
  char cell_char(int r, int c) const;
  // Whether a cell is shown in reverse video (standout).
  bool reverse_at(int r, int c) const;
  // Per row: 'R' for each reverse cell, ' ' elsewhere.
  std::string reverse_row(int r) const;
  // How a cell is drawn: colours are -1 for the terminal's default, 0..255 for
  // a palette colour, RGB_COLOUR | 0xRRGGBB for a 24-bit one.
  static constexpr int RGB_COLOUR = 0x1000000;
  struct CellFace {
    int fg = -1;
    int bg = -1;
    bool bold = false;
    bool underline = false;
    bool reverse = false;
    bool plain() const { return fg == -1 && bg == -1 && !bold && !underline && !reverse; }
  };
  CellFace face_at(int r, int c) const;
  // Per row: the foreground of each cell as one character: '.' default,
  // '0'..'9' and 'a'..'f' palette colours 0..15, '*' any other colour.
  std::string fg_row(int r) const;
  // Cursor position (row, column).
  std::pair<int, int> cursor() const;

  // Everything the program has written so far.
  const std::string& output() const { return output_; }
  // Bytes written since a mark taken with mark().
  size_t mark() const { return output_.size(); }
  std::string since(size_t mark) const { return output_.substr(mark); }

  // The pty's present line settings (those the program left, once it exited).
  struct termios tty_settings() const;
  const Options& options() const { return opt_; }

 private:
  static void on_vterm_output(const char* s, size_t len, void* user);

  Options opt_;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  int master_ = -1;               // the pty's master side; -1 before start
  pid_t pid_ = -1;                // the program; -1 before start
  bool exited_ = false;           // its end has been collected by wait_exit
  bool eof_ = false;              // the slave side is closed (reads give EIO)
  int status_ = -1;               // its exit status once exited_
  std::string output_;            // every byte the program wrote
  std::string held_;              // UTF-8: a character's first bytes, the rest still to come
  std::string terminfo_dir_;      // compiled terminfo entry, removed at the end
  std::string state_dir_;         // the session's own XDG_STATE_HOME (journals), removed at the end,
                                  //   unless the options name one
};

}  // namespace e2e
