// Private work files for pipes and filters, quoting of their paths, and running a command line.
#include "shell/shell.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "display/display.h"
#include "input/input.h"

namespace qv {

int make_work_file(const char* tag, char* path) {
  const char* dir = std::getenv("TMPDIR");
  // A work file's path also serves as a buffer's file name for a moment, so
  // it has to fit one; a temporary directory too deep for that is passed over.
  if (dir == nullptr || *dir == '\0' ||
      std::strlen(dir) + std::strlen(tag) + 10 > static_cast<size_t>(FILE_NAME_LEN - 1))
    dir = "/tmp";
  std::snprintf(path, FILE_NAME_LEN, "%s/qv%sXXXXXX", dir, tag);
  int fd = mkstemp(path);
  if (fd < 0) {
    path[0] = '\0';
    return FALSE;
  }
  close(fd);
  return TRUE;
}

std::string shell_quote(const char* text) {
  std::string q = "'";
  for (const char* p = text; *p; ++p) {
    if (*p == '\'')
      q += "'\\''";
    else
      q += *p;
  }
  q += '\'';
  return q;
}

void wait_for_end() {
  mlputs("(End)");
  term.flush();
  for (;;) {
    int c = tgetc();
    if (c == '\r' || c == ' ') break;
  }
}

void run_shell(const char* cmd) {
  const int status = std::system(cmd);
  static_cast<void>(status);
}

}  // namespace qv
