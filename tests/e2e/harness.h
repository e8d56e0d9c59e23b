// End-to-end harness: runs a program (normally the real quarvel binary) on a
// pseudo-terminal of a chosen size and TERM, renders everything it writes with
// libvterm, and lets a test type keys, wait for screen content and collect the
// exit status. Waits are bounded by timeouts and driven by the program's output,
// never by sleeps.
//
//   e2e::Session s({.rows = 24, .cols = 80, .term = "xterm"});
//   s.start({"notes.txt"});                // quarvel notes.txt
//   ASSERT_TRUE(s.wait_text("Quarvel"));
//   s.keys("hello^X^S");                   // symbolic keys, see keys()
//   ASSERT_TRUE(s.wait_row(23, "(Wrote 1 lines)"));
//   s.keys("^X^C");
//   EXPECT_EQ(s.wait_exit(), 0);
//
// The editor drops a repeated command key that arrives while it is still busy
// (typeahead), as it should; to send the same command key several times, use
// step() for each, which waits for the answer before returning.
//
// Terminal entries made for the tests live as terminfo sources under
// QV_TERMINFO_SRC; Options::terminfo names one and the session compiles it with
// tic into a private directory given to the program as TERMINFO.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#ifndef QV_BINARY
#define QV_BINARY "quarvel"
#endif
#ifndef QV_TERMINFO_SRC
#define QV_TERMINFO_SRC "terminfo"
#endif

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
};

// A fresh empty directory under TMPDIR (or /tmp); removed by the caller if wanted.
inline std::string make_temp_dir(const char* tag = "qve2e") {
  const char* base = std::getenv("TMPDIR");
  std::string templ = std::string(base && *base ? base : "/tmp") + "/" + tag + "XXXXXX";
  std::vector<char> buf(templ.begin(), templ.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
  return buf.data();
}

// Removes a directory tree made by a test (no shell involved for the path).
inline void remove_tree(const std::string& dir) {
  if (dir.empty()) return;
  pid_t pid = fork();
  if (pid == 0) {
    execlp("rm", "rm", "-rf", "--", dir.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int st = 0;
  if (pid > 0) waitpid(pid, &st, 0);
}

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
inline std::set<std::string> entries(const std::string& dir) {
  std::set<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      if (n != "." && n != "..") names.insert(n);
    }
    closedir(d);
  }
  return names;
}

// Options for a session that works in dir and has its HOME there, so that no
// file of the user's own home directory is read.
inline Options home_in(const std::string& dir) {
  Options o;
  o.cwd = dir;
  o.env = {{"HOME", dir}};
  return o;
}

// Options for a session whose HOME does not exist, so that no startup file of
// the user's runs.
inline Options no_home() {
  Options o;
  o.env.push_back({"HOME", "/nonexistent-qv-home"});
  return o;
}

inline void write_file(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline bool file_exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// Compiles the terminfo source QV_TERMINFO_SRC/<name>.ti into dir with tic.
inline void compile_terminfo(const std::string& name, const std::string& dir) {
  std::string src = std::string(QV_TERMINFO_SRC) + "/" + name + ".ti";
  pid_t pid = fork();
  if (pid == 0) {
    int devnull = open("/dev/null", O_WRONLY);
    if (devnull >= 0) {
      dup2(devnull, 1);
      dup2(devnull, 2);
    }
    execlp("tic", "tic", "-x", "-o", dir.c_str(), src.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int st = 0;
  if (pid < 0 || waitpid(pid, &st, 0) < 0 || !WIFEXITED(st) || WEXITSTATUS(st) != 0)
    throw std::runtime_error("tic failed for " + src);
}

// Translates symbolic keys into the bytes a terminal sends:
//   ^X          control character (^? is DEL, ^[ is ESC)
//   M-x         ESC then x (M-^F is ESC ^F)
//   <ESC> <RET> <TAB> <DEL> <BS> <SPC> <LF> <LT> (a literal "<")
//   <UP> <DOWN> <RIGHT> <LEFT> (VT100 ESC [ A ...), <F1>..<F4> (ESC O P ...),
//   <HOME> <INS> <DELETE> <END> <PGUP> <PGDN> (ESC [ n ~)
//   anything else stands for itself.
inline std::string key_bytes(const std::string& keys) {
  std::string out;
  size_t i = 0;
  auto named = [](const std::string& name) -> std::string {
    static const std::pair<const char*, const char*> table[] = {
        {"ESC", "\x1b"},     {"RET", "\r"},        {"TAB", "\t"},        {"DEL", "\x7f"},
        {"BS", "\b"},        {"SPC", " "},         {"LF", "\n"},         {"LT", "<"},
        {"UP", "\x1b[A"},    {"DOWN", "\x1b[B"},   {"RIGHT", "\x1b[C"},  {"LEFT", "\x1b[D"},
        {"F1", "\x1bOP"},    {"F2", "\x1bOQ"},     {"F3", "\x1bOR"},     {"F4", "\x1bOS"},
        {"HOME", "\x1b[1~"}, {"INS", "\x1b[2~"},   {"DELETE", "\x1b[3~"}, {"END", "\x1b[4~"},
        {"PGUP", "\x1b[5~"}, {"PGDN", "\x1b[6~"},
    };
    for (const auto& [n, b] : table)
      if (name == n) return b;
    throw std::invalid_argument("unknown key name <" + name + ">");
  };
  while (i < keys.size()) {
    char c = keys[i];
    if (c == '^' && i + 1 < keys.size()) {
      char k = keys[i + 1];
      out += (k == '?') ? '\x7f' : static_cast<char>(k & 0x1f);
      i += 2;
    } else if (c == 'M' && i + 2 < keys.size() && keys[i + 1] == '-') {
      out += '\x1b';
      i += 2;  // the key after the prefix is translated on the next turn
    } else if (c == '<') {
      size_t end = keys.find('>', i);
      if (end == std::string::npos) throw std::invalid_argument("unclosed < in keys");
      out += named(keys.substr(i + 1, end - i - 1));
      i = end + 1;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

class Session {
 public:
  explicit Session(Options opt = {}) : opt_(std::move(opt)) {
    vt_ = vterm_new(opt_.rows, opt_.cols);
    vterm_set_utf8(vt_, 0);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
    vterm_output_set_callback(vt_, &Session::on_vterm_output, this);
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  ~Session() {
    if (pid_ > 0 && !exited_) {
      kill(-pid_, SIGKILL);  // the program's whole process group (it leads one)
      kill(pid_, SIGKILL);
      int st;
      waitpid(pid_, &st, 0);
    }
    if (master_ >= 0) close(master_);
    if (vt_) vterm_free(vt_);
    remove_tree(terminfo_dir_);
  }

  // Starts opt.program with the given arguments on a fresh pty.
  void start(const std::vector<std::string>& args = {}) {
    if (!opt_.terminfo.empty()) {
      terminfo_dir_ = make_temp_dir("qvti");
      compile_terminfo(opt_.terminfo, terminfo_dir_);
    }
    struct winsize ws {};
    ws.ws_row = static_cast<unsigned short>(opt_.rows);
    ws.ws_col = static_cast<unsigned short>(opt_.cols);
    std::vector<std::string> argv_s{opt_.program};
    argv_s.insert(argv_s.end(), args.begin(), args.end());
    pid_ = forkpty(&master_, nullptr, nullptr, &ws);
    if (pid_ < 0) throw std::runtime_error("forkpty failed");
    if (pid_ == 0) {
      if (opt_.unset_term)
        unsetenv("TERM");
      else
        setenv("TERM", opt_.term.c_str(), 1);
      if (!terminfo_dir_.empty())
        setenv("TERMINFO", terminfo_dir_.c_str(), 1);
      else
        unsetenv("TERMINFO");
      unsetenv("TERMCAP");
      unsetenv("LINES");
      unsetenv("COLUMNS");
      // The byte mode unless a case asks for a locale (LANG in env).
      unsetenv("LC_ALL");
      unsetenv("LC_CTYPE");
      setenv("LANG", "C", 1);
      for (const auto& [k, v] : opt_.env) setenv(k.c_str(), v.c_str(), 1);
      if (!opt_.cwd.empty() && chdir(opt_.cwd.c_str()) != 0) _exit(126);
      std::vector<char*> argv;
      for (auto& a : argv_s) argv.push_back(a.data());
      argv.push_back(nullptr);
      execvp(argv[0], argv.data());
      _exit(127);
    }
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  }

  // Changes the terminal's size, as a user resizing the window would: the
  // program gets SIGWINCH and the rendering screen takes the new size.
  void resize(int rows, int cols) {
    pump(0);
    opt_.rows = rows;
    opt_.cols = cols;
    vterm_set_size(vt_, rows, cols);
    struct winsize ws {};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    ioctl(master_, TIOCSWINSZ, &ws);
  }

  // Sends bytes unchanged.
  void send(const std::string& bytes) {
    size_t done = 0;
    auto deadline = clock::now() + std::chrono::milliseconds(DEFAULT_TIMEOUT_MS);
    while (done < bytes.size()) {
      ssize_t w = write(master_, bytes.data() + done, bytes.size() - done);
      if (w > 0) {
        done += static_cast<size_t>(w);
        continue;
      }
      if (w < 0 && errno != EAGAIN && errno != EINTR) throw std::runtime_error("write to pty failed");
      if (clock::now() > deadline) throw std::runtime_error("pty input blocked");
      pump(10);  // let the program drain its input
    }
  }
  // Sends symbolic keys (see key_bytes).
  void keys(const std::string& symbolic) { send(key_bytes(symbolic)); }
  // Sends symbolic keys and waits until the program has answered (up to
  // answer_ms; some keys answer nothing) and gone quiet.
  void step(const std::string& symbolic, int answer_ms = 1000) {
    size_t m = mark();
    keys(symbolic);
    wait_for([&] { return output_.size() > m; }, answer_ms);
    settle(30);
  }
  // Waits until the cursor stands at (row, col).
  bool wait_cursor(int row, int col, int timeout_ms = DEFAULT_TIMEOUT_MS) {
    return wait_for([&] { return cursor() == std::make_pair(row, col); }, timeout_ms);
  }
  // Sends text literally (no ^ or < interpretation).
  void type(const std::string& text) { send(text); }

  // Reads whatever the program has written within timeout_ms; returns whether
  // anything arrived.
  bool pump(int timeout_ms = 0) {
    bool got = false;
    for (;;) {
      struct pollfd p {master_, POLLIN, 0};
      int r = poll(&p, 1, got ? 0 : timeout_ms);
      if (r <= 0) return got;
      char buf[4096];
      ssize_t n = read(master_, buf, sizeof buf);
      if (n > 0) {
        output_.append(buf, static_cast<size_t>(n));
        vterm_input_write(vt_, buf, static_cast<size_t>(n));
        got = true;
        continue;
      }
      if (n < 0 && (errno == EAGAIN || errno == EINTR)) return got;
      eof_ = true;  // EIO: the slave side is closed
      return got;
    }
  }

  // Waits until pred() holds, reading output meanwhile; false on timeout.
  bool wait_for(const std::function<bool()>& pred, int timeout_ms = DEFAULT_TIMEOUT_MS) {
    auto deadline = clock::now() + std::chrono::milliseconds(timeout_ms);
    pump(0);
    while (!pred()) {
      if (eof_) return pred();
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now());
      if (left.count() <= 0) return false;
      // Short slices, so that predicates on more than the output (the tty's
      // settings, files) are checked again while the program is quiet.
      pump(static_cast<int>(std::min<long>(left.count(), 20)));
    }
    return true;
  }
  // Waits until text appears anywhere on the screen.
  bool wait_text(const std::string& text, int timeout_ms = DEFAULT_TIMEOUT_MS) {
    return wait_for([&] { return find(text).first >= 0; }, timeout_ms);
  }
  // Waits until row r equals text (trailing blanks ignored).
  bool wait_row(int r, const std::string& text, int timeout_ms = DEFAULT_TIMEOUT_MS) {
    return wait_for([&] { return row(r) == text; }, timeout_ms);
  }
  // Waits until the program's output has been quiet and nothing new comes:
  // the program is then waiting for input. Only use after the content you
  // expect has been seen (it returns once output pauses for quiet_ms).
  void settle(int quiet_ms = 100) {
    while (pump(quiet_ms)) {
    }
  }

  // Waits for the program to end and returns its exit status (128 + signal if
  // killed by one), or -1 on timeout. Output written before the end is rendered.
  int wait_exit(int timeout_ms = DEFAULT_TIMEOUT_MS) {
    auto deadline = clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
      pump(0);
      if (!exited_) {
        int st = 0;
        pid_t r = waitpid(pid_, &st, WNOHANG);
        if (r == pid_) {
          exited_ = true;
          status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
        }
      }
      if (exited_) {
        while (!eof_ && pump(50)) {
        }
        return status_;
      }
      if (clock::now() > deadline) return -1;
      pump(20);
    }
  }
  bool exited() const { return exited_; }
  pid_t pid() const { return pid_; }
  int master_fd() const { return master_; }

  // The text of screen row r with trailing blanks removed.
  std::string row(int r) const {
    std::string s = row_raw(r);
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  }
  // The text of screen row r, all columns.
  std::string row_raw(int r) const {
    std::string s;
    for (int c = 0; c < opt_.cols; ++c) s += cell_char(r, c);
    return s;
  }
  // Every row, trailing blanks removed.
  std::vector<std::string> screen() const {
    std::vector<std::string> v;
    for (int r = 0; r < opt_.rows; ++r) v.push_back(row(r));
    return v;
  }
  // The whole screen as one text, rows joined by newlines (for failure messages).
  std::string dump() const {
    std::string s;
    for (int r = 0; r < opt_.rows; ++r) s += row(r) + "\n";
    return s;
  }
  // (row, column) of the first occurrence of text, or (-1, -1).
  std::pair<int, int> find(const std::string& text) const {
    for (int r = 0; r < opt_.rows; ++r) {
      size_t c = row_raw(r).find(text);
      if (c != std::string::npos) return {r, static_cast<int>(c)};
    }
    return {-1, -1};
  }
  // The character shown in a cell (' ' for an empty cell, '?' for one outside
  // ASCII).
  char cell_char(int r, int c) const {
    VTermScreenCell cell;
    VTermPos pos{r, c};
    if (!vterm_screen_get_cell(screen_, pos, &cell)) return ' ';
    uint32_t ch = cell.chars[0];
    if (ch == 0) return ' ';
    return ch < 128 ? static_cast<char>(ch) : '?';
  }
  // Whether a cell is shown in reverse video (standout).
  bool reverse_at(int r, int c) const {
    VTermScreenCell cell;
    VTermPos pos{r, c};
    return vterm_screen_get_cell(screen_, pos, &cell) && cell.attrs.reverse;
  }
  // Per row: 'R' for each reverse cell, ' ' elsewhere.
  std::string reverse_row(int r) const {
    std::string s;
    for (int c = 0; c < opt_.cols; ++c) s += reverse_at(r, c) ? 'R' : ' ';
    return s;
  }
  // Cursor position (row, column).
  std::pair<int, int> cursor() const {
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return {pos.row, pos.col};
  }

  // Everything the program has written so far.
  const std::string& output() const { return output_; }
  // Bytes written since a mark taken with mark().
  size_t mark() const { return output_.size(); }
  std::string since(size_t mark) const { return output_.substr(mark); }

  // The pty's present line settings (those the program left, once it exited).
  struct termios tty_settings() const {
    struct termios t {};
    tcgetattr(master_, &t);
    return t;
  }
  const Options& options() const { return opt_; }

 private:
  using clock = std::chrono::steady_clock;

  static void on_vterm_output(const char* s, size_t len, void* user) {
    // Answers to terminal queries go back to the program like typed input.
    auto* self = static_cast<Session*>(user);
    if (self->master_ >= 0) {
      ssize_t w = write(self->master_, s, len);
      (void)w;
    }
  }

  Options opt_;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  int master_ = -1;
  pid_t pid_ = -1;
  bool exited_ = false;
  bool eof_ = false;
  int status_ = -1;
  std::string output_;
  std::string terminfo_dir_;
};

}  // namespace e2e
