// The display's global state: what the driver lets the rest see of the
// terminal, `term` itself, the two screen images and the redisplay's working
// values.
// Each global says what it holds and which functions change it ("$name": the
// variable of that name, set from a macro). Included by display/display.h; each
// global is defined in the .cpp file of the part that owns it.
#pragma once

#include "display/display.h"

namespace qv {

// ---- Terminal driver --------------------------------------------------------
extern int eolexist;            // the terminal can erase to end of line; changed by tcapopen
                                //   (read_drawing_caps)
extern int revexist;            // the terminal has usable standout; changed by tcapopen
                                //   (read_drawing_caps)
extern char sres[SRES_LEN + 1];  // name of the present screen resolution; changed by tcapkopen

extern int kbdqp;               // TRUE when kbdq holds a character read ahead; changed by typahead,
                                //   ttgetc
extern unsigned char kbdq;      // the character read ahead; changed by typahead

extern int term_colours;        // palette colours the terminal shows (0: none, or NO_COLOR);
                                //   changed by tcapopen (read_face_caps)
extern int term_truecolour;     // the terminal takes 24-bit colours; changed by tcapopen
extern int paste_enabled;       // bracketed paste is turned on with the screen; changed by
                                //   tcapmodes
extern int mouse_capable;       // the terminal can report the mouse; changed by tcapmodes
extern int mouse_enabled;       // mouse reporting wanted with the screen ($mouse, TRUE at start);
                                //   changed by $mouse

extern terminal term;           // the terminal in use: its size and operations; size changed by
                                //   tcapopen, vtgrow, newsize, newwidth, fit_images; operations by
                                //   detach_terminal, uneat/reeat, $scroll, $tpause

// ---- Screen images ----------------------------------------------------------
extern video** vscreen;         // the virtual screen: what should be shown; allocated by vtgrow,
                                //   freed by vtfree; rows written by vtputc, vteeol and update
extern video** pscreen;         // the physical screen: what the terminal shows; allocated by
                                //   vtgrow, freed by vtfree; rows written by update as it sends
                                //   them

// ---- Redisplay state --------------------------------------------------------
extern face vtface;             // face vtputc stores with; changed by vtputfaced (0 after)
extern int vtrow;               // row where vtputc stores; changed by vtmove
extern int vtcol;               // column where vtputc stores; may be negative; changed by vtmove,
                                //   vtputc, vteeol, modeline
extern int currow;              // screen row of dot; changed by updpos (update)
extern int curcol;              // display column of dot in its line, unshifted; changed by updpos
                                //   (update)
extern int lbound;              // line column shown at screen column 0 of an extended line; changed
                                //   by updpos, updext
extern int taboff;              // added to vtcol when tab stops are computed; changed by updext
extern int scrflags;            // REDRAW_DELETED / REDRAW_INSERTED hints of one update; changed by
                                //   update_window, reframe, updupd
extern int displaying;          // TRUE while update runs; changed by update
extern int redisplay_deferred;  // commands ran without a redisplay (input was waiting); set by
                                //   redisplay_unless_pending, cleared by update
extern int screen_drawn;         // updgar has drawn the whole screen once; set by updgar, cleared
                                //   by display_reset
extern int scrollcount;         // lines a window jumps when dot leaves it by one; changed by $jump
extern int chg_width;           // width noted by a size change during update; 0 none; changed by
                                //   newscreensize, spawncli
extern int chg_height;          // height noted likewise; 0 none; changed by newscreensize, spawncli
extern int showpos;             // mode lines show "L<line> C<column>" of dot; changed by $showpos
extern int flickcode;           // $flicker, stored only; changed by $flicker

// ---- Message line -----------------------------------------------------------
extern int ttrow;               // terminal cursor row as believed; -1/999 unknown; changed by
                                //   movecursor, scrscroll, tcapclose, ttopen
extern int ttcol;               // terminal cursor column as believed; changed by movecursor,
                                //   mlputc, mlrubout, scrscroll, send (updateline), the prompt
                                //   echo, tcapclose, ttopen

extern void (*mlrepaint)();     // redraws the prompt in progress after a size change, or null;
                                //   changed by prompt_shown (set while a prompt stands, cleared
                                //   after)

}  // namespace qv
