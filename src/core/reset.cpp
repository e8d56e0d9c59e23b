// Giving back everything the text model holds, so that a new session (a test,
// above all) starts from nothing.
#include "core/core.h"

#include "core/journal.h"
#include "core/undo.h"
#include "core/upcalls.h"

namespace qv {

namespace {

// Frees bp's lines, its header and bp; bp is out of the buffer list already,
// so lfree has no saved position of it to repair.
void free_buffer(buffer* bp) {
  forget_store_buffer(bp);
  line* header = bp->header;
  // Last line first: the line store keeps its blocks in address order, as the
  // lines of a file read are, and takes a freed block out of the end of its
  // table in no time (a block per line under AddressSanitizer).
  while (header->prev != header) lfree(header->prev);
  lfree(header);
  undo_free(bp);
  journal_drop(bp);
  delete bp;
}

}  // namespace

void core_reset() {
  // The windows go first: lfree then has no window positions to repair.
  while (wheadp != nullptr) {
    window* wp = wheadp;
    wheadp = wp->next;
    delete wp;
  }
  curwp = swindow = nullptr;
  region_shown = nullptr;
  region_shown_buffer = nullptr;
  while (bheadp != nullptr) {
    buffer* bp = bheadp;
    bheadp = bp->next;
    free_buffer(bp);
  }
  curbp = blistp = nullptr;
  kdelete();
}

}  // namespace qv
