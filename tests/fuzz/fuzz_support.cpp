#include "app/app.h"
#include "fuzz/fuzz_support.h"

#include <fcntl.h>
#include <setjmp.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>

#include "core/core.h"
#include "display/display.h"
#include "files/files.h"
#include "input/input.h"
#include "macro/macro.h"
#include "support/editor.h"
#include "support/memterm.h"

// The linker redirects these (-Wl,--wrap=...) to the definitions below.
extern "C" {
void __real_exit(int status);
int __real_kill(pid_t pid, int sig);
int __real__ZN2qv5docmdEPKc(const char* cline);
int __real__ZN2qv7ffropenEPKc(const char* fn);
int __real__ZN2qv7ffwopenEPKc(const char* fn);
}

namespace qvfuzz {

namespace {

sigjmp_buf exit_jump;
bool exit_armed = false;
long lines_left = COMMAND_LINE_BUDGET;
long abort_reads = 0;
bool writes_allowed = false;
std::string dir;
std::deque<int> queued;

std::chrono::steady_clock::time_point input_start;

// The editor's abort_poll with the time budget of one input added.
int budget_poll() {
  if (qv::typed_abort()) return qv::TRUE;
  if (std::chrono::steady_clock::now() - input_start < std::chrono::milliseconds(TIME_BUDGET_MS))
    return qv::FALSE;
  qv::kbdmode = qv::KBD_STOP;
  qv::mlwrite("(Aborted)");
  return qv::TRUE;
}

int fuzz_read() {
  if (!queued.empty()) {
    const int c = queued.front();
    queued.pop_front();
    return c;
  }
  // The abort key as typed: the input may have bound abort-command to another
  // key, or ^G to another command.
  const int k = qv::abortc;
  const bool typable = (k & ~(qv::KC_CONTROL | 0xFF)) == 0 && (k & 0xFF) != 0;
  const bool abort_on_key = typable && qv::getbind(k) == qv::ctrlg;
  if (++abort_reads > ABORT_READ_LIMIT) {
    if (!abort_on_key && exit_armed) {
      // No single key aborts any more: on a terminal the user would type
      // something else; the input ends here as an exit ends it.
      exit_armed = false;
      siglongjmp(exit_jump, 1);
    }
    std::fprintf(stderr, "the editor keeps reading keys after %ld aborts\n", ABORT_READ_LIMIT);
    std::abort();
  }
  if (!typable) return 7;  // ^G
  return (k & qv::KC_CONTROL) ? ((k & 0xFF) ^ 0x40) : (k & 0xFF);
}

// True when fn names a file inside the private directory.
bool inside(const char* fn) {
  if (fn == nullptr) return false;
  if (std::strstr(fn, "..") != nullptr) return false;
  if (fn[0] != '/') return std::strchr(fn, '/') == nullptr && fn[0] != '\0';
  return std::strncmp(fn, dir.c_str(), dir.size()) == 0 && fn[dir.size()] == '/';
}

}  // namespace

void setup_process() {
  static bool done = false;
  if (done) return;
  done = true;
  const int fd = open("/dev/null", O_RDONLY);
  if (fd >= 0 && fd != 0) {
    dup2(fd, 0);
    close(fd);
  }
  std::signal(SIGTSTP, SIG_IGN);
  std::signal(SIGTTIN, SIG_IGN);
  std::signal(SIGTTOU, SIG_IGN);
  char tmpl[] = "/tmp/qvfuzzXXXXXX";
  if (mkdtemp(tmpl) == nullptr || chdir(tmpl) != 0) {
    std::perror("fuzz work directory");
    std::abort();
  }
  dir = tmpl;
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  });
  setenv("HOME", tmpl, 1);
  setenv("TMPDIR", tmpl, 1);
  // Help shows a copy of the help file in the work directory (flook looks in
  // the current directory first): what an input does to it, a save after
  // leaving VIEW mode included, stays inside.
  static std::string help_dir = dir + "/";
  for (const char* from : qv::helpdir) {
    std::error_code ec;
    if (from != nullptr && *from != '\0' &&
        std::filesystem::copy_file(std::string(from) + qv::pathname[1], help_dir + qv::pathname[1], ec)) {
      break;
    }
  }
  for (const char*& d : qv::helpdir) d = help_dir.c_str();
}

const std::string& work_dir() { return dir; }

void allow_writes(bool allowed) { writes_allowed = allowed; }

void fresh_editor(int rows, int cols, const std::string& keys) {
  setup_process();
  qv::execlevel = 0;
  qv::editor_reset();  // the last input's editor, store mode included
  qv::install_upcalls();  // the message line, prompts and hooks, as the program has them
  qvtest::install_memterm(rows, cols);
  qv::vtinit();  // grows the screen images when this screen is larger
  qv::sgarbf = qv::TRUE;
  qv::term.read_char = fuzz_read;
  queued.assign(keys.begin(), keys.end());
  for (int& c : queued) c &= 0xFF;
  abort_reads = 0;
  lines_left = COMMAND_LINE_BUDGET;
  input_start = std::chrono::steady_clock::now();
  qv::clear_interrupt();
  qv::abort_poll = budget_poll;
  qv::edinit("main");
  qv::init_keytab();
  qv::thisflag = qv::lastflag = 0;
  qv::gmode = 0;
  qv::kbdmode = qv::KBD_STOP;
  qv::kbdptr = qv::kbdend = qv::kbdm;
  qv::restflag = qv::TRUE;
}

void check_invariants(const char* after) {
  const ::testing::AssertionResult r = qvtest::lists_intact();
  if (!r) {
    std::fprintf(stderr, "broken structure after %s: %s\n", after, r.message());
    std::abort();
  }
}

bool run_guarded(const std::function<void()>& body) {
  if (sigsetjmp(exit_jump, 1) != 0) {
    exit_armed = false;
    return true;
  }
  exit_armed = true;
  body();
  exit_armed = false;
  return false;
}

std::string clamp_numbers(const std::string& in, size_t max_digits) {
  std::string out;
  size_t run = 0;
  for (char c : in) {
    if (c >= '0' && c <= '9') {
      if (++run > max_digits) continue;
    } else {
      run = 0;
    }
    out += c;
  }
  return out;
}

}  // namespace qvfuzz

extern "C" {

// An exit of the editor ends the input, not the fuzzer.
void __wrap_exit(int status) {
  if (qvfuzz::exit_armed) {
    qvfuzz::exit_armed = false;
    siglongjmp(qvfuzz::exit_jump, 1);
  }
  __real_exit(status);
}

// suspend-ovrex stops the whole process group, which would stop the script
// that runs the fuzzer too: signals to a group go nowhere.
int __wrap_kill(pid_t pid, int sig) {
  if (pid <= 0) return 0;
  return __real_kill(pid, sig);
}

int __wrap__ZN2qv5docmdEPKc(const char* cline) {
  if (qvfuzz::lines_left <= 0) return qv::STATUS_FALSE;
  --qvfuzz::lines_left;
  return __real__ZN2qv5docmdEPKc(cline);
}

// Files outside the private directory are out of reach (no /dev/zero, no FIFO).
int __wrap__ZN2qv7ffropenEPKc(const char* fn) {
  if (!qvfuzz::inside(fn)) return qv::IO_NOT_FOUND;
  return __real__ZN2qv7ffropenEPKc(fn);
}

int __wrap__ZN2qv7ffwopenEPKc(const char* fn) {
  if (!qvfuzz::writes_allowed || !qvfuzz::inside(fn)) {
    std::fprintf(stderr, "the editor opened %s for writing\n", fn);
    std::abort();
  }
  return __real__ZN2qv7ffwopenEPKc(fn);
}

}  // extern "C"
