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
  line* lp = header->next;
  if (o.index < 0) {
    lp = header;
  } else {
    for (long i = 0; i < o.index && lp != header; ++i) lp = lp->next;
  }
  curwp->dot_line = lp;
  curwp->dot_offset = o.offset < lp->used ? o.offset : lp->used;
  curwp->flags |= REDRAW_MOVE;
}

constexpr char QUERY_HELP[] =
    "(Y)es, (N)o, (!)Do rest, (U)ndo last, (^G)Abort, (.)Abort back, (?)Help: ";

enum class answer { substitute, skip, quit_here, quit_back };

// Moves dot one character forward; false when it could not (the end of the buffer).
bool step_forward() {
  const line* before_line = curwp->dot_line;
  const int before_off = curwp->dot_offset;
  forwchar(FALSE, 1);
  return curwp->dot_line != before_line || curwp->dot_offset != before_off;
}

}  // namespace

int delins(int dlength, const char* instr, int use_meta) {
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

  size_t patlen = std::strlen(pat);
  bool ends_in_newline = patlen > 0 && pat[patlen - 1] == '\n';
  char query[2 * 48 + 32];
  if (asking) {
    std::strcpy(query, "Replace '");
    expandp(pat, query + std::strlen(query), 42);
    std::strcat(query, "' with '");
    expandp(rpat, query + std::strlen(query), 42);
    std::strcat(query, "'? ");
  }
  origin_place origin = asking ? remember_origin() : origin_place{-1, 0};
  line* last_line = nullptr;    // just after the last substitution made while asking
  int last_off = 0;
  int last_len = 0;             // characters that substitution inserted
  int substitutions = 0;
  int matches = 0;
  bool on_last_line = false;

  while (!(f && matches >= n) && !(ends_in_newline && on_last_line)) {
    bool found = magical && magic_mode() ? mcscanner(mcpat, SEARCH_FORWARD, DOT_AT_START)
                                         : scanner(pat, SEARCH_FORWARD, DOT_AT_START);
    if (!found) break;
    on_last_line = curwp->dot_line->next == curbp->header;
    ++matches;

    answer act = answer::substitute;
    if (asking) {
      mlprompt(query);
      const int none = 0;
      const prompt_shown showing(query, "", none, false);  // again after a resize
      for (bool decided = false; !decided;) {
        update(TRUE);
        int c = tgetc();
        mlerase();
        decided = true;
        switch (c) {
          case 'Y': case 'y': case ' ':
            act = answer::substitute;
            break;
          case 'N': case 'n':
            act = answer::skip;
            break;
          case '!':
            act = answer::substitute;
            asking = FALSE;
            break;
          case 'U': case 'u': {
            decided = false;
            if (last_line == nullptr) {
              term.beep();
              mlprompt(query);
              break;
            }
            curwp->dot_line = last_line;
            curwp->dot_offset = last_off;
            last_line = nullptr;
            move_dot_back(last_len);
            matchline = curwp->dot_line;
            matchoff = curwp->dot_offset;
            const char* restored = patmatch ? patmatch : "";
            int restored_len = static_cast<int>(std::strlen(restored));
            // delins may not hand patmatch to linstr while replacing it, and
            // it does not: use_meta is FALSE, so restored is inserted as is.
            status = delins(last_len, restored, FALSE);
            if (status != TRUE) return status;
            move_dot_back(restored_len);
            matchline = curwp->dot_line;
            matchoff = curwp->dot_offset;
            matchlen = restored_len;
            matchdir = SEARCH_FORWARD;
            on_last_line = curwp->dot_line->next == curbp->header;
            --substitutions;
            mlprompt(query);
            break;
          }
          case '.':
            act = answer::quit_back;
            break;
          case 0x07:
            act = answer::quit_here;
            break;
          default:
            if (c != '?') term.beep();
            mlwrite(QUERY_HELP);
            decided = false;
            break;
        }
      }
    }
    if (act == answer::quit_back) return_to_origin(origin);
    if (act == answer::quit_back || act == answer::quit_here) {
      mlwrite("Aborted!");
      return FALSE;
    }
    if (act == answer::skip) {
      if (!step_forward()) break;
      continue;
    }

    savematch();
    bool empty_match = matchlen == 0;
    status = delins(matchlen, rpat, TRUE);
    if (status != TRUE) return status;
    ++substitutions;
    if (asking) {
      last_line = curwp->dot_line;
      last_off = curwp->dot_offset;
      last_len = inserted_length(rpat, TRUE);
    }
    // The match ran to the end of the buffer: nothing can follow it, and a
    // scan from the header line would start over at the top.
    if (curwp->dot_line == curbp->header) break;
    // An empty match would be found again right here: move on, as N does.
    if (empty_match && !step_forward()) break;
  }
  mlwrite("%d substitutions", substitutions);
  return TRUE;
}

int sreplace(int f, int n) {
  return substitute_matches(FALSE, f, n);
}

int qreplace(int f, int n) {
  return substitute_matches(TRUE, f, n);
}

}  // namespace qv
