// describe-key, the binding list and apropos, and the search for the editor's
// own files (startup files, the help file).
#include "input/input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "core/core.h"
#include "display/display.h"

namespace qv {

const char* const pathname[PATHNAME_COUNT] = {
    ".ovrexrc",         "ovrex.hlp",        "/usr/global/lib/", "/usr/local/bin/",
    "/usr/local/lib/",  "/usr/local/",      "/usr/lib/",        "",
};

#ifndef QV_HELP_INSTALL_DIR
#define QV_HELP_INSTALL_DIR ""
#endif
#ifndef QV_HELP_SOURCE_DIR
#define QV_HELP_SOURCE_DIR ""
#endif
const char* helpdir[HELPDIR_COUNT] = {QV_HELP_INSTALL_DIR, QV_HELP_SOURCE_DIR};

void helpdir_reset() {
  helpdir[0] = QV_HELP_INSTALL_DIR;
  helpdir[1] = QV_HELP_SOURCE_DIR;
}

namespace {

constexpr int FLOOK_LEN = FILE_NAME_LEN;  // the candidate path area
constexpr int BLIST_LINE = 80;     // one line of the binding list
constexpr int BLIST_NAME_COL = 28; // keys start in this column
constexpr int BLIST_HELP_COL = 38; // a command's help starts here on its first line

char fspec[FLOOK_LEN];             // the candidate path flook builds and returns

// Builds dir + sep + name in fspec; false when it would not fit (such a
// candidate is skipped rather than cut into some other path).
bool make_candidate(const char* dir, size_t dirlen, const char* sep, const char* name) {
  size_t seplen = std::strlen(sep), namelen = std::strlen(name);
  if (dirlen + seplen + namelen >= FLOOK_LEN) return false;
  std::memcpy(fspec, dir, dirlen);
  std::memcpy(fspec + dirlen, sep, seplen);
  std::memcpy(fspec + dirlen + seplen, name, namelen + 1);
  return true;
}

// Whether fspec opens for reading. No delay: a named pipe must not wait for a writer.
bool opens() {
  const int fd = ::open(fspec, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

}  // namespace

const char* flook_from(const char* fname, int hflag, int* from_home) {
  if (from_home != nullptr) *from_home = FALSE;
  if (hflag) {
    const char* home = std::getenv("HOME");
    if (home != nullptr && make_candidate(home, std::strlen(home), "/", fname) && opens()) {
      if (from_home != nullptr) *from_home = TRUE;
      return fspec;
    }
  }
  if (make_candidate("", 0, "", fname) && opens()) return fspec;

  if (const char* path = std::getenv("PATH")) {
    const char* sp = path;
    for (;;) {
      const char* colon = std::strchr(sp, ':');
      size_t len = colon != nullptr ? static_cast<size_t>(colon - sp) : std::strlen(sp);
      if (make_candidate(sp, len, len == 0 ? "" : "/", fname) && opens()) return fspec;
      if (colon == nullptr) break;
      sp = colon + 1;
    }
  }
  for (int i = 2; i < PATHNAME_COUNT; ++i) {
    if (make_candidate(pathname[i], std::strlen(pathname[i]), "", fname) && opens()) return fspec;
  }
  return nullptr;
}

const char* flook(const char* fname, int hflag) { return flook_from(fname, hflag, nullptr); }

const char* flook_help() {
  if (const char* found = flook(pathname[1], FALSE)) return found;
  for (const char* dir : helpdir) {
    if (dir != nullptr && *dir != '\0' && make_candidate(dir, std::strlen(dir), "", pathname[1]) && opens())
      return fspec;
  }
  return nullptr;
}

const char* startup_distrust(const char* path) {
  struct stat st;
  if (stat(path, &st) != 0) return "cannot be examined";
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) return "writable by others";
  if (st.st_uid != geteuid() && st.st_uid != 0) return "owned by another user";
  return nullptr;
}

int deskey(int, int) {
  mlwrite(": describe-key ");
  const int c = getckey(FALSE);
  char keyname[16];  // the longest key name is eight characters
  cmdstr(c, keyname);
  ostring(keyname);
  ostring(" ");
  const char* name = nullptr;
  const char* what = nullptr;
  if (command_function fn = getbind(c)) {
    name = getfname(fn);
    what = getfhelp(fn);
  }
  if (name == nullptr) {
    ostring("Not Bound");
    return STATUS_TRUE;
  }
  ostring(name);
  // The command's help after a colon, cut to what the row has left (ostring
  // does not move ttcol: the row's length is counted here).
  const int shown = ttcol + static_cast<int>(std::strlen(keyname) + 1 + std::strlen(name));
  const int room = term.cols - 1 - shown - 2;
  if (what != nullptr && *what != '\0' && room > 0) {
    char text[BLIST_LINE + 1];
    qv::strncpy(text, what, room < BLIST_LINE ? room : BLIST_LINE);
    for (size_t n = std::strlen(text); n > 0 && text[n - 1] == ' ';) text[--n] = '\0';
    ostring(": ");
    ostring(text);
  }
  return STATUS_TRUE;
}

int desbind(int, int) { return buildlist(TRUE, ""); }

int apro(int, int) {
  char mstring[PAT_LEN];
  const int status = mlreply("Apropos string: ", mstring, PAT_LEN);
  if (status != STATUS_TRUE) return status;
  return buildlist(FALSE, mstring);
}

namespace {

// Shows bp in the current window as the binding list.
void show_list_buffer(buffer* bp) {
  window* wp = curwp;
  wleave(wp);
  curbp = bp;
  wshow(wp, bp);
  bp->modes = 0;
  wp->mark_line = nullptr;
  wp->mark_offset = 0;
  wp->flags |= REDRAW_FORCE | REDRAW_HARD;
}

}  // namespace

int buildlist(int type, const char* mstring) {
  if (splitwind(FALSE, 1) != STATUS_TRUE) return STATUS_FALSE;
  buffer* bp = bfind("*Binding list*", TRUE, 0);
  if (bp == nullptr || bclear(bp) != STATUS_TRUE) {
    mlwrite("Can not display binding list");
    return STATUS_FALSE;
  }
  mlwrite("(Building binding list)");
  show_list_buffer(bp);

  char outseq[BLIST_LINE + 16];
  // The help goes on the command's first line, from BLIST_HELP_COL (or one
  // space after a long name and key), cut to the line.
  auto add_help = [&outseq](const char* what) {
    size_t len = std::strlen(outseq);
    if (what == nullptr || *what == '\0' || len + 1 >= BLIST_LINE - 1) return;
    do outseq[len++] = ' ';
    while (len < BLIST_HELP_COL);
    qv::strncpy(outseq + len, what, BLIST_LINE - 1 - static_cast<int>(len));
    len = std::strlen(outseq);
    while (outseq[len - 1] == ' ') outseq[--len] = '\0';  // a cut between two words
  };
  for (const name_binding* np = names; np->command_fn != nullptr; ++np) {
    if (!type && !strinc(np->name, mstring)) continue;
    qv::strncpy(outseq, np->name, BLIST_LINE - 1);
    size_t len = std::strlen(outseq);
    bool any_key = false;
    for (const key_binding* kp = keytab; kp->command_fn != nullptr; ++kp) {
      if (kp->command_fn != np->command_fn) continue;
      while (len < BLIST_NAME_COL) outseq[len++] = ' ';
      cmdstr(kp->key_code, outseq + len);
      if (!any_key) add_help(np->help);
      std::strcat(outseq, "\n");
      if (linstr(outseq) != STATUS_TRUE) return STATUS_FALSE;
      any_key = true;
      len = 0;
      outseq[0] = '\0';
    }
    if (!any_key) {
      add_help(np->help);
      std::strcat(outseq, "\n");
      if (linstr(outseq) != STATUS_TRUE) return STATUS_FALSE;
    }
  }
  curbp->modes |= MODE_VIEW;
  curbp->flags &= ~BUF_CHANGED;
  curwp->dot_line = lforw(curbp->header);
  curwp->dot_offset = 0;
  for (window* wp = wheadp; wp != nullptr; wp = wp->next) wp->flags |= REDRAW_MODE;
  mlwrite("");
  return STATUS_TRUE;
}

}  // namespace qv
