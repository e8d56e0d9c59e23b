// The text model's global state: the buffer and window lists, the kill buffer,
// the keyboard macro, the command flags and the settings every layer reads.
// Each global says what it holds and which functions change it ("$name": the
// variable of that name, set from a macro). Included by core/core.h; the
// definitions are in globals.cpp, with core_settings_reset, which puts the
// settings back to their start values; the tables of calls up the layers are
// in upcalls.cpp.
// core/core.h includes this file where the records it names are complete and
// before the helpers that read it: include core/core.h, not this file.
#pragma once

namespace qv {

// ---- Calls up the layers (core/upcalls.h) --------------------------------------
extern message_upcalls message_up;  // the message line and its questions; set by install_upcalls
                                //   (app) and test fixtures
extern screen_upcalls screen_up;  // the screen's facts and acts; set by install_upcalls (app) and
                                //   test fixtures
extern command_upcalls command_up;  // keys and hooks of the command loop; set by install_upcalls
                                //   (app) and test fixtures
extern buffer_upcalls buffer_up;  // a buffer read or deleted; set by install_upcalls (app) and test
                                //   fixtures
extern signal_upcalls signal_up;  // the editor's signal handling; set by install_upcalls (app) and
                                //   test fixtures

extern buffer* bheadp;          // first buffer of the list, ordered by name; changed by bfind
                                //   (link_in_order), zotbuf, core_reset
extern buffer* curbp;           // current buffer, always curwp->buf; changed by wselect, restwnd,
                                //   swbuffer, move_window_to (file reading), show_list_buffer,
                                //   newsize, edinit, core_reset; for a moment by quickexit and
                                //   dofile, which put it back, and save_every_changed on the way out
extern buffer* blistp;          // the invisible "*List*" buffer; changed by edinit, makelist,
                                //   zotbuf, core_reset
extern int gmode;               // global modes given to new buffers; changed by adjustmode
                                //   (set/delete-global-mode), $gmode
extern window* wheadp;          // top window; changed by edinit, splitwind, onlywind, delwind,
                                //   core_reset
extern window* curwp;           // current window; changed by wselect, restwnd, delwind, edinit,
                                //   newsize, core_reset
extern window* swindow;         // window remembered by save-window; changed by savewnd, wrelease
                                //   (when it goes), core_reset
extern int sgarbf;              // next update clears and redraws everything; set by refresh,
                                //   newsize, newwidth, tcapkopen, rtfrmshell and the shell
                                //   commands; cleared by updgar
extern unsigned long line_serial;  // a count that moves whenever a line is allocated or freed, so
                                //   that the redisplay may keep line counts between updates;
                                //   changed by lalloc, lfree and the line store's release
extern unsigned long ring_serial;  // a count that moves whenever a line is linked into a ring or
                                //   taken out of one, so that a line's number may be kept between
                                //   changes; changed by llink and by every line freed

extern window* region_shown;    // window whose region (mark to dot) shows highlighted, or null;
                                //   set by setmark; cleared by ctrlg, killregion, copyregion,
                                //   case_region, yank, and by hide_stale_region (the command loop)
                                //   once the window or its buffer changes; core_reset
extern buffer* region_shown_buffer;  // curbp when region_shown was set; changed by setmark

extern unsigned long text_serial;  // a count that moves at every change of any buffer's text, so
                                //   that the redisplay may keep what it derived from the text
                                //   (syntax states) between updates; changed by lchange

extern kill_chunk* kbufh;       // first kill chunk; null when empty; changed by kinsert, kdelete
extern kill_chunk* kbufp;       // last kill chunk, where text is appended; changed by kinsert,
                                //   kdelete
extern int kused;               // bytes used in kbufp; KILL_CHUNK_SIZE when empty; changed by
                                //   kinsert, kdelete

extern int thisflag;            // CMD_* flags of the running command; set by execute and docmd
                                //   (cleared first), start_kill, take_goal, finish_lines,
                                //   run_buffer, $target
extern int lastflag;            // CMD_* flags of the previous command; changed by execute, docmd,
                                //   editcmd, editloop

extern int kbdmode;             // KBD_STOP, KBD_PLAY or KBD_RECORD; changed by ctlxlp, ctlxrp,
                                //   ctlxe, tgetc (end or overflow), ctrlg
extern int16_t kbdm[KBD_MAX];   // recorded raw characters; changed by tgetc while recording
extern int16_t* kbdptr;         // next entry to record or play; changed by ctlxlp, ctlxe, tgetc
extern int16_t* kbdend;         // end of the recording; changed by ctlxlp, tgetc
extern int kbdrep;              // repetitions still to play; changed by ctlxe, tgetc

extern int gasave;              // auto-save interval in typed characters; changed by $asave
extern int gacount;             // characters left until the next auto-save; changed by
                                //   count_for_autosave (execute), $acount
extern int restflag;            // restricted mode (-r); changed by option (command line); startup
                                //   for a moment
extern int nullflag;            // -n: accepted, changes nothing (NUL bytes are always kept);
                                //   changed by option (command line)
extern int gflags;              // global flags: 1 = run the default startup file; changed by
                                //   $gflags
extern char pat[PAT_LEN];       // the search pattern; changed by prompt_for_pattern (searches,
                                //   replaces), isearch (add_char, run_isearch), $search, option
                                //   (-s)
extern int discmd;              // show messages and prompts; changed by $discmd, editor_start;
                                //   mlforce and ask_user for a moment
extern int mpresf;              // a message stands on the message line; changed by mlformat,
                                //   mlerase, mlrestore, updgar
extern int fillcol;             // fill column; changed by setfillcol, $fillcol
extern int tabsize;             // soft tab size; 0 = hard tabs; changed by tab (handle-tab)
extern int utf8mode;            // TRUE when text is UTF-8; changed by charinit, once at start
extern int (*abort_poll)();     // how interrupted looks for a typed abort key, or null; changed by
                                //   catch_abort_key
extern int tabmask;             // tab stop mask (tab width - 1); changed by $tab

// ---- Cursor motion and the mark ---------------------------------------------
extern int curgoal;             // goal column kept by a run of line motions ($target); changed by
                                //   take_goal, $target
extern int overlap;             // lines kept from the old page when paging; changed by $overlap

}  // namespace qv
