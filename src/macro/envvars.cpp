// The "$" environment variables: one row per variable, with how it is read and
// how it is set.
#include "macro/macro.h"

#include "core/chars.h"

#include <cstdlib>
#include <cstring>
#include <iterator>

#include "core/core.h"
#include "core/journal.h"
#include "core/table_check.h"
#include "display/display.h"
#include "edit/edit.h"
#include "files/files.h"
#include "input/input.h"
#include "search/search.h"

namespace qv {

int saveflag = 0;
char palstr[PALETTE_LEN + 1];
int envram = 0;
int rval = 0;

namespace {

// Most variables show a global as a number or a truth value and set it from
// the value as atoi or stol reads it.
template <int* global>
const char* read_number() {
  return itoa(*global);
}
template <int* global>
int write_number(const char* value) {
  *global = qv::atoi(value);
  return TRUE;
}
template <int* global>
const char* read_truth() {
  return ltos(*global);
}
template <int* global>
int write_truth(const char* value) {
  *global = stol(value);
  return TRUE;
}

// The code of the character at dot; a line end reads as a newline.
const char* read_curchar() {
  const line* lp = curwp->dot_line;
  if (curwp->dot_offset >= llength(lp)) return itoa('\n');
  return itoa(char_code(ltext(lp) + curwp->dot_offset, llength(lp) - curwp->dot_offset));
}

// Replaces the character at dot with the one of code c and leaves dot on it.
int write_curchar(const char* value) {
  const int c = qv::atoi(value);
  char code[4];
  int len = 1;
  if (utf8mode && c != '\n') {
    // The character of that code point; one that has no UTF-8 form changes nothing.
    len = char_encode(c, code);
    if (len == 0) return FALSE;
  }
  int status = ldelete(char_span(curwp->dot_line, curwp->dot_offset, 1, curbp->header), FALSE);
  if (status != TRUE) return status;
  if (utf8mode && c != '\n' && len > 1) {
    for (int i = 0; i < len && status == TRUE; ++i) status = linsert(1, static_cast<unsigned char>(code[i]));
  } else {
    status = c == '\n' ? lnewline() : linsert(1, static_cast<char>(c));
  }
  if (status != TRUE) return status;
  return backchar(FALSE, 1);
}

int write_cbufname(const char* value) {
  qv::strncpy(curbp->name, value, char_cut(value, BUF_NAME_LEN - 1));
  curwp->flags |= REDRAW_MODE;
  return TRUE;
}

int write_cfname(const char* value) {
  // Naming the file would let save-file write anywhere in restricted mode.
  if (restflag) return resterr();
  qv::strncpy(curbp->file_name, value, FILE_NAME_LEN - 1);
  forget_stamp(curbp);  // whatever is on disk under the new name, the buffer never saw it
  curwp->flags |= REDRAW_MODE;
  return TRUE;
}

int write_palette(const char* value) {
  qv::strncpy(palstr, value, PALETTE_LEN);
  spal(palstr);
  return TRUE;
}

// Reading $target remembers lastflag, so that a read-modify-write of it keeps
// the next line motion on the new goal column.
const char* read_target() {
  saveflag = lastflag;
  return itoa(curgoal);
}

int write_target(const char* value) {
  curgoal = qv::atoi(value);
  thisflag = saveflag;
  return TRUE;
}

int write_search(const char* value) {
  qv::strncpy(pat, value, PAT_LEN - 1);
  rvstrcpy(tap, pat);
  mcclear();
  return TRUE;
}

int write_cmode(const char* value) {
  const int before = curbp->modes;
  curbp->modes = qv::atoi(value);
  // Other line ends make the file on disk differ from what a save writes.
  if (((before ^ curbp->modes) & MODE_DOS) != 0) lchange(REDRAW_MODE);
  curwp->flags |= REDRAW_MODE;
  return TRUE;
}

int write_tab(const char* value) {
  tabmask = qv::atoi(value) == 4 ? 3 : 7;
  curwp->flags |= REDRAW_HARD;
  return TRUE;
}

// Journals off: the running ones end (their files go), and none starts until
// it is on again and a buffer is next read or saved.
int write_journal(const char* value) {
  journal_enabled = stol(value);
  if (journal_enabled == FALSE) {
    for (buffer* bp = bheadp; bp != nullptr; bp = bp->next) {
      if (bp->journal != nullptr) journal_drop(bp);
    }
  }
  return TRUE;
}

// The scroll operation can be taken away, not given back.
int write_scroll(const char* value) {
  if (stol(value) == FALSE) term.scroll = nullptr;
  return TRUE;
}

// Mouse reporting follows at once where the terminal has it.
int write_mouse(const char* value) {
  mouse_enabled = stol(value);
  tcapmouse(TRUE);
  return TRUE;
}

}  // namespace

// Read-only variables have no write: setting them changes nothing and is TRUE.
extern constexpr env_var envars[] = {
    {"fillcol", read_number<&fillcol>, write_number<&fillcol>},
    {"pagelen", [] { return itoa(term.last_row + 1); },
     [](const char* v) { return newsize(TRUE, qv::atoi(v)); }},
    {"curcol", [] { return itoa(getccol(FALSE)); }, [](const char* v) { return setccol(qv::atoi(v)); }},
    {"curline", [] { return itoa(getcline()); }, [](const char* v) { return goto_line(TRUE, qv::atoi(v)); }},
    {"ram", [] { return itoa(envram / 1024); }, nullptr},
    {"flicker", read_truth<&flickcode>, write_truth<&flickcode>},
    {"curwidth", [] { return itoa(term.cols); }, [](const char* v) { return newwidth(TRUE, qv::atoi(v)); }},
    {"cbufname", []() -> const char* { return curbp->name; }, write_cbufname},
    {"cfname", []() -> const char* { return curbp->file_name; }, write_cfname},
    {"sres", []() -> const char* { return sres; },
     [](const char* v) { return term.set_resolution != nullptr ? term.set_resolution(v) : TRUE; }},
    {"debug", read_truth<&macbug>, write_truth<&macbug>},
    {"status", read_truth<&cmdstatus>, write_truth<&cmdstatus>},
    {"palette", []() -> const char* { return palstr; }, write_palette},
    {"asave", read_number<&gasave>, write_number<&gasave>},
    {"acount", read_number<&gacount>, write_number<&gacount>},
    {"lastkey", read_number<&lastkey>, write_number<&lastkey>},
    {"curchar", read_curchar, write_curchar},
    {"discmd", read_truth<&discmd>, write_truth<&discmd>},
    {"version", [] { return "4.0.15"; }, nullptr},
    {"progname", [] { return "Quarvel"; }, nullptr},
    {"seed", read_number<&seed>, write_number<&seed>},
    {"disinp", read_truth<&disinp>, write_truth<&disinp>},
    {"wline", [] { return itoa(curwp->rows); }, [](const char* v) { return resize(TRUE, qv::atoi(v)); }},
    {"cwline", [] { return itoa(getwpos()); },
     [](const char* v) {
       // In SWRAP the window's rows are screen rows, as getwpos counts them.
       const int by = qv::atoi(v) - getwpos();
       return (curbp->modes & MODE_SWRAP) != 0 ? forwrow(TRUE, by) : forwline(TRUE, by);
     }},
    {"target", read_target, write_target},
    {"search", []() -> const char* { return pat; }, write_search},
    {"replace", []() -> const char* { return rpat; },
     [](const char* v) {
       qv::strncpy(rpat, v, PAT_LEN - 1);
       return TRUE;
     }},
    {"match", []() -> const char* { return patmatch != nullptr ? patmatch : ""; }, nullptr},
    {"kill", getkill, nullptr},
    {"cmode", [] { return itoa(curbp->modes); }, write_cmode},
    {"gmode", read_number<&gmode>, write_number<&gmode>},
    {"tpause", [] { return itoa(term.pause_count); },
     [](const char* v) {
       term.pause_count = qv::atoi(v);
       return TRUE;
     }},
    {"pending", [] { return ltos(typahead()); }, nullptr},
    {"lwidth", [] { return itoa(llength(curwp->dot_line)); }, nullptr},
    {"line", getctext, putctext},
    {"gflags", read_number<&gflags>, write_number<&gflags>},
    {"rval", read_number<&rval>, nullptr},
    {"tab", [] { return itoa(tabmask + 1); }, write_tab},
    {"overlap", read_number<&overlap>, write_number<&overlap>},
    {"jump", read_number<&scrollcount>, write_number<&scrollcount>},
    {"scroll", [] { return ltos(term.scroll != nullptr); }, write_scroll},
    {"journal", read_truth<&journal_enabled>, write_journal},
    {"showpos", read_truth<&showpos>,
     [](const char* v) {
       showpos = stol(v);
       upmode();
       return TRUE;
     }},
    {"syntax", [] { return ltos(syntax_enabled()); },
     [](const char* v) {
       set_syntax(stol(v));
       return TRUE;
     }},
    {"mouse", read_truth<&mouse_enabled>, write_mouse},
};

namespace {

using namespace table_check;

static_assert(static_cast<int>(std::size(envars)) == NUM_ENVARS, "NUM_ENVARS counts the rows of envars");
static_assert(first_failing(envars, NUM_ENVARS, [](const env_var& ev) { return is_lower_name(ev.name); }) ==
                  NO_BAD_ROW,
              "every variable has a lower-case name");
static_assert(first_duplicate_name(envars, NUM_ENVARS, [](const env_var& ev) { return ev.name; }) == NO_BAD_ROW,
              "no variable name occurs twice");

}  // namespace

int envfind(const char* vname) {
  for (int i = 0; i < NUM_ENVARS; ++i)
    if (std::strcmp(vname, envars[i].name) == 0) return i;
  return -1;
}

const char* gtenv(const char* vname) {
  const int vnum = envfind(vname);
  if (vnum >= 0) return envars[vnum].read();
  const char* value = std::getenv(vname);
  return value != nullptr ? value : errorm;
}

int envset(int vnum, const char* value) {
  if (vnum < 0 || vnum >= NUM_ENVARS) return TRUE;
  const env_var& ev = envars[vnum];
  return ev.write != nullptr ? ev.write(value) : TRUE;
}

}  // namespace qv
