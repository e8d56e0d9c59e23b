/*
 * Runs a program as a child on a pseudo-terminal and draws its output on an in-memory libvterm
 * screen that tests can query. Output takes one path: pump reads the master side, keeps the raw
 * bytes in output_, and passes them through feed to the emulator, whose cells row, find and
 * face_at then read. The screen changes only while bytes are being pumped, so the waits alternate
 * pump with a test of their condition. Replies the emulator produces travel back to the child
 * through on_vterm_output. A session must be started before anything is sent, since master_ and
 * pid_ are -1 until then.
 */
#include "e2e/harness.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "support/keys.h"

#ifndef QV_TERMINFO_SRC
#define QV_TERMINFO_SRC "terminfo"
#endif

namespace e2e {

namespace {

using clock = std::chrono::steady_clock;

}  // namespace

std::string make_temp_dir(const char* tag) {
  const char* base = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset. With the tag "qvti" and no TMPDIR the template is
  // /tmp/qvtiXXXXXX.
  std::string templ = std::string(base && *base ? base : "/tmp") + "/" + tag + "XXXXXX";
  // mkdtemp overwrites the six X characters in place, so it needs a writable, NUL-terminated copy.
  std::vector<char> buf(templ.begin(), templ.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
  return buf.data();
}

void remove_tree(const std::string& dir) {
  // A session that made no directory passes "" here from its destructor.
  if (dir.empty()) return;
  pid_t pid = fork();
  if (pid == 0) {
    // The "--" ends rm's options, so a path starting with a dash is still taken as a path.
    execlp("rm", "rm", "-rf", "--", dir.c_str(), static_cast<char*>(nullptr));
    // _exit ends the forked copy without running exit handlers or flushing stdio buffers inherited
    // from the test process.
    _exit(127);
  }
  int st = 0;
  if (pid > 0) waitpid(pid, &st, 0);
}

std::set<std::string> entries(const std::string& dir) {
  std::set<std::string> names;
  // A directory that cannot be opened gives an empty set, the same result as an empty directory.
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      if (n != "." && n != "..") names.insert(n);
    }
    closedir(d);
  }
  return names;
}

Options home_in(const std::string& dir) {
  Options o;
  o.cwd = dir;
  // start applies env after its own settings, so this replaces the HOME inherited from the test
  // process.
  o.env = {{"HOME", dir}};
  return o;
}

Options no_home() {
  Options o;
  o.env.push_back({"HOME", "/nonexistent-qv-home"});
  return o;
}

void write_file(const std::string& path, const std::string& text) {
  // Existing content is truncated, and the stream closes on return, so a program started
  // afterwards reads the file from disk.
  std::ofstream out(path, std::ios::binary);
  out << text;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool file_exists(const std::string& path) {
  struct stat st;
  // A dangling symbolic link counts as existing, because lstat looks at the link itself.
  return lstat(path.c_str(), &st) == 0;
}

void compile_terminfo(const std::string& name, const std::string& dir) {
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
  // A failed fork, a tic killed by a signal, a nonzero status and the 127 of a tic that could not
  // be run all end in the same exception.
  if (pid < 0 || waitpid(pid, &st, 0) < 0 || !WIFEXITED(st) || WEXITSTATUS(st) != 0)
    throw std::runtime_error("tic failed for " + src);
}

std::string key_bytes(const std::string& keys) {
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
      // Keeping the low five bits gives the control code: X is 0x58, which becomes 0x18, and
      // lower-case x (0x78) gives the same. DEL (0x7f) cannot be reached by that mask, hence the
      // special case for "?". A "^" that ends the string stands for itself.
      out += (k == '?') ? '\x7f' : static_cast<char>(k & 0x1f);
      i += 2;
    } else if (c == 'M' && i + 2 < keys.size() && keys[i + 1] == '-') {
      out += '\x1b';
      i += 2;  // the key after the prefix is translated on the next turn
    } else if (c == '<') {
      size_t end = keys.find('>', i);
      if (end == std::string::npos) throw std::invalid_argument("unclosed < in keys");
      // The name is the text between the brackets, matched exactly and in upper case; an unknown
      // one throws instead of being sent as text.
      out += named(keys.substr(i + 1, end - i - 1));
      i = end + 1;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

Session::Session(Options opt) : opt_(std::move(opt)) {
  vt_ = vterm_new(opt_.rows, opt_.cols);
  vterm_set_utf8(vt_, opt_.utf8 ? 1 : 0);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_enable_altscreen(screen_, 1);
  // The hard reset gives the screen a defined state before the first byte is fed to it.
  vterm_screen_reset(screen_, 1);
  // The emulator keeps this pointer for its callbacks, so the session must stay at one address;
  // the class cannot be copied.
  vterm_output_set_callback(vt_, &Session::on_vterm_output, this);
}

Session::~Session() {
  // Once the status has been collected the pid may belong to another process, so it must not be
  // signalled any more.
  if (pid_ > 0 && !exited_) {
    kill(-pid_, SIGKILL);  // the program's whole process group (it leads one)
    // The child may be caught before it leads a group of its own, when the group signal does not
    // reach it.
    kill(pid_, SIGKILL);
    int st;
    waitpid(pid_, &st, 0);
  }
  if (master_ >= 0) close(master_);
  if (vt_) vterm_free(vt_);
  remove_tree(terminfo_dir_);
  remove_tree(state_dir_);
}

void Session::start(const std::vector<std::string>& args) {
  // The editor's journals go to a directory of the session's own, never the
  // user's, unless the test names one (to restart on what a session left).
  bool named_state = false;
  for (const auto& kv : opt_.env) named_state = named_state || kv.first == "XDG_STATE_HOME";
  if (!named_state && state_dir_.empty()) state_dir_ = make_temp_dir("qvstate");
  if (!opt_.terminfo.empty()) {
    // The member is set before tic runs, so the destructor removes the directory even if the
    // compilation throws.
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
    // The locale is the session's own: the byte mode, or UTF-8 when asked.
    unsetenv("LC_ALL");
    unsetenv("LC_CTYPE");
    setenv("LANG", opt_.utf8 ? "C.UTF-8" : "C", 1);
    if (!state_dir_.empty()) setenv("XDG_STATE_HOME", state_dir_.c_str(), 1);
    // These come last so that a test can override each setting above, TERM and LANG included.
    for (const auto& [k, v] : opt_.env) setenv(k.c_str(), v.c_str(), 1);
    if (!opt_.cwd.empty() && chdir(opt_.cwd.c_str()) != 0) _exit(126);
    std::vector<char*> argv;
    for (auto& a : argv_s) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The search happens in the child's new environment and directory: a program name without a
    // slash is looked up in the PATH set from env, and a relative path starts at cwd.
    execvp(argv[0], argv.data());
    _exit(127);
  }
  // send relies on writes that return at once; a blocking write could deadlock with a child that
  // is itself stuck writing output nobody reads.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

void Session::resize(int rows, int cols) {
  // Output already written for the old size is drawn first, at that size. The emulator is then
  // resized before the ioctl raises SIGWINCH, so the redraw meets a screen of the new size.
  pump(0);
  opt_.rows = rows;
  opt_.cols = cols;
  vterm_set_size(vt_, rows, cols);
  struct winsize ws {};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(cols);
  ioctl(master_, TIOCSWINSZ, &ws);
}

void Session::send(const std::string& bytes) {
  size_t done = 0;
  auto deadline = clock::now() + std::chrono::milliseconds(DEFAULT_TIMEOUT_MS);
  while (done < bytes.size()) {
    ssize_t w = write(master_, bytes.data() + done, bytes.size() - done);
    if (w > 0) {
      done += static_cast<size_t>(w);
      continue;
    }
    if (w < 0 && errno != EAGAIN && errno != EINTR) throw std::runtime_error("write to pty failed");
    // The deadline covers the whole call but is checked only when a write makes no progress.
    if (clock::now() > deadline) throw std::runtime_error("pty input blocked");
    pump(10);  // let the program drain its input
  }
}

void Session::press(const std::string& script) { send(qvtest::key_bytes(script)); }

void Session::step(const std::string& symbolic, int answer_ms) {
  // The mark is taken before the keys go out, so that an answer arriving during the send still
  // counts. Running out of answer_ms is not treated as a failure.
  size_t m = mark();
  keys(symbolic);
  wait_for([&] { return output_.size() > m; }, answer_ms);
  settle(30);
}

// libvterm takes no UTF-8 sequence split over two writes: in UTF-8 the bytes
// of a character that is not complete yet wait for the next read.
void Session::feed(const char* data, size_t n) {
  if (!opt_.utf8) {
    vterm_input_write(vt_, data, n);
    return;
  }
  held_.append(data, n);
  size_t keep = 0;
  // Looks back from the end for the last lead byte, at most four bytes, the longest UTF-8
  // sequence. If "é" (C3 A9) is split, C3 comes alone: it wants 2 bytes and has 1, so keep is 1
  // and nothing is written. When A9 arrives, the lead is found at back 2, keep stays 0 and both
  // bytes go out.
  for (size_t back = 1; back <= 4 && back <= held_.size(); ++back) {
    const unsigned char b = static_cast<unsigned char>(held_[held_.size() - back]);
    if ((b & 0xC0) == 0x80) continue;
    const size_t want = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    if (want > back) keep = back;
    break;
  }
  vterm_input_write(vt_, held_.data(), held_.size() - keep);
  held_.erase(0, held_.size() - keep);
}

bool Session::pump(int timeout_ms) {
  bool got = false;
  for (;;) {
    struct pollfd p {master_, POLLIN, 0};
    // Only the first poll waits; once something has arrived the loop just drains what is ready, so
    // timeout_ms bounds the wait for the first byte.
    int r = poll(&p, 1, got ? 0 : timeout_ms);
    if (r <= 0) return got;
    char buf[4096];
    ssize_t n = read(master_, buf, sizeof buf);
    if (n > 0) {
      output_.append(buf, static_cast<size_t>(n));
      feed(buf, static_cast<size_t>(n));
      got = true;
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return got;
    eof_ = true;  // EIO: the slave side is closed
    return got;
  }
}

bool Session::wait_for(const std::function<bool()>& pred, int timeout_ms) {
  auto deadline = clock::now() + std::chrono::milliseconds(timeout_ms);
  pump(0);
  while (!pred()) {
    // No more output can come, so the predicate gets one last test instead of waiting out the
    // timeout.
    if (eof_) return pred();
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now());
    if (left.count() <= 0) return false;
    // Short slices, so that predicates on more than the output (the tty's
    // settings, files) are checked again while the program is quiet.
    pump(static_cast<int>(std::min<long>(left.count(), 20)));
  }
  return true;
}

bool Session::wait_text(const std::string& text, int timeout_ms) {
  return wait_for([&] { return find(text).first >= 0; }, timeout_ms);
}

bool Session::wait_row(int r, const std::string& text, int timeout_ms) {
  return wait_for([&] { return row(r) == text; }, timeout_ms);
}

bool Session::wait_cursor(int row, int col, int timeout_ms) {
  return wait_for([&] { return cursor() == std::make_pair(row, col); }, timeout_ms);
}

void Session::settle(int quiet_ms) {
  // Each pump that brings bytes starts a new quiet period.
  while (pump(quiet_ms)) {
  }
}

int Session::wait_exit(int timeout_ms) {
  auto deadline = clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    pump(0);
    if (!exited_) {
      int st = 0;
      pid_t r = waitpid(pid_, &st, WNOHANG);
      if (r == pid_) {
        exited_ = true;
        // A child killed by SIGKILL (9) gives 137, the convention shells use.
        status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
      }
    }
    if (exited_) {
      // The pty may still hold output after the child has ended. Reading stops at end of file, or
      // after 50 ms of silence if another process keeps the slave side open.
      while (!eof_ && pump(50)) {
      }
      return status_;
    }
    if (clock::now() > deadline) return -1;
    pump(20);
  }
}

bool Session::running() {
  if (exited_ || pid_ <= 0) return false;
  int st = 0;
  if (waitpid(pid_, &st, WNOHANG) == pid_) {
    // A child can be waited for only once, so the status is stored here for a later wait_exit to
    // return.
    exited_ = true;
    status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  }
  return !exited_;
}

std::string Session::row(int r) const {
  std::string s = row_raw(r);
  // For an all-blank row the search gives npos, and npos + 1 wraps to 0, so the whole string is
  // erased.
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

std::string Session::row_raw(int r) const {
  std::string s;
  for (int c = 0; c < opt_.cols; ++c) s += cell_char(r, c);
  return s;
}

std::vector<std::string> Session::screen() const {
  std::vector<std::string> v;
  for (int r = 0; r < opt_.rows; ++r) v.push_back(row(r));
  return v;
}

std::string Session::dump() const {
  std::string s;
  for (int r = 0; r < opt_.rows; ++r) s += row(r) + "\n";
  return s;
}

std::pair<int, int> Session::find(const std::string& text) const {
  for (int r = 0; r < opt_.rows; ++r) {
    // row_raw has exactly one byte per cell, so the byte offset is the column. Text is not matched
    // across two rows, and characters outside ASCII appear there as "?".
    size_t c = row_raw(r).find(text);
    if (c != std::string::npos) return {r, static_cast<int>(c)};
  }
  return {-1, -1};
}

namespace {

void put_utf8(std::string& s, uint32_t c) {
  if (c < 0x80) {
    s += static_cast<char>(c);
    return;
  }
  const int n = c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
  static const unsigned char lead[] = {0, 0, 0xC0, 0xE0, 0xF0};
  // The lead byte carries the length mark and the top bits; the loop then adds six bits per byte.
  // U+20AC takes n = 3: E0 | 2 gives E2, followed by 82 and AC.
  s += static_cast<char>(lead[n] | (c >> (6 * (n - 1))));
  for (int k = n - 2; k >= 0; --k) s += static_cast<char>(0x80 | ((c >> (6 * k)) & 0x3F));
}

}  // namespace

std::string Session::text_row(int r) const {
  std::string s;
  for (int c = 0; c < opt_.cols; ++c) {
    VTermScreenCell cell;
    VTermPos pos{r, c};
    if (!vterm_screen_get_cell(screen_, pos, &cell) || cell.chars[0] == 0) {
      s += ' ';
      continue;
    }
    for (int k = 0; k < VTERM_MAX_CHARS_PER_CELL && cell.chars[k] != 0; ++k) put_utf8(s, cell.chars[k]);
    // The second column of a wide character holds no text of its own, so it is skipped.
    if (cell.width == 2) ++c;
  }
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

char Session::cell_char(int r, int c) const {
  VTermScreenCell cell;
  VTermPos pos{r, c};
  if (!vterm_screen_get_cell(screen_, pos, &cell)) return ' ';
  uint32_t ch = cell.chars[0];
  if (ch == 0) return ' ';
  return ch < 128 ? static_cast<char>(ch) : '?';
}

bool Session::reverse_at(int r, int c) const {
  VTermScreenCell cell;
  VTermPos pos{r, c};
  return vterm_screen_get_cell(screen_, pos, &cell) && cell.attrs.reverse;
}

namespace {
int colour_of(const VTermColor& c, bool fg) {
  // The default flag is tested first because a default colour also carries an indexed or RGB
  // value, which would otherwise be reported.
  if (fg ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return -1;
  if (VTERM_COLOR_IS_INDEXED(&c)) return c.indexed.idx;
  // The extra bit keeps 24-bit colours apart from palette numbers: RGB black is 0x1000000, not 0.
  return Session::RGB_COLOUR | (c.rgb.red << 16) | (c.rgb.green << 8) | c.rgb.blue;
}
}  // namespace

Session::CellFace Session::face_at(int r, int c) const {
  VTermScreenCell cell;
  VTermPos pos{r, c};
  CellFace f;
  if (!vterm_screen_get_cell(screen_, pos, &cell)) return f;
  f.fg = colour_of(cell.fg, true);
  f.bg = colour_of(cell.bg, false);
  f.bold = cell.attrs.bold;
  // libvterm stores an underline style here, so any nonzero value counts as underlined.
  f.underline = cell.attrs.underline != 0;
  f.reverse = cell.attrs.reverse;
  return f;
}

std::string Session::fg_row(int r) const {
  std::string s;
  for (int c = 0; c < opt_.cols; ++c) {
    const int fg = face_at(r, c).fg;
    // The order of the tests keeps the index within 0..15: 12 gives "c", 200 gives "*".
    s += fg < 0 ? '.' : fg < 16 ? "0123456789abcdef"[fg] : '*';
  }
  return s;
}

std::string Session::reverse_row(int r) const {
  std::string s;
  for (int c = 0; c < opt_.cols; ++c) s += reverse_at(r, c) ? 'R' : ' ';
  return s;
}

std::pair<int, int> Session::cursor() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return {pos.row, pos.col};
}

struct termios Session::tty_settings() const {
  struct termios t {};
  // On Linux the master side reports the line settings it shares with the slave, so they can still
  // be read after the program has exited.
  tcgetattr(master_, &t);
  return t;
}

void Session::on_vterm_output(const char* s, size_t len, void* user) {
  // Answers to terminal queries go back to the program like typed input.
  auto* self = static_cast<Session*>(user);
  // libvterm calls this from inside vterm_input_write, while feed is running.
  if (self->master_ >= 0) {
    ssize_t w = write(self->master_, s, len);
    (void)w;
  }
}

}  // namespace e2e
