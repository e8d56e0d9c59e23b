// replace-string and query-replace-string: the substitution engine, its
// answers and its one-level undo.
#include "search/search.h"

#include <cstring>

#include "display/display.h"
#include "input/input.h"

namespace qv {

namespace {

bool magic_mode() {
  return (curwp->buf->modes & MODE_MAGIC) != 0;
}

bool use_pieces(int use_meta) {
  return rmagical && use_meta && magic_mode();
}

// Characters that delins inserts for instr (or the compiled replacement).
int inserted_length(const char* instr, int use_meta) {
  if (!use_pieces(use_meta)) return instr ? static_cast<int>(std::strlen(instr)) : 0;
  int len = 0;
  for (const replacement_element* rp = rmcpat; rp->kind != RE_END; ++rp) {
    const char* text = rp->kind == RE_LITERAL ? rp->literal : patmatch;
    if (text) len += static_cast<int>(std::strlen(text));
  }
  return len;
}

void move_dot_back(int count) {
  line* lp = curwp->dot_line;
  int off = curwp->dot_offset;
  for (int i = 0; i < count && !crosses_end(lp, off, SEARCH_REVERSE); ++i) step_char(lp, off, SEARCH_REVERSE);
  curwp->dot_line = lp;
  curwp->dot_offset = off;
  curwp->flags |= REDRAW_MOVE;
}

// Where the command started, kept as a line number: substitutions reallocate
// and free line records, but they never change text before the origin, so
// its line number and offset stay valid.
struct origin_place {
  long index;                   // lines before the origin's line; -1 on the header
  int offset;
};

origin_place remember_origin() {
  line* header = curbp->header;
  if (curwp->dot_line == header) return {-1, 0};
  return {line_number(header, curwp->dot_line) - 1L, curwp->dot_offset};
}

void return_to_origin(const origin_place& o) {
  line* header = curbp->header;
  line* lp = lforw(header);
  if (o.index < 0) {
    lp = header;
  } else {
    for (long i = 0; i < o.index && lp != header; ++i) lp = lforw(lp);
  }
  curwp->dot_line = lp;
  curwp->dot_offset = o.offset < llength(lp) ? o.offset : llength(lp);
  curwp->flags |= REDRAW_MOVE;
}

constexpr char QUERY_HELP[] =
    "(Y)es, (N)o, (!)Do rest, (U)ndo last, (^G)Abort, (.)Abort back, (?)Help: ";

enum class answer { substitute, skip, quit_here, quit_back };

// What one replace command carries from one match to the next.
struct replace_run {
  bool asking = false;          // still asking; ! turns it off
  char query[2 * 48 + 32] = {}; // "Replace 'pat' with 'rpat'? "
  origin_place origin{-1, 0};   // where . goes back to
  line* last_line = nullptr;    // just after the last substitution made while asking
  int last_off = 0;
  int last_len = 0;             // characters that substitution inserted
  int substitutions = 0;
  bool on_last_line = false;    // the last match found is on the buffer's last line
};

// Moves dot one character forward; false when it could not (the end of the buffer).
bool step_forward() {
  const line* before_line = curwp->dot_line;
  const int before_off = curwp->dot_offset;
  forwchar(FALSE, 1);
  return curwp->dot_line != before_line || curwp->dot_offset != before_off;
}

bool dot_on_last_line() {
  return lforw(curwp->dot_line) == curbp->header;
}

bool pattern_ends_in_newline() {
  size_t patlen = std::strlen(pat);
  return patlen > 0 && pat[patlen - 1] == '\n';
}

// Asks for the pattern and its replacement; TRUE to go on.
int read_patterns(int asking) {
  int status = prompt_for_pattern(asking ? "Query replace" : "Replace", pat, TRUE);
  if (status != TRUE) return status;
  status = prompt_for_pattern("with", rpat, FALSE);
  if (status == STATUS_ABORT) return status;
  if (rpat[0] == '\0') {
    // Nothing to insert: a replacement compiled for an earlier rpat must not
    // come back through delins.
    rmcclear();
    rmagical = FALSE;
  }
  return TRUE;
}

void make_query(char* query) {
  std::strcpy(query, "Replace '");
  expandp(pat, query + std::strlen(query), 42);
  std::strcat(query, "' with '");
  expandp(rpat, query + std::strlen(query), 42);
  std::strcat(query, "'? ");
}

bool find_match() {
  return magical && magic_mode() ? mcscanner(mcpat, SEARCH_FORWARD, DOT_AT_START)
                                 : scanner(pat, SEARCH_FORWARD, DOT_AT_START);
}

void match_at_dot() {
  matchline = curwp->dot_line;
  matchoff = curwp->dot_offset;
}

// U: puts back the text the last substitution replaced, and makes it the
// current match again; a beep when there is nothing to undo.
int undo_last(replace_run& run) {
  if (run.last_line == nullptr) {
    term.beep();
    mlprompt(run.query);
    return TRUE;
  }
  curwp->dot_line = run.last_line;
  curwp->dot_offset = run.last_off;
  run.last_line = nullptr;
  move_dot_back(run.last_len);
  match_at_dot();
  const char* restored = patmatch ? patmatch : "";
  int restored_len = static_cast<int>(std::strlen(restored));
  // delins may not hand patmatch to linstr while replacing it, and it does
  // not: use_meta is FALSE, so restored is inserted as is.
  int status = delins(run.last_len, restored, FALSE);
  if (status != TRUE) return status;
  move_dot_back(restored_len);
  match_at_dot();
  matchlen = restored_len;
  matchdir = SEARCH_FORWARD;
  run.on_last_line = dot_on_last_line();
  --run.substitutions;
  mlprompt(run.query);
  return TRUE;
}

// The answer key c as act; false when it is no answer (the help is shown).
bool decode_answer(int c, replace_run& run, answer& act) {
  switch (c) {
    case 'Y': case 'y': case ' ': act = answer::substitute; return true;
    case 'N': case 'n': act = answer::skip; return true;
    case '!': act = answer::substitute; run.asking = false; return true;
    case '.': act = answer::quit_back; return true;
    case 0x07: act = answer::quit_here; return true;
    default:
      if (c != '?') term.beep();
      mlwrite(QUERY_HELP);
      return false;
  }
}

// Asks what to do with the match at dot, undoing on U, until an answer comes.
int ask_user(replace_run& run, answer& act) {
  mlprompt(run.query);
  const int none = 0;
  const prompt_shown showing(run.query, "", none, false);  // again after a resize
  for (;;) {
    update(TRUE);
    int c = tgetc();
    // A function key or a mouse event is read whole and answers nothing.
    if (c == 0x1B && sequence_follows()) {
      sequence_key();
      continue;
    }
    mlerase();
    if (c == 'U' || c == 'u') {
      int status = undo_last(run);
      if (status != TRUE) return status;
    } else if (decode_answer(c, run, act)) {
      return TRUE;
    }
  }
}

// Replaces the match at dot; more turns false when no match can follow.
int substitute_here(replace_run& run, bool& more) {
  savematch();
  bool empty_match = matchlen == 0;
  int status = delins(matchlen, rpat, TRUE);
  if (status != TRUE) return status;
  ++run.substitutions;
  if (run.asking) {
    run.last_line = curwp->dot_line;
    run.last_off = curwp->dot_offset;
    run.last_len = inserted_length(rpat, TRUE);
  }
  // The match ran to the end of the buffer: nothing can follow it, and a
  // scan from the header line would start over at the top.
  // An empty match would be found again right here: move on, as N does.
  more = curwp->dot_line != curbp->header && !(empty_match && !step_forward());
  return TRUE;
}

int abort_replace(const replace_run& run, answer act) {
  if (act == answer::quit_back) return_to_origin(run.origin);
  mlwrite("Aborted!");
  return FALSE;
}

// The matches from dot on, up to n of them when f is set.
int replace_matches(replace_run& run, int f, int n) {
  const bool ends_in_newline = pattern_ends_in_newline();
  for (int matches = 0; !(f && matches >= n) && !(ends_in_newline && run.on_last_line); ++matches) {
    if (!find_match()) break;
    run.on_last_line = dot_on_last_line();
    answer act = answer::substitute;
    int status = run.asking ? ask_user(run, act) : TRUE;
    if (status != TRUE) return status;
    if (act == answer::quit_back || act == answer::quit_here) return abort_replace(run, act);
    bool more = true;
    if (act == answer::skip) {
      more = step_forward();
    } else if ((status = substitute_here(run, more)) != TRUE) {
      return status;
    }
    if (!more) break;
  }
  mlwrite("%d substitutions", run.substitutions);
  return TRUE;
}

}  // namespace

int delins(int dlength, const char* instr, int use_meta) {
  // A plain replacement in one line is one change.
  if (!use_pieces(use_meta) && lreplace(dlength, instr) == TRUE) return TRUE;
  int status = ldelete(dlength, FALSE);
  if (status != TRUE) {
    mlwrite("%%ERROR while deleting");
    return status;
  }
  if (!use_pieces(use_meta)) return linstr(instr);
  status = TRUE;
  for (const replacement_element* rp = rmcpat; rp->kind != RE_END && status == TRUE; ++rp) {
    status = linstr(rp->kind == RE_LITERAL ? rp->literal : patmatch);
  }
  return status;
}

int substitute_matches(int asking, int f, int n) {
  if (curbp->modes & MODE_VIEW) return rdonly();
  if (f && n < 0) return FALSE;
  int status = read_patterns(asking);
  if (status != TRUE) return status;
  replace_run run;
  run.asking = asking;
  if (asking) {
    make_query(run.query);
    run.origin = remember_origin();
  }
  return replace_matches(run, f, n);
}

int sreplace(int f, int n) {
  return substitute_matches(FALSE, f, n);
}

int qreplace(int f, int n) {
  return substitute_matches(TRUE, f, n);
}

}  // namespace qv
