// The buffer listing in "*List*" and the list-buffers command that shows it.
#include "core/core.h"

#include <cstring>


namespace qv {

namespace {

constexpr int LIST_LINE_MAX = 127;  // characters of a listing line
constexpr int LIST_SIZE_WIDTH = 7;  // the size column, widened for larger sizes
constexpr int FILE_COLUMN = 37;

// The listing shows the letters of the modes up to DOS; the modes that only
// change what the screen shows (LNUM, SWRAP) have no column of their own.
constexpr int LIST_MODES = 10;

// The LIST_MODES mode letters of modes, "." for each mode not set.
void mode_letters(char* out, int modes) {
  for (int i = 0; i < LIST_MODES; ++i) out[i] = (modes & (1 << i)) != 0 ? modecode[i] : '.';
  out[LIST_MODES] = '\0';
}

// Counts one extra byte per line for its end: lines of 2 and 0 characters give 3 + 1 = 4.
long long buffer_size(const buffer* bp) {
  long long size = 0;
  for (const line* lp = bp->header->next; lp != bp->header; lp = lp->next) size += lp->used + 1;
  return size;
}

void list_line(char* out, const buffer* bp) {
  out[0] = bp->active == TRUE ? '@' : ' ';
  out[1] = (bp->flags & BUF_CHANGED) != 0 ? '*' : ' ';
  out[2] = (bp->flags & BUF_TRUNCATED) != 0 ? '#' : ' ';
  out[3] = ' ';
  mode_letters(out + 4, bp->modes);
  out[4 + LIST_MODES] = ' ';
  ltoa(out + 5 + LIST_MODES, LIST_SIZE_WIDTH, buffer_size(bp));
  std::strcat(out, " ");
  std::strcat(out, bp->name);
  if (bp->file_name[0] == '\0') return;
  int len = static_cast<int>(std::strlen(out));
  while (len < FILE_COLUMN) out[len++] = ' ';
  strncpy(out + len, bp->file_name, LIST_LINE_MAX - len);
}

}  // namespace

int addline(const char* text) {
  const int n = static_cast<int>(std::strlen(text));
  line* lp = lalloc(n);
  if (lp == nullptr) return FALSE;
  std::memcpy(lp->text, text, static_cast<size_t>(n));
  line* hp = blistp->header;
  llink(lp, hp);
  // After a clear the dot rests on the header; the first line added takes it, and later ones leave
  // it there.
  if (blistp->dot_line == hp) blistp->dot_line = lp;
  return TRUE;
}

int makelist(int iflag) {
  if (blistp == nullptr) blistp = bfind("*List*", TRUE, BUF_INVISIBLE);
  if (blistp == nullptr) return FALSE;
  blistp->flags &= static_cast<uint8_t>(~BUF_CHANGED);
  const int status = bclear(blistp);
  if (status != TRUE) return status;
  blistp->file_name[0] = '\0';
  if (addline("ACT MODES         Size Buffer        File") != TRUE ||
      addline("--- -----         ---- ------        ----") != TRUE) {
    return FALSE;
  }
  char text[LIST_LINE_MAX + 64];
  std::strcpy(text, "    ");
  mode_letters(text + 4, gmode);
  std::strcat(text, "         Global Modes");
  if (addline(text) != TRUE) return FALSE;
  for (buffer* bp = bheadp; bp != nullptr; bp = bp->next) {
    if ((bp->flags & BUF_INVISIBLE) != 0 && !iflag) continue;
    list_line(text, bp);
    if (addline(text) != TRUE) return FALSE;
  }
  return TRUE;
}

int listbuffers(int f, int) {
  const int status = makelist(f);
  if (status != TRUE) return status;
  if (blistp->window_count == 0) {
    window* wp = wpopup();
    if (wp == nullptr) return FALSE;
    wleave(wp);
    wshow(wp, blistp);
  }
  wrewind(blistp);
  return TRUE;
}

}  // namespace qv
