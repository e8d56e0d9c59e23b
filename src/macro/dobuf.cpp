// Running a macro buffer: the loop scan, the directives, labels, comments,
// store mode and the debug display.
#include "macro/macro.h"

#include <cstdlib>
#include <cstring>
#include <iterator>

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
  while (lforw(header) != header) lfree(lforw(header));
  lfree(header);
}

// A private copy of bp's lines, each text followed by a terminator, so that
// the commands of a macro may change or delete its own buffer while it runs.
// Null when out of memory.
line* copy_lines(const buffer* bp) {
  line* header = lalloc(0);
  if (header == nullptr) return nullptr;
  for (const line* lp = lforw(bp->header); lp != bp->header; lp = lforw(lp)) {
    line* copy = lalloc(llength(lp) + 1);
    if (copy == nullptr) {
      free_lines(header);
      return nullptr;
    }
    lfill(copy, 0, ltext(lp), llength(lp));
    lfill(copy, llength(lp), "", 1);
    lsetlength(copy, llength(lp));
    llink(copy, header);
  }
  return header;
}

bool starts(const char* text, const char* prefix) {
  return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// The first few characters of lp after its blanks: enough for the directive words.
void line_head(const line* lp, char (&head)[8]) {
  int i = 0, len = 0;
  while (i < llength(lp) && (ltext(lp)[i] == ' ' || ltext(lp)[i] == '\t')) ++i;
  while (i < llength(lp) && len < 7) head[len++] = ltext(lp)[i++];
  head[len] = '\0';
}

// Closes the innermost loop still open, and every !break inside it, at lp.
void close_loop(while_block*& open, while_block** list, line* lp) {
  while_block* wb;
  do {
    wb = open;
    open = wb->next;
    wb->end_line = lp;
    wb->next = *list;
    *list = wb;
  } while (wb->kind != BLOCK_WHILE && open != nullptr);
}

// Opens a record of kind for lp; FALSE with the message when out of memory.
int open_block(while_block*& open, line* lp, int32_t kind) {
  while_block* wb = static_cast<while_block*>(std::malloc(sizeof(while_block)));
  if (wb == nullptr) {
    mlwrite("%%Out of memory during while scan");
    return STATUS_FALSE;
  }
  wb->begin_line = lp;
  wb->end_line = nullptr;
  wb->kind = kind;
  wb->next = open;
  open = wb;
  return STATUS_TRUE;
}

// Takes the loop directive of lp, if any, into the records; FALSE with the
// message when it does not fit the loops around it.
int scan_line(line* lp, const char* bname, while_block*& open, while_block** list) {
  char head[8];
  line_head(lp, head);
  if (starts(head, "!wh")) return open_block(open, lp, BLOCK_WHILE);
  if (starts(head, "!br")) {
    if (open != nullptr) return open_block(open, lp, BLOCK_BREAK);
    mlwrite("%%!BREAK outside of any !WHILE loop");
    return STATUS_FALSE;
  }
  if (starts(head, "!endw")) {
    if (open != nullptr) {
      close_loop(open, list, lp);
      return STATUS_TRUE;
    }
    mlwrite("%%!ENDWHILE with no preceding !WHILE in '%s'", bname);
    return STATUS_FALSE;
  }
  return STATUS_TRUE;
}

int scan_failed(while_block* open, while_block** list) {
  freewhile(open);
  freewhile(*list);
  *list = nullptr;
  return STATUS_FALSE;
}

// Scans the lines of buffer bname for !while, !break and !endwhile and builds their records in *list.
// FALSE with the message on a mismatch; nothing is left allocated then.
int scanwhile(line* header, const char* bname, while_block** list) {
  while_block* open = nullptr;  // stack of records still waiting for their !endwhile
  *list = nullptr;
  for (line* lp = lforw(header); lp != header; lp = lforw(lp)) {
    if (scan_line(lp, bname, open, list) != TRUE) return scan_failed(open, list);
  }
  if (open != nullptr) {
    mlwrite("%%!WHILE with no matching !ENDWHILE in '%s'", bname);
    return scan_failed(open, list);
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
  for (line* lp = lforw(header); lp != header; lp = lforw(lp)) {
    if (llength(lp) >= len + 1 && ltext(lp)[0] == '*' &&
        std::memcmp(ltext(lp) + 1, label, static_cast<std::size_t>(len)) == 0)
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
  lfill(lp, 0, text, len);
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
  line* lp = lforw(bp->header);
  while (--lineno > 0 && lforw(lp) != bp->header) lp = lforw(lp);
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

// What the run does after a line.
enum class after { next, jumped, ends, fails, stops };

// One run of a macro buffer.
struct macro_run {
  const char* bname;            // the buffer's name, for messages
  line* text = nullptr;         // header of the private copy of its lines
  while_block* whlist = nullptr;  // the loop records of text
  line* lp = nullptr;           // the line running; a directive may move it
  int status = STATUS_TRUE;     // of the last command line or value read
};

// Reads the directive's value into tkn; after::fails when it cannot be read.
after read_value(macro_run& run, char* tkn) {
  run.status = macarg(tkn);
  return run.status == TRUE ? after::next : after::fails;
}

after do_if(macro_run& run) {
  if (execlevel != 0) {
    ++execlevel;
    return after::next;
  }
  char tkn[STRING_LEN];
  if (read_value(run, tkn) != after::next) return after::fails;
  if (stol(tkn) == FALSE) execlevel = 1;
  return after::next;
}

after do_else(macro_run&) {
  if (execlevel == 0) {
    execlevel = 1;
  } else if (execlevel == 1) {
    execlevel = 0;
  }
  return after::next;
}

after do_endif(macro_run&) {
  if (execlevel > 0) --execlevel;
  return after::next;
}

after do_goto(macro_run& run) {
  if (execlevel != 0) return after::next;
  execstr = token(execstr, golabel, STRING_LEN);
  line* glp = find_label(run.text, golabel);
  if (glp == nullptr) {
    mlwrite("%%No such label");
    return after::stops;
  }
  run.lp = glp;
  return after::next;
}

after do_return(macro_run&) {
  return execlevel == 0 ? after::ends : after::next;
}

after do_nothing(macro_run&) {
  return after::next;
}

after internal_loop_error() {
  mlwrite("%%Internal While loop error");
  return after::stops;
}

// Goes on after the !endwhile of the loop of the !while or !break line.
after leave_loop(macro_run& run) {
  const while_block* wb = find_block(run.whlist, run.lp, false);
  if (wb == nullptr) return internal_loop_error();
  run.lp = wb->end_line;
  return after::next;
}

// A loop with a false value (or skipped) is left.
after do_while(macro_run& run) {
  if (execlevel != 0) return leave_loop(run);
  char tkn[STRING_LEN];
  if (read_value(run, tkn) != after::next) return after::fails;
  return stol(tkn) == TRUE ? after::next : leave_loop(run);
}

after do_break(macro_run& run) {
  return execlevel != 0 ? after::next : leave_loop(run);
}

// Back to the loop's !while, which is evaluated again.
after do_endwhile(macro_run& run) {
  if (execlevel != 0) {
    --execlevel;
    return after::next;
  }
  const while_block* wb = find_block(run.whlist, run.lp, true);
  if (wb == nullptr) return internal_loop_error();
  run.lp = wb->begin_line;
  return after::jumped;
}

after do_force(macro_run&) {
  docmd(execstr);  // its failure is ignored
  return after::next;
}

using directive_handler = after (*)(macro_run&);

// In the order of dname; !endm is handled before directives are run.
constexpr directive_handler DIRECTIVES[] = {
    do_if, do_else, do_endif, do_goto, do_return, do_nothing, do_while, do_endwhile, do_break, do_force,
};
static_assert(std::size(DIRECTIVES) == NUM_DIRECTIVES);

// Carries out directive dirnum of the directive line eline, its argument
// reached through execstr.
after run_directive(macro_run& run, const char* eline, int dirnum) {
  const char* arg = eline + 1;
  while (*arg != '\0' && *arg != ' ' && *arg != '\t') ++arg;
  execstr = arg;
  return DIRECTIVES[dirnum](run);
}

// Runs, skips, stores or shows the line run.lp.
after run_line(macro_run& run) {
  const char* eline = skip_blanks(ltext(run.lp));
  if (*eline == '\0' || *eline == ';') return after::next;  // a comment
  if (macbug && debug_line(run.bname, eline) != TRUE) return after::stops;
  const int dirnum = *eline == '!' ? which_directive(eline + 1) : -1;
  if (*eline == '!' && dirnum < 0) {
    mlwrite("%%Unknown Directive");
    return after::stops;
  }
  if (dirnum == DENDM) {
    mstore = FALSE;
    bstore = nullptr;
    return after::next;
  }
  if (mstore && bstore != nullptr) return store_line(eline) == TRUE ? after::next : after::stops;
  if (*eline == '*') return after::next;  // a label
  if (dirnum >= 0) return run_directive(run, eline, dirnum);
  run.status = docmd(eline);
  return run.status == TRUE ? after::next : after::fails;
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

// Runs the lines of run.text from the first; false when the run itself went
// wrong, whose errors keep execlevel as it is.
bool run_lines(buffer* bp, macro_run& run) {
  for (run.lp = lforw(run.text); run.lp != run.text;) {
    // The abort key stops the run between two lines (an endless !while too).
    if (interrupted()) {
      run.status = STATUS_FALSE;
      mark_failure(bp, line_number(run.text, run.lp));
      return true;
    }
    switch (run_line(run)) {
      case after::stops:
        run.status = STATUS_FALSE;
        return false;
      case after::ends:
        run.status = STATUS_TRUE;
        return true;
      case after::fails:
        mark_failure(bp, line_number(run.text, run.lp));
        return true;
      case after::jumped:
        break;
      case after::next:
        run.lp = lforw(run.lp);
        break;
    }
  }
  return true;
}

// Makes the private copy of bp's lines and its loop records; FALSE with the
// message when it cannot.
int prepare_run(const buffer* bp, macro_run& run) {
  run.text = copy_lines(bp);
  if (run.text == nullptr) {
    mlwrite("%%Out of Memory during macro execution");
    return STATUS_FALSE;
  }
  if (scanwhile(run.text, run.bname, &run.whlist) != TRUE) {
    free_lines(run.text);
    return STATUS_FALSE;
  }
  return STATUS_TRUE;
}

int run_buffer(buffer* bp) {
  execlevel = 0;
  char bname[BUF_NAME_LEN];
  qv::strncpy(bname, bp->name, BUF_NAME_LEN - 1);
  macro_run run{bname};
  if (prepare_run(bp, run) != TRUE) return STATUS_FALSE;
  // execstr points into the line copies of this run: keep the caller's.
  const char* const oldestr = execstr;
  thisflag = lastflag;
  if (run_lines(bp, run)) execlevel = 0;
  execstr = oldestr;
  freewhile(run.whlist);
  free_lines(run.text);
  return run.status;
}

}  // namespace

int dobuf(buffer* bp) {
  // A macro that runs itself would otherwise recurse until the stack is gone.
  static int depth = 0;  // dobuf calls running now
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
    if (interrupted()) return STATUS_FALSE;
    const int status = dobuf(bp);
    if (status != TRUE) return status;
  }
  return STATUS_TRUE;
}

}  // namespace qv
