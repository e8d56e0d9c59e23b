// Filling and justifying the paragraph around dot: its words are taken out
// one by one and put back in lines that end before the fill column.
#include "edit/edit.h"

#include "core/chars.h"
#include "core/message.h"

#include <string>


namespace qv {

int justflag = 0;

void edit_reset() { justflag = 0; }

namespace {

// How the words are put back: the left margin of continuation lines and
// whether a full stop ending a word earns an extra space.
struct fill_style {
  int margin;
  bool sentence_space;
};

// Starting column of the text put back at dot: a first line that begins with
// a tab counts as indented to column 8.
int start_column() {
  int col = curwp->dot_offset;
  if (col != 0 && llength(curwp->dot_line) > 0 && lgetc(curwp->dot_line, 0) == '\t') col = 8;
  return col;
}

// Puts dot on the first character of the paragraph's first word. The
// paragraph motion can stop one character into a word that starts the buffer;
// filling from there would split that word.
void to_word_start() {
  line* lp = curwp->dot_line;
  while (curwp->dot_offset > 0) {
    const int before = char_prev(ltext(lp), curwp->dot_offset);
    if (!word_char_at(lp, before)) break;
    curwp->dot_offset = before;
  }
}

// Takes the paragraph text from dot up to the line before `end` and puts its
// words back according to the style. Words of any length are kept whole.
void refill(line* end, const fill_style& style) {
  line* header = curbp->header;
  int column = start_column();
  bool first_word = true;
  bool sentence_end = false;
  std::string word;
  bool done = false;
  while (!done) {
    // Stop at the end of the buffer as well: a paragraph found before dot
    // could otherwise never reach its end mark.
    if (curwp->dot_line == header) break;
    int c;
    if (curwp->dot_offset >= llength(curwp->dot_line)) {
      c = ' ';
      if (lforw(curwp->dot_line) == end || lforw(curwp->dot_line) == header) done = true;
    } else {
      c = lgetc(curwp->dot_line, curwp->dot_offset);
    }
    if (ldelete(1, FALSE) != STATUS_TRUE && !done) {
      // Nothing was taken (out of memory): put the held word back in front
      // of the rest and stop, so that no character goes missing.
      c = ' ';
      done = true;
    }

    if (c != ' ' && c != '\t') {
      sentence_end = c == '.';
      word.push_back(static_cast<char>(c));
      continue;
    }
    if (word.empty()) continue;
    int len = text_width(word.data(), static_cast<int>(word.size()));
    // With nothing before dot on its line a break would only open an empty
    // line above the word: an over-long word then simply stands alone.
    if (column + len + 1 > fillcol && curwp->dot_offset > 0) {
      lnewline();
      column = 0;
      if (style.margin > 0) {
        linsert(style.margin, ' ');
        column = style.margin;
      }
    } else if (!first_word) {
      linsert(1, ' ');
      ++column;
    }
    first_word = false;
    for (char ch : word) linsert(1, ch);
    column += len;
    if (style.sentence_space && sentence_end) {
      linsert(1, ' ');
      ++column;
    }
    word.clear();
  }
}

}  // namespace

int fillpara(int, int) {
  if (curbp->modes & MODE_VIEW) return rdonly();
  if (fillcol == 0) {
    mlwrite("No fill column set");
    return STATUS_FALSE;
  }
  justflag = 0;
  gotoeop(FALSE, 1);
  line* end = lforw(curwp->dot_line);
  gotobop(FALSE, 1);
  to_word_start();
  refill(end, fill_style{0, true});
  lnewline();
  return STATUS_TRUE;
}

int justpara(int, int) {
  if (curbp->modes & MODE_VIEW) return rdonly();
  if (fillcol == 0) {
    mlwrite("No fill column set");
    return STATUS_FALSE;
  }
  int margin = curwp->dot_offset;
  if (margin + 10 > fillcol) {
    mlwrite("Column too narrow");
    return STATUS_FALSE;
  }
  justflag = 1;
  gotoeop(FALSE, 1);
  line* end = lforw(curwp->dot_line);
  gotobop(FALSE, 1);
  to_word_start();
  if (margin < llength(curwp->dot_line)) curwp->dot_offset = margin;
  refill(end, fill_style{margin, false});
  lnewline();
  forwword(FALSE, 1);
  int len = llength(curwp->dot_line);
  curwp->dot_offset = margin < len ? margin : len;
  curwp->flags |= REDRAW_MOVE;
  justflag = 0;
  return STATUS_TRUE;
}

}  // namespace qv
