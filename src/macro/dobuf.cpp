// Running a macro buffer: the loop scan, the directives, labels, comments,
// store mode and the debug display.
#include "macro/macro.h"

#include <cstdlib>
#include <cstring>

#include "display/display.h"

namespace qv {

int mstore = FALSE;
buffer* bstore = nullptr;
char golabel[STRING_LEN];
int macbug = FALSE;
char outline[STRING_LEN];

const char* const dname[NUM_DIRECTIVES] = {
    "if", "else", "endif", "goto", "return", "endm", "while", "endwhile", "break", "force",
};

namespace {

enum { DIF, DELSE, DENDIF, DGOTO, DRETURN, DENDM, DWHILE, DENDWHILE, DBREAK, DFORCE };

const char* skip_blanks(const char* s) {
  while (*s == ' ' || *s == '\t') ++s;
  return s;
}

// Frees a private ring of lines made by copy_lines.
void free_lines(line* header) {
  if (header == nullptr) return;
  while (header->next != header) lfree(header->next);
  lfree(header);
}

// A private copy of bp's lines, each text followed by a terminator, so that
// the commands of a macro may change or delete its own buffer while it runs.
// Null when out of memory.
line* copy_lines(const buffer* bp) {
  line* header = lalloc(0);
  if (header == nullptr) return nullptr;
  for (const line* lp = bp->header->next; lp != bp->header; lp = lp->next) {
    line* copy = lalloc(llength(lp) + 1);
    if (copy == nullptr) {
      free_lines(header);
      return nullptr;
    }
    std::memcpy(copy->text, lp->text, static_cast<std::size_t>(llength(lp)));
    copy->text[llength(lp)] = '\0';
    copy->used = llength(lp);
    llink(copy, header);
  }
  return header;
}

bool starts(const char* text, const char* prefix) {
  return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// Scans the lines of buffer bname for !while, !break and !endwhile and builds their records in *list.
// FALSE with the message on a mismatch; nothing is left allocated then.
int scanwhile(line* header, const char* bname, while_block** list) {
  while_block* open = nullptr;  // stack of records still waiting for their !endwhile
  *list = nullptr;
  for (line* lp = header->next; lp != header; lp = lp->next) {
    // The directive words are short: look at the first few characters only.
    char head[8];
    int i = 0, len = 0;
    while (i < llength(lp) && (lp->text[i] == ' ' || lp->text[i] == '\t')) ++i;
    while (i < llength(lp) && len < 7) head[len++] = lp->text[i++];
    head[len] = '\0';

    int32_t kind = 0;
    if (starts(head, "!wh")) {
      kind = BLOCK_WHILE;
    } else if (starts(head, "!br")) {
      if (open == nullptr) {
        mlwrite("%%!BREAK outside of any !WHILE loop");
        freewhile(*list);
        *list = nullptr;
        return STATUS_FALSE;
      }
      kind = BLOCK_BREAK;
    } else if (starts(head, "!endw")) {
      if (open == nullptr) {
        mlwrite("%%!ENDWHILE with no preceding !WHILE in '%s'", bname);
        freewhile(*list);
        *list = nullptr;
        return STATUS_FALSE;
      }
      // Close the innermost loop and every !break inside it.
      while_block* wb;
      do {
        wb = open;
        open = wb->next;
        wb->end_line = lp;
        wb->next = *list;
        *list = wb;
      } while (wb->kind != BLOCK_WHILE && open != nullptr);
      continue;
    } else {
      continue;
    }
    while_block* wb = static_cast<while_block*>(std::malloc(sizeof(while_block)));
    if (wb == nullptr) {
      mlwrite("%%Out of memory during while scan");
      freewhile(open);
      freewhile(*list);
      *list = nullptr;
      return STATUS_FALSE;
    }
    wb->begin_line = lp;
    wb->end_line = nullptr;
    wb->kind = kind;
    wb->next = open;
    open = wb;
  }
  if (open != nullptr) {
    mlwrite("%%!WHILE with no matching !ENDWHILE in '%s'", bname);
    freewhile(open);
    freewhile(*list);
    *list = nullptr;
    return STATUS_FALSE;
  }
  return STATUS_TRUE;
}

// The record of a !while or !break line, or of the loop a !endwhile line closes.
while_block* find_block(while_block* list, const line* lp, bool by_end) {
  for (while_block* wb = list; wb != nullptr; wb = wb->next) {
    if (by_end ? (wb->kind == BLOCK_WHILE && wb->end_line == lp) : wb->begin_line == lp)
      return wb;
  }
  return nullptr;
}

// The first line whose text starts with "*" and the label's characters.
line* find_label(line* header, const char* label) {
  const int len = static_cast<int>(std::strlen(label));
  for (line* lp = header->next; lp != header; lp = lp->next) {
    if (llength(lp) >= len + 1 && lp->text[0] == '*' &&
        std::memcmp(lp->text + 1, label, static_cast<std::size_t>(len)) == 0)
      return lp;
  }
  return nullptr;
}

int which_directive(const char* word) {
  for (int i = 0; i < NUM_DIRECTIVES; ++i)
    if (starts(word, dname[i])) return i;
  return -1;
}

// Appends text as a new last line of bstore.
int store_line(const char* text) {
  const int len = static_cast<int>(std::strlen(text));
  line* lp = lalloc(len);
  if (lp == nullptr) {
    mlwrite("Out of memory while storing macro");
    return STATUS_FALSE;
  }
  std::memcpy(lp->text, text, static_cast<std::size_t>(len));
  llink(lp, bstore->header);
  return STATUS_TRUE;
}

// Shows the debug line of a macro line and waits for a key.
int debug_line(const char* bname, const char* text) {
  const char* parts[] = {"<<<", bname, ":", itoa(execlevel), ":", text, ">>>"};
  debugtext(outline, parts, 7);
  return debugwait(outline, TRUE);
}

bool buffer_exists(const buffer* bp) {
  for (const buffer* b = bheadp; b != nullptr; b = b->next)
    if (b == bp) return true;
  return false;
}

// Shows where a failing line stopped the run: dot of bp's windows and its own
// on line number lineno (the last line when the run left the buffer shorter).
void mark_failure(buffer* bp, int lineno) {
  if (!buffer_exists(bp)) return;  // the macro deleted its own buffer
  line* lp = bp->header->next;
  while (--lineno > 0 && lp->next != bp->header) lp = lp->next;
  for (window* wp = wheadp; wp != nullptr; wp = wp->next) {
    if (wp->buf == bp) {
      wp->dot_line = lp;
      wp->dot_offset = 0;
      wp->flags |= REDRAW_HARD;
    }
  }
  bp->dot_line = lp;
  bp->dot_offset = 0;
}

// What the run does after a directive.
enum class after { next, jumped, ends, fails, stops };

// Carries out directive dirnum of line *lpp (its argument in execstr); *lpp
// may move to the line to go on from. *status gets the status of a value read
// or of a !force's command line.
after directive(line* header, while_block* whlist, int dirnum, line** lpp, int* status) {
  char tkn[STRING_LEN];
  while_block* wb;
  switch (dirnum) {
    case DIF:
      if (execlevel == 0) {
        if ((*status = macarg(tkn)) != TRUE) return after::fails;
        if (stol(tkn) == FALSE) execlevel = 1;
      } else {
        ++execlevel;
      }
      return after::next;
    case DELSE:
      if (execlevel == 0) execlevel = 1;
      else if (execlevel == 1) execlevel = 0;
      return after::next;
    case DENDIF:
      if (execlevel > 0) --execlevel;
      return after::next;
    case DGOTO: {
      if (execlevel != 0) return after::next;
      execstr = token(execstr, golabel, STRING_LEN);
      line* glp = find_label(header, golabel);
      if (glp == nullptr) {
        mlwrite("%%No such label");
        return after::stops;
      }
      *lpp = glp;
      return after::next;
    }
    case DRETURN:
      return execlevel == 0 ? after::ends : after::next;
    case DWHILE:
      if (execlevel == 0) {
        if ((*status = macarg(tkn)) != TRUE) return after::fails;
        if (stol(tkn) == TRUE) return after::next;
      }
      break;  // skip the loop
    case DBREAK:
      if (execlevel != 0) return after::next;
      break;  // leave the loop
    case DENDWHILE:
      if (execlevel != 0) {
        --execlevel;
        return after::next;
      }
      if ((wb = find_block(whlist, *lpp, true)) == nullptr) {
        mlwrite("%%Internal While loop error");
        return after::stops;
      }
      *lpp = wb->begin_line;  // evaluated again
      return after::jumped;
    case DFORCE:
      docmd(execstr);  // its failure is ignored
      return after::next;
    default:
      return after::next;
  }
  // !while with a false value (or skipped) and !break go on after the !endwhile.
  if ((wb = find_block(whlist, *lpp, false)) == nullptr) {
    mlwrite("%%Internal While loop error");
    return after::stops;
  }
  *lpp = wb->end_line;
  return after::next;
}

}  // namespace

void freewhile(while_block* wp) {
  while (wp != nullptr) {
    while_block* next = wp->next;
    std::free(wp);
    wp = next;
  }
}

namespace {

int run_buffer(buffer* bp) {
  execlevel = 0;
  char bname[BUF_NAME_LEN];
  qv::strncpy(bname, bp->name, BUF_NAME_LEN - 1);
  line* text = copy_lines(bp);
  if (text == nullptr) {
    mlwrite("%%Out of Memory during macro execution");
    return STATUS_FALSE;
  }
  while_block* whlist;
  if (scanwhile(text, bname, &whlist) != TRUE) {
    free_lines(text);
    return STATUS_FALSE;
  }

  // execstr points into the line copies of this run: keep the caller's.
  const char* const oldestr = execstr;
  thisflag = lastflag;
  int status = STATUS_TRUE;
  bool reset = true;  // errors of the run itself keep execlevel as it is
  line* lp = text->next;
  while (lp != text) {
    const char* eline = skip_blanks(lp->text);
    after next = after::next;
    if (*eline == '\0' || *eline == ';') {
      // a comment
    } else if (macbug && debug_line(bname, eline) != TRUE) {
      next = after::stops;
    } else if (*eline == '!' && which_directive(eline + 1) < 0) {
      mlwrite("%%Unknown Directive");
      next = after::stops;
    } else if (*eline == '!' && which_directive(eline + 1) == DENDM) {
      mstore = FALSE;
      bstore = nullptr;
    } else if (mstore && bstore != nullptr) {
      if (store_line(eline) != TRUE) next = after::stops;
    } else if (*eline == '*') {
      // a label
    } else if (*eline == '!') {
      const char* arg = eline + 1;
      while (*arg != '\0' && *arg != ' ' && *arg != '\t') ++arg;
      execstr = arg;
      next = directive(text, whlist, which_directive(eline + 1), &lp, &status);
    } else if ((status = docmd(eline)) != TRUE) {
      next = after::fails;
    }

    if (next == after::stops) {
      status = STATUS_FALSE;
      reset = false;
      break;
    }
    if (next == after::ends) {
      status = STATUS_TRUE;
      break;
    }
    if (next == after::fails) {
      mark_failure(bp, line_number(text, lp));
      break;
    }
    if (next != after::jumped) lp = lp->next;
  }

  if (reset) execlevel = 0;
  execstr = oldestr;
  freewhile(whlist);
  free_lines(text);
  return status;
}

}  // namespace

int dobuf(buffer* bp) {
  // A macro that runs itself would otherwise recurse until the stack is gone.
  static int depth = 0;
  if (depth >= MAX_MACRO_DEPTH) {
    mlwrite("%%Macros nested too deeply");
    return STATUS_FALSE;
  }
  ++depth;
  const int status = run_buffer(bp);
  --depth;
  return status;
}

int dobufn(buffer* bp, int n) {
  while (n-- > 0) {
    const int status = dobuf(bp);
    if (status != TRUE) return status;
  }
  return STATUS_TRUE;
}

}  // namespace qv
