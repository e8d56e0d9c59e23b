// The "$" environment variables: reading and setting the editor's settings.
#include "macro/macro.h"

#include <cstdlib>
#include <cstring>

#include "core/core.h"
#include "display/display.h"
#include "edit/edit.h"
#include "files/files.h"
#include "input/input.h"
#include "search/search.h"

namespace qv {

const char* const envars[NUM_ENVARS] = {
    "fillcol", "pagelen", "curcol",  "curline", "ram",     "flicker", "curwidth",
    "cbufname", "cfname", "sres",    "debug",   "status",  "palette", "asave",
    "acount",  "lastkey", "curchar", "discmd",  "version", "progname", "seed",
    "disinp",  "wline",   "cwline",  "target",  "search",  "replace", "match",
    "kill",    "cmode",   "gmode",   "tpause",  "pending", "lwidth",  "line",
    "gflags",  "rval",    "tab",     "overlap", "jump",    "scroll",
};

int saveflag = 0;
char palstr[PALETTE_LEN + 1];
int envram = 0;
int rval = 0;

int envfind(const char* vname) {
  for (int i = 0; i < NUM_ENVARS; ++i)
    if (std::strcmp(vname, envars[i]) == 0) return i;
  return -1;
}

namespace {

enum {
  EVFILLCOL, EVPAGELEN, EVCURCOL, EVCURLINE, EVRAM, EVFLICKER, EVCURWIDTH,
  EVCBUFNAME, EVCFNAME, EVSRES, EVDEBUG, EVSTATUS, EVPALETTE, EVASAVE,
  EVACOUNT, EVLASTKEY, EVCURCHAR, EVDISCMD, EVVERSION, EVPROGNAME, EVSEED,
  EVDISINP, EVWLINE, EVCWLINE, EVTARGET, EVSEARCH, EVREPLACE, EVMATCH,
  EVKILL, EVCMODE, EVGMODE, EVTPAUSE, EVPENDING, EVLWIDTH, EVLINE,
  EVGFLAGS, EVRVAL, EVTAB, EVOVERLAP, EVJUMP, EVSCROLL,
};
static_assert(EVSCROLL + 1 == NUM_ENVARS);

// The code of the character at dot; a line end reads as a newline.
int curchar() {
  if (curwp->dot_offset >= llength(curwp->dot_line)) return '\n';
  return lgetc(curwp->dot_line, curwp->dot_offset);
}

const char* readenv(int vnum) {
  switch (vnum) {
    case EVFILLCOL: return itoa(fillcol);
    case EVPAGELEN: return itoa(term.last_row + 1);
    case EVCURCOL: return itoa(getccol(FALSE));
    case EVCURLINE: return itoa(getcline());
    case EVRAM: return itoa(envram / 1024);
    case EVFLICKER: return ltos(flickcode);
    case EVCURWIDTH: return itoa(term.cols);
    case EVCBUFNAME: return curbp->name;
    case EVCFNAME: return curbp->file_name;
    case EVSRES: return sres;
    case EVDEBUG: return ltos(macbug);
    case EVSTATUS: return ltos(cmdstatus);
    case EVPALETTE: return palstr;
    case EVASAVE: return itoa(gasave);
    case EVACOUNT: return itoa(gacount);
    case EVLASTKEY: return itoa(lastkey);
    case EVCURCHAR: return itoa(curchar());
    case EVDISCMD: return ltos(discmd);
    case EVVERSION: return "4.0.15";
    case EVPROGNAME: return "Quarvel";
    case EVSEED: return itoa(seed);
    case EVDISINP: return ltos(disinp);
    case EVWLINE: return itoa(curwp->rows);
    case EVCWLINE: return itoa(getwpos());
    case EVTARGET:
      saveflag = lastflag;
      return itoa(curgoal);
    case EVSEARCH: return pat;
    case EVREPLACE: return rpat;
    case EVMATCH: return patmatch != nullptr ? patmatch : "";
    case EVKILL: return getkill();
    case EVCMODE: return itoa(curbp->modes);
    case EVGMODE: return itoa(gmode);
    case EVTPAUSE: return itoa(term.pause_count);
    case EVPENDING: return ltos(typahead());
    case EVLWIDTH: return itoa(llength(curwp->dot_line));
    case EVLINE: return getctext();
    case EVGFLAGS: return itoa(gflags);
    case EVRVAL: return itoa(rval);
    case EVTAB: return itoa(tabmask + 1);
    case EVOVERLAP: return itoa(overlap);
    case EVJUMP: return itoa(scrollcount);
    case EVSCROLL: return ltos(term.scroll != nullptr);
    default: return errorm;
  }
}

// Replaces the character at dot with the one of code c and leaves dot on it.
int setcurchar(int c) {
  int status = ldelete(1, FALSE);
  if (status != TRUE) return status;
  status = c == '\n' ? lnewline() : linsert(1, static_cast<char>(c));
  if (status != TRUE) return status;
  return backchar(FALSE, 1);
}

}  // namespace

const char* gtenv(const char* vname) {
  const int vnum = envfind(vname);
  if (vnum >= 0) return readenv(vnum);
  const char* value = std::getenv(vname);
  return value != nullptr ? value : errorm;
}

int envset(int vnum, const char* value) {
  const int32_t number = qv::atoi(value);
  switch (vnum) {
    case EVFILLCOL: fillcol = number; break;
    case EVPAGELEN: return newsize(TRUE, number);
    case EVCURCOL: return setccol(number);
    case EVCURLINE: return gotoline(TRUE, number);
    case EVFLICKER: flickcode = stol(value); break;
    case EVCURWIDTH: return newwidth(TRUE, number);
    case EVCBUFNAME:
      qv::strncpy(curbp->name, value, BUF_NAME_LEN - 1);
      curwp->flags |= REDRAW_MODE;
      break;
    case EVCFNAME:
      // Naming the file would let save-file write anywhere in restricted mode.
      if (restflag) return resterr();
      qv::strncpy(curbp->file_name, value, FILE_NAME_LEN - 1);
      forget_stamp(curbp);
      curwp->flags |= REDRAW_MODE;
      break;
    case EVSRES: return term.set_resolution != nullptr ? term.set_resolution(value) : TRUE;
    case EVDEBUG: macbug = stol(value); break;
    case EVSTATUS: cmdstatus = stol(value); break;
    case EVPALETTE:
      qv::strncpy(palstr, value, PALETTE_LEN);
      spal(palstr);
      break;
    case EVASAVE: gasave = number; break;
    case EVACOUNT: gacount = number; break;
    case EVLASTKEY: lastkey = number; break;
    case EVCURCHAR: return setcurchar(number);
    case EVDISCMD: discmd = stol(value); break;
    case EVSEED: seed = number; break;
    case EVDISINP: disinp = stol(value); break;
    case EVWLINE: return resize(TRUE, number);
    case EVCWLINE: return forwline(TRUE, number - getwpos());
    case EVTARGET:
      curgoal = number;
      thisflag = saveflag;
      break;
    case EVSEARCH:
      qv::strncpy(pat, value, PAT_LEN - 1);
      rvstrcpy(tap, pat);
      mcclear();
      break;
    case EVREPLACE: qv::strncpy(rpat, value, PAT_LEN - 1); break;
    case EVCMODE:
      curbp->modes = number;
      curwp->flags |= REDRAW_MODE;
      break;
    case EVGMODE: gmode = number; break;
    case EVTPAUSE: term.pause_count = number; break;
    case EVLINE: return putctext(value);
    case EVGFLAGS: gflags = number; break;
    case EVTAB:
      tabmask = number == 4 ? 3 : 7;
      curwp->flags |= REDRAW_HARD;
      break;
    case EVOVERLAP: overlap = number; break;
    case EVJUMP: scrollcount = number; break;
    case EVSCROLL:
      if (stol(value) == FALSE) term.scroll = nullptr;
      break;
    default: break;  // the read-only ones: $ram, $version, $progname, $match, ...
  }
  return TRUE;
}

}  // namespace qv
