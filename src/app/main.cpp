// Start-up: the terminal and the first buffers, the command-line arguments,
// the startup files, then the command loop.
#include "app/app.h"

#include "core/chars.h"

#include <cctype>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "display/display.h"
#include "files/files.h"
#include "files/journal_files.h"
#include "input/input.h"
#include "macro/macro.h"
#include "search/search.h"

namespace qv {

namespace {

// What the arguments asked for once the start-up is done.
struct start_options {
  buffer* first = nullptr;      // buffer of the first file named
  int gotoflag = FALSE;         // -g or +: go to gline
  int gline = 0;
  int searchflag = FALSE;       // -s: search for pat
  int errflag = FALSE;          // -a: run "error.cmd"
  int startflag = FALSE;        // a startup call returned TRUE
  int viewflag = FALSE;         // -v in force for the files that follow
  int cryptflag = FALSE;        // -k given for the files that follow
  char ekey[CRYPT_KEY_LEN] = "";  // the -k key as typed
};

// Decimal value of text, 0 when it starts with no number; held within int.
int number(const char* text) {
  const long v = std::strtol(text, nullptr, 10);
  return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
}

void add_file(const char* name, start_options* opt) {
  // A name cut to fit the buffer's field would name another file, and a save
  // would write there.
  if (std::strlen(name) > FILE_NAME_LEN - 1) {
    mlwrite("(File name too long: %s)", name);
    return;
  }
  char bname[BUF_NAME_LEN];
  makename(bname, name);
  unqname(bname);
  buffer* bp = bfind(bname, TRUE, 0);
  if (bp == nullptr) return;
  strncpy(bp->file_name, name, FILE_NAME_LEN - 1);
  bp->active = FALSE;
  if (opt->first == nullptr) opt->first = bp;
  if (opt->viewflag) bp->modes |= MODE_VIEW;
  if (opt->cryptflag) {
    // Each buffer gets its own copy, enciphered with itself once.
    char key[CRYPT_KEY_LEN];
    strncpy(key, opt->ekey, CRYPT_KEY_LEN - 1);
    bp->modes |= MODE_CRYPT;
    crypt(nullptr, 0);
    crypt(key, static_cast<int>(std::strlen(key)));
    strncpy(bp->crypt_key, key, CRYPT_KEY_LEN - 1);
  }
}

void option(const char* arg, start_options* opt) {
  switch (std::toupper(static_cast<unsigned char>(arg[1]))) {
    case 'A': opt->errflag = TRUE; break;
    case 'E': opt->viewflag = FALSE; break;
    case 'G':
      opt->gotoflag = TRUE;
      opt->gline = number(arg + 2);
      break;
    case 'K':
      opt->cryptflag = TRUE;
      strncpy(opt->ekey, arg + 2, CRYPT_KEY_LEN - 1);
      break;
    case 'N': nullflag = TRUE; break;
    case 'R': restflag = TRUE; break;
    case 'S':
      opt->searchflag = TRUE;
      strncpy(pat, arg + 2, PAT_LEN - 1);
      rvstrcpy(tap, pat);  // the hunts backward use it too
      break;
    case 'V': opt->viewflag = TRUE; break;
    default: break;  // unknown letters and "-" alone are ignored
  }
}

void arguments(int argc, char** argv, start_options* opt) {
  bool options = true;  // "--" ends them: every argument after it names a file
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (!options) {
      add_file(arg, opt);
    } else if (std::strcmp(arg, "--") == 0) {
      options = false;
    } else if (arg[0] == '+') {
      opt->gotoflag = TRUE;
      opt->gline = number(arg + 1);
    } else if (arg[0] == '-') {
      option(arg, opt);
    } else if (arg[0] == '@') {
      if (startup(arg + 1) == TRUE) opt->startflag = TRUE;
    } else {
      add_file(arg, opt);
    }
  }
}

void first_file(const start_options& opt) {
  buffer* mainbp = bfind("main", FALSE, 0);
  if (opt.first != nullptr && (gflags & GFLAG_READ_FIRST) != 0) {
    swbuffer(opt.first);
    if (mainbp != nullptr && mainbp != opt.first) zotbuf(mainbp);
  } else if (mainbp != nullptr) {
    mainbp->modes |= gmode;
  }
}

void goto_or_search(const start_options& opt) {
  if (opt.gotoflag && opt.searchflag) {
    update(FALSE);
    mlwrite("(Can not search and goto at the same time!)");
  } else if (opt.gotoflag) {
    if (gotoline(TRUE, opt.gline) == FALSE) {
      update(FALSE);
      mlwrite("(Bogus goto argument)");
    }
  } else if (opt.searchflag) {
    if (forwhunt(FALSE, 0) == FALSE) update(FALSE);
  }
}

}  // namespace

int editor_start(int argc, char** argv) {
  install_upcalls();
  charinit();
  journal_install();
  catch_size_signal();
  vtinit();
  catch_abort_key();  // a startup file that runs long can be stopped
  edinit("main");
  init_keytab();
  varinit();
  start_options opt;
  arguments(argc, argv, &opt);
  catch_exit_signals();
  if (opt.errflag && startup("error.cmd") == TRUE) opt.startflag = TRUE;
  if (!opt.startflag) startup("");
  discmd = TRUE;
  first_file(opt);
  goto_or_search(opt);
  journal_offer_buffers();
  // A start on an empty buffer says how to get help and how to leave; the
  // first key takes the message away like any other. A startup file's own
  // message is left standing.
  if (opt.first == nullptr && !mpresf) mlwrite("(F1 or M-? help, ^X^C leave)");
  return TRUE;
}

int editor_main(int argc, char** argv) {
  editor_start(argc, argv);
  editloop();
  return 0;
}

}  // namespace qv
