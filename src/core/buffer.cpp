// The buffer list: finding and creating buffers by name, clearing, showing and
// deleting them.
#include "core/core.h"

#include "core/chars.h"
#include "core/message.h"
#include "core/journal.h"
#include "core/undo.h"

#include <cstring>
#include <new>


namespace qv {

namespace {

// Keeps the buffers in one list sorted by name, starting at bheadp. bfind looks a name up and can
// create the buffer, whose lines form a ring closed by its header line. A buffer may be listed
// before its file is read; swbuffer reads it when it is first shown. zotbuf empties a buffer
// through bclear, which may ask the user, before unlinking and freeing it.
bool changed_and_visible(const buffer* bp) {
  return (bp->flags & (BUF_INVISIBLE | BUF_CHANGED)) == BUF_CHANGED;
}

// Links bp before the first buffer, counted from the head, with a greater name.
void link_in_order(buffer* bp) {
  if (bheadp == nullptr || std::strcmp(bheadp->name, bp->name) > 0) {
    bp->next = bheadp;
    bheadp = bp;
    return;
  }
  buffer* sb = bheadp;
  while (sb->next != nullptr && std::strcmp(sb->next->name, bp->name) <= 0) sb = sb->next;
  bp->next = sb->next;
  sb->next = bp;
}

}  // namespace

buffer* bfind(const char* name, int create, int flags) {
  char bname[BUF_NAME_LEN];
  strncpy(bname, name, char_cut(name, BUF_NAME_LEN - 1));
  for (buffer* bp = bheadp; bp != nullptr; bp = bp->next) {
    if (std::strcmp(bp->name, bname) == 0) return bp;
  }
  if (!create) return nullptr;
  buffer* bp = new (std::nothrow) buffer{};
  if (bp == nullptr) {
    mlwrite("(OUT OF MEMORY)");
    return nullptr;
  }
  line* header = lalloc(0);
  if (header == nullptr) {
    delete bp;
    return nullptr;
  }
  bp->active = TRUE;
  bp->dot_line = header;
  bp->flags = static_cast<uint8_t>(flags);
  bp->header = header;
  bp->modes = gmode;
  strncpy(bp->name, bname, BUF_NAME_LEN - 1);
  undo_reset(bp);  // a new buffer is unchanged, and that is where its history starts
  journal_set_base(bp);  // and its empty text is where a journal would start
  link_in_order(bp);
  return bp;
}

int bclear(buffer* bp) {
  if (changed_and_visible(bp)) {
    const int answer = mlyesno("Discard changes");
    if (answer != TRUE) return answer;
  }
  bp->flags &= static_cast<uint8_t>(~BUF_CHANGED);
  const bool kept = undo_keeps_reading() && bp == curbp;
  if (kept) {
    undo_record_clear();
    journal_record_clear();
  }
  while (bp->header->next != bp->header) lfree(bp->header->next);
  if (!kept) {
    undo_reset(bp);
    journal_set_base(bp);  // the text it had is discarded, and so is its journal
  }
  bp->dot_line = bp->header;
  bp->dot_offset = 0;
  bp->mark_line = nullptr;
  bp->mark_offset = 0;
  return TRUE;
}

int swbuffer(buffer* bp) {
  wleave(curwp);
  curbp = bp;
  if (bp->active != TRUE) {
    // A buffer for viewing only (-v) takes no lock.
    up_readin(bp->file_name, (bp->modes & MODE_VIEW) != 0 ? FALSE : TRUE);
    // The first line, unless the read put dot elsewhere (a recovery puts it
    // at the last change).
    if (bp->dot_line == bp->header) {
      bp->dot_line = bp->header->next;
      bp->dot_offset = 0;
    }
    bp->active = TRUE;
    bp->modes |= gmode;
  }
  wshow(curwp, bp);
  curwp->top_line = bp->header;
  curwp->top_skip = 0;
  curwp->flags |= REDRAW_FORCE | REDRAW_HARD | REDRAW_MODE;
  cknewwindow();
  return TRUE;
}

int zotbuf(buffer* bp) {
  if (bp->window_count != 0) {
    mlwrite("Buffer is being displayed");
    return FALSE;
  }
  const int status = bclear(bp);
  if (status != TRUE) return status;
  lfree(bp->header);
  if (bheadp == bp) {
    bheadp = bp->next;
  } else {
    buffer* pb = bheadp;
    while (pb->next != bp) pb = pb->next;
    pb->next = bp->next;
  }
  if (blistp == bp) blistp = nullptr;
  forget_store_buffer(bp);
  undo_free(bp);
  journal_drop(bp);
  if (journal_hooks.buffer_gone != nullptr) journal_hooks.buffer_gone(bp);
  delete bp;
  return TRUE;
}

int anycb() {
  for (buffer* bp = bheadp; bp != nullptr; bp = bp->next) {
    if (changed_and_visible(bp)) return TRUE;
  }
  return FALSE;
}

}  // namespace qv
