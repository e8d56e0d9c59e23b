// Journal files of unsaved changes: in $XDG_STATE_HOME/quarvel (by default
// ~/.local/state/quarvel), a directory of the user's made 0700, one file (0600)
// per buffer with changes not yet saved. The text model records the changes
// (core/journal.h); this layer writes them before the editor waits for a key,
// syncs them at most once a second and within two, removes a journal when its
// buffer is saved, killed or left, keeps them all on a hang-up, and offers the
// journals of an editor that is gone when their file is read again.
#pragma once

namespace qv {

struct buffer;

extern long journal_write_calls;  // write calls made for journals so far (for benchmarks)
extern long journal_sync_calls;   // fdatasync calls made for journals so far

// Sets the text model's journal hooks to this layer (once, at start).
void journal_install();
// Forgets the journal directory found and the journals declined (part of
// editor_reset, after the buffers are freed); the files on disk stay.
void journal_files_reset();
// Writes the waiting records of every journal (one write each); a journal
// that cannot be written goes, with "(Journal off: <reason>)".
void journal_write_all();
// Milliseconds until a journal is due to be synced (0: now); -1 when none.
int journal_sync_wait();
// Syncs the journals that are due (all: every one with unsynced data).
void journal_sync_due(bool all);
// The editor ends without its buffers saved (hang-up, termination): every
// journal is written, synced and closed; the files stay for recovery.
void journal_keep_all();
// The editor ends as the user asked: every journal goes.
void journal_end_all();
// bp was saved to its file: its journal ends and its text is the new base;
// journals of that file this session declined go too.
void journal_saved(buffer* bp);
// After curbp was read from its file: a journal of that file left by an
// editor that is gone is offered back (asked when ask is TRUE, else kept), or
// reported as being for another version of the file.
void journal_offer(int ask);
// Before fn is written in itself: a synced copy of its old text goes to the
// journal directory, held (advisory lock) while the write runs; -1 when no
// copy could be made (the write goes on: it is synced all the same).
int journal_copy_before_write(const char* fn);
// The write in place ended: the copy goes.
void journal_copy_done(int copy);

// At start: offers the journals of buffers without a file left by editors
// that are gone, each into a buffer of its name.
void journal_offer_buffers();

}  // namespace qv
