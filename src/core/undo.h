// The undo history of a buffer's text.
//
// Every change to a buffer's text is recorded by the line primitives, so that
// whatever command made it can be taken back. Changes are kept in steps: a step
// is what one command did as the user gave it (the command loop draws the
// boundaries, see undo_boundary), and undo and redo take back or make again
// one step at a time. The history is linear: a new change after an undo drops
// what could have been redone.
//
// Positions in the history are line numbers (the first line is 0, the header
// the line count) and byte offsets, so that they survive the reallocation of
// line records. A change is stored as "at (line, offset) the text old was
// replaced by count characters", a line end counting as one character '\n';
// the new text itself is not stored, it is in the buffer, and undo reads it
// from there for redo.
//
// Invariants:
// - the history of a buffer describes exactly the changes between its states:
//   undoing every step gives the text the history started from;
// - the buffer's BUF_CHANGED flag is clear after an undo or redo exactly when
//   the text is back at the state it was last read or saved in;
// - a history holds at most UNDO_LIMIT bytes, apart from the steps next to the
//   present text (the one undo would take back and the one redo would make
//   again), and when memory runs out while recording it is dropped whole (the
//   change itself still happens).
#pragma once

#include <cstddef>

namespace qv {

struct buffer;
struct line;
struct undo_history;

constexpr size_t UNDO_LIMIT = 64u * 1024 * 1024;  // history bytes kept per buffer
constexpr int UNDO_TYPED_RUN = 20;                // self-inserted characters in one step

extern unsigned long undo_serial;  // number of the step being recorded; changes as commands begin
extern int undo_enabled;           // FALSE: nothing is recorded (to measure what recording costs)

// ---- Step boundaries -----------------------------------------------------------
// A command begins: what it changes is a new step, unless it self-inserts one
// character (typed: no numeric argument) after fewer than UNDO_TYPED_RUN
// others that did, or a group (below) is open.
void undo_boundary(bool typed);
// undo_begin ... undo_end: everything between is one step, however many
// commands run in between (a paste, a keyboard macro stopped part way). Pairs
// nest; only the outermost ends the step.
void undo_begin();
void undo_end();
// The same pair for a scope.
struct undo_group {
  undo_group() { undo_begin(); }
  ~undo_group() { undo_end(); }
  undo_group(const undo_group&) = delete;
  undo_group& operator=(const undo_group&) = delete;
};

// ---- A buffer's history as a whole -----------------------------------------------
// Drops bp's history (or gives bp one); its present text is the state it
// starts from, which counts as unchanged when BUF_CHANGED is clear.
void undo_reset(buffer* bp);
// Releases bp's history (bp is going away).
void undo_free(buffer* bp);
// bp's text now matches its file: this state counts as unchanged, and the
// next change begins a new step.
void undo_saved(buffer* bp);
// While one lives, clearing curbp (bclear) and reading a file into it
// (readin) are recorded as one change of its text instead of starting a
// fresh history: filter-buffer replaces the text by its command's output.
struct undo_keep_reading {
  undo_keep_reading();
  ~undo_keep_reading();
  undo_keep_reading(const undo_keep_reading&) = delete;
  undo_keep_reading& operator=(const undo_keep_reading&) = delete;
};
bool undo_keeps_reading();  // one of those lives

// ---- Recording, for the line primitives (changes of curbp) ------------------------
// undo_line and undo_record are in core/undo_history.h.

// A change the history cannot describe was made (a newline byte inside a
// line, which reads back as a line end): curbp's history goes.
void undo_forget();
// Recording switched on and no group, typed run or reader open: the state of
// a fresh start (editor_reset; the histories go with their buffers).
void undo_state_reset();
// Before curbp's lines are all freed while reading is kept (bclear):
// records the deletion of its whole text.
void undo_record_clear();

// ---- What tests and benchmarks look at ------------------------------------------------
long undo_count(const buffer* bp);  // steps that undo can take back
long redo_count(const buffer* bp);  // steps that redo can make again
size_t undo_held(const buffer* bp); // bytes the history holds

// ---- Commands ----------------------------------------------------------------------
int undo(int f, int n);  // undo: takes back n steps (redo for n < 0)
int redo(int f, int n);  // redo: makes n undone steps again (undo for n < 0)

}  // namespace qv
