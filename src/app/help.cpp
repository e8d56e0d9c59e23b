// The help command and the running of startup files: the two users of the
// editor's file search that need the file and macro layers.
#include "app/app.h"

#include "display/display.h"
#include "files/files.h"
#include "input/input.h"
#include "macro/macro.h"

namespace qv {

namespace {

constexpr int FLOOK_LEN = FILE_NAME_LEN;  // a path found by flook

}  // namespace

int startup(const char* sfname) {
  const bool is_default = sfname == nullptr || *sfname == '\0';
  const char* name = is_default ? pathname[0] : sfname;
  int from_home = FALSE;
  const char* found = flook_from(name, TRUE, &from_home);
  if (found == nullptr) return STATUS_TRUE;

  char path[FLOOK_LEN];
  qv::strncpy(path, found, FLOOK_LEN - 1);
  // Outside the home directory anybody who may write the file could choose
  // what it runs.
  if (!from_home) {
    if (const char* why = startup_distrust(path)) {
      mlwrite("(Startup file %s not run: %s)", path, why);
      return STATUS_FALSE;
    }
  }
  // The default startup file of the current directory (a relative path) may
  // have come with a directory of downloaded files: it runs restricted.
  if (!from_home && is_default && path[0] != '/') {
    const int saved = restflag;
    restflag = TRUE;
    const int status = dofile(path);
    restflag = saved;
    return status;
  }
  return dofile(path);
}

int help(int, int) {
  buffer* bp = bfind(pathname[1], FALSE, 0);
  const char* fname = nullptr;
  if (bp == nullptr) {
    fname = flook_help();
    if (fname == nullptr) {
      mlwrite("(Help file is not online)");
      return STATUS_FALSE;
    }
  }
  char path[FLOOK_LEN];
  if (fname != nullptr) qv::strncpy(path, fname, FLOOK_LEN - 1);

  if (splitwind(FALSE, 1) != STATUS_TRUE) return STATUS_FALSE;
  if (bp != nullptr) {
    if (swbuffer(bp) != STATUS_TRUE) return STATUS_FALSE;
  } else if (getfile(path, FALSE) != STATUS_TRUE) {
    return STATUS_FALSE;
  }
  curwp->buf->modes |= MODE_VIEW;
  curwp->buf->flags |= BUF_INVISIBLE;
  for (window* wp = wheadp; wp != nullptr; wp = wp->next) wp->flags |= REDRAW_MODE;
  return STATUS_TRUE;
}

}  // namespace qv
