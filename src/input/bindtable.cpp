// The command name table and the default key bindings.
#include "input/input.h"

#include "core/core.h"
#include "core/undo.h"
#include "display/display.h"
#include "edit/edit.h"
#include "files/files.h"
#include "macro/macro.h"
#include "search/search.h"
#include "shell/shell.h"

namespace qv {

// Name completion offers runs of consecutive entries that share a beginning,
// so names that share a beginning stand together.
const name_binding names[NAMES_COUNT + 1] = {
    {"abort-command", ctrlg},
    {"add-mode", setmode},
    {"add-global-mode", setgmode},
    {"apropos", apro},
    {"backward-character", backchar},
    {"begin-macro", ctlxlp},
    {"beginning-of-file", gotobob},
    {"beginning-of-line", gotobol},
    {"bind-to-key", bindtokey},
    {"buffer-position", showcpos},
    {"case-region-lower", lowerregion},
    {"case-region-upper", upperregion},
    {"case-word-capitalize", capword},
    {"case-word-lower", lowerword},
    {"case-word-upper", upperword},
    {"change-file-name", filename},
    {"change-screen-size", newsize},
    {"change-screen-width", newwidth},
    {"clear-and-redraw", refresh},
    {"clear-message-line", clrmes},
    {"copy-region", copyregion},
    {"count-words", wordcount},
    {"ctlx-prefix", cex},
    {"delete-blank-lines", deblank},
    {"delete-buffer", killbuffer},
    {"delete-mode", delmode},
    {"delete-global-mode", delgmode},
    {"delete-next-character", forwdel},
    {"delete-next-word", delfword},
    {"delete-other-windows", onlywind},
    {"delete-previous-character", backdel},
    {"delete-previous-word", delbword},
    {"delete-window", delwind},
    {"describe-bindings", desbind},
    {"describe-key", deskey},
    {"detab-line", detab},
    {"end-macro", ctlxrp},
    {"end-of-file", gotoeob},
    {"end-of-line", gotoeol},
    {"entab-line", entab},
    {"exchange-point-and-mark", swapmark},
    {"execute-buffer", execbuf},
    {"execute-command-line", execcmd},
    {"execute-file", execfile},
    {"execute-macro", ctlxe},
    {"execute-macro-1", cbuf1},
    {"execute-macro-2", cbuf2},
    {"execute-macro-3", cbuf3},
    {"execute-macro-4", cbuf4},
    {"execute-macro-5", cbuf5},
    {"execute-macro-6", cbuf6},
    {"execute-macro-7", cbuf7},
    {"execute-macro-8", cbuf8},
    {"execute-macro-9", cbuf9},
    {"execute-macro-10", cbuf10},
    {"execute-macro-11", cbuf11},
    {"execute-macro-12", cbuf12},
    {"execute-macro-13", cbuf13},
    {"execute-macro-14", cbuf14},
    {"execute-macro-15", cbuf15},
    {"execute-macro-16", cbuf16},
    {"execute-macro-17", cbuf17},
    {"execute-macro-18", cbuf18},
    {"execute-macro-19", cbuf19},
    {"execute-macro-20", cbuf20},
    {"execute-macro-21", cbuf21},
    {"execute-macro-22", cbuf22},
    {"execute-macro-23", cbuf23},
    {"execute-macro-24", cbuf24},
    {"execute-macro-25", cbuf25},
    {"execute-macro-26", cbuf26},
    {"execute-macro-27", cbuf27},
    {"execute-macro-28", cbuf28},
    {"execute-macro-29", cbuf29},
    {"execute-macro-30", cbuf30},
    {"execute-macro-31", cbuf31},
    {"execute-macro-32", cbuf32},
    {"execute-macro-33", cbuf33},
    {"execute-macro-34", cbuf34},
    {"execute-macro-35", cbuf35},
    {"execute-macro-36", cbuf36},
    {"execute-macro-37", cbuf37},
    {"execute-macro-38", cbuf38},
    {"execute-macro-39", cbuf39},
    {"execute-macro-40", cbuf40},
    {"execute-named-command", namedcmd},
    {"execute-procedure", execproc},
    {"execute-program", execprg},
    {"exit-ovrex", quit},
    {"fill-paragraph", fillpara},
    {"filter-buffer", filter},
    {"find-file", filefind},
    {"forward-character", forwchar},
    {"goto-line", gotoline},
    {"goto-matching-fence", getfence},
    {"grow-window", enlargewind},
    {"handle-tab", tab},
    {"hunt-forward", forwhunt},
    {"hunt-backward", backhunt},
    {"help", help},
    {"i-shell", spawncli},
    {"incremental-search", fisearch},
    {"insert-file", insfile},
    {"insert-space", insspace},
    {"insert-string", istring},
    {"justify-paragraph", justpara},
    {"kill-paragraph", killpara},
    {"kill-region", killregion},
    {"kill-to-end-of-line", killtext},
    {"list-buffers", listbuffers},
    {"meta-prefix", meta},
    {"move-window-down", mvdnwind},
    {"move-window-up", mvupwind},
    {"name-buffer", namebuffer},
    {"newline", newline},
    {"newline-and-indent", indent},
    {"next-buffer", nextbuffer},
    {"next-line", forwline},
    {"next-page", forwpage},
    {"next-paragraph", gotoeop},
    {"next-window", nextwind},
    {"next-word", forwword},
    {"nop", nullproc},
    {"open-line", openline},
    {"overwrite-string", ovstring},
    {"pipe-command", pipecmd},
    {"previous-line", backline},
    {"previous-page", backpage},
    {"previous-paragraph", gotobop},
    {"previous-window", prevwind},
    {"previous-word", backword},
    {"query-replace-string", qreplace},
    {"quick-exit", quickexit},
    {"quote-character", quote},
    {"read-file", fileread},
    {"redo", redo},
    {"redraw-display", reposition},
    {"resize-window", resize},
    {"restore-window", restwnd},
    {"replace-string", sreplace},
    {"reverse-incremental-search", risearch},
    {"run", execproc},
    {"save-file", filesave},
    {"save-window", savewnd},
    {"scroll-next-up", scrnextup},
    {"scroll-next-down", scrnextdw},
    {"search-forward", forwsearch},
    {"search-reverse", backsearch},
    {"select-buffer", usebuffer},
    {"set", setvar},
    {"set-encryption-key", setkey},
    {"set-fill-column", setfillcol},
    {"set-mark", setmark},
    {"shell-command", spawn},
    {"shrink-window", shrinkwind},
    {"split-current-window", splitwind},
    {"store-macro", storemac},
    {"store-procedure", storeproc},
    {"suspend-ovrex", bktoshell},
    {"transpose-characters", twiddle},
    {"trim-line", trim},
    {"unbind-key", unbindkey},
    {"undo", undo},
    {"universal-argument", unarg},
    {"unmark-buffer", unmark},
    {"update-screen", upscreen},
    {"view-file", viewfile},
    {"wrap-word", wrapword},
    {"write-file", filewrite},
    {"write-message", writemsg},
    {"yank", yank},
    {"", nullptr},
};

// A key code is the character plus prefix bits: 0x100 for control, 0x200 for meta, 0x400 for ^X
// and 0x800 for function keys. So ^X^S is 0x400 + 0x100 + 0x53 = 0x553. Each code may stand here
// once, since find_binding stops at the first match, but a command may have several keys. Rows
// left out of the list are zero, and their null function ends the copy in init_keytab. The rows
// for ^G, ^U and ^X repeat abortc, reptc and ctlxc, so change both together. The 0xA43, 0xA52,
// 0xA57 and 0xA58 rows are the HOOK_ codes, not typed keys.
const key_binding default_keytab[DEFAULT_BINDINGS] = {
    {0x141, gotobol},                   // ^A
    {0x142, backchar},                  // ^B
    {0x143, insspace},                  // ^C
    {0x144, forwdel},                   // ^D
    {0x145, gotoeol},                   // ^E
    {0x146, forwchar},                  // ^F
    {0x147, ctrlg},                     // ^G
    {0x148, backdel},                   // ^H
    {0x149, tab},                       // ^I
    {0x14A, indent},                    // ^J
    {0x14B, killtext},                  // ^K
    {0x14C, refresh},                   // ^L
    {0x14D, newline},                   // ^M
    {0x14E, forwline},                  // ^N
    {0x14F, openline},                  // ^O
    {0x150, backline},                  // ^P
    {0x151, quote},                     // ^Q
    {0x152, backsearch},                // ^R
    {0x153, forwsearch},                // ^S
    {0x154, twiddle},                   // ^T
    {0x155, unarg},                     // ^U
    {0x156, forwpage},                  // ^V
    {0x157, killregion},                // ^W
    {0x158, cex},                       // ^X
    {0x159, yank},                      // ^Y
    {0x15A, backpage},                  // ^Z
    {0x15D, meta},                      // ^]
    {0x542, listbuffers},               // ^X^B
    {0x543, quit},                      // ^X^C
    {0x541, detab},                     // ^X^A
    {0x544, filesave},                  // ^X^D
    {0x545, entab},                     // ^X^E
    {0x546, filefind},                  // ^X^F
    {0x549, insfile},                   // ^X^I
    {0x54C, lowerregion},               // ^X^L
    {0x54D, delmode},                   // ^X^M
    {0x54E, mvdnwind},                  // ^X^N
    {0x54F, deblank},                   // ^X^O
    {0x550, mvupwind},                  // ^X^P
    {0x552, fileread},                  // ^X^R
    {0x553, filesave},                  // ^X^S
    {0x554, trim},                      // ^X^T
    {0x555, upperregion},               // ^X^U
    {0x556, viewfile},                  // ^X^V
    {0x557, filewrite},                 // ^X^W
    {0x558, swapmark},                  // ^X^X
    {0x55A, shrinkwind},                // ^X^Z
    {0x43F, deskey},                    // ^X?
    {0x421, spawn},                     // ^X!
    {0x440, pipecmd},                   // ^X@
    {0x423, filter},                    // ^X#
    {0x424, execprg},                   // ^X$
    {0x43D, showcpos},                  // ^X=
    {0x428, ctlxlp},                    // ^X(
    {0x429, ctlxrp},                    // ^X)
    {0x45E, enlargewind},               // ^X^
    {0x430, delwind},                   // ^X0
    {0x431, onlywind},                  // ^X1
    {0x432, splitwind},                 // ^X2
    {0x441, setvar},                    // ^XA
    {0x442, usebuffer},                 // ^XB
    {0x443, spawncli},                  // ^XC
    {0x444, bktoshell},                 // ^XD
    {0x445, ctlxe},                     // ^XE
    {0x446, setfillcol},                // ^XF
    {0x44B, killbuffer},                // ^XK
    {0x44D, setmode},                   // ^XM
    {0x44E, filename},                  // ^XN
    {0x44F, nextwind},                  // ^XO
    {0x450, prevwind},                  // ^XP
    {0x451, quote},                     // ^XQ
    {0x452, risearch},                  // ^XR
    {0x453, fisearch},                  // ^XS
    {0x457, resize},                    // ^XW
    {0x458, nextbuffer},                // ^XX
    {0x45A, enlargewind},               // ^XZ
    {0x343, wordcount},                 // M-^C
    {0x344, newsize},                   // M-^D
    {0x345, execproc},                  // M-^E
    {0x346, getfence},                  // M-^F
    {0x348, delbword},                  // M-^H
    {0x34B, unbindkey},                 // M-^K
    {0x34C, reposition},                // M-^L
    {0x34D, delgmode},                  // M-^M
    {0x34E, namebuffer},                // M-^N
    {0x352, qreplace},                  // M-^R
    {0x353, newsize},                   // M-^S
    {0x354, newwidth},                  // M-^T
    {0x356, scrnextdw},                 // M-^V
    {0x357, killpara},                  // M-^W
    {0x35A, scrnextup},                 // M-^Z
    {0x220, setmark},                   // M- followed by a space
    {0x23F, help},                      // M-?
    {0x221, reposition},                // M-!
    {0x22E, setmark},                   // M-.
    {0x23E, gotoeob},                   // M->
    {0x23C, gotobob},                   // M-<
    {0x27E, unmark},                    // M-~
    {0x241, apro},                      // M-A
    {0x242, backword},                  // M-B
    {0x243, capword},                   // M-C
    {0x244, delfword},                  // M-D
    {0x245, setkey},                    // M-E
    {0x246, forwword},                  // M-F
    {0x247, gotoline},                  // M-G
    {0x24A, justpara},                  // M-J
    {0x24B, bindtokey},                 // M-K
    {0x24C, lowerword},                 // M-L
    {0x24D, setgmode},                  // M-M
    {0x24E, gotoeop},                   // M-N
    {0x250, gotobop},                   // M-P
    {0x251, fillpara},                  // M-Q
    {0x252, sreplace},                  // M-R
    {0x253, forwsearch},                // M-S
    {0x255, upperword},                 // M-U
    {0x256, backpage},                  // M-V
    {0x257, copyregion},                // M-W
    {0x258, namedcmd},                  // M-X
    {0x25A, quickexit},                 // M-Z
    {0x27F, delbword},                  // M- followed by DEL
    {0x831, fisearch},                  // FN1
    {0x832, yank},                      // FN2
    {0x833, killregion},                // FN3
    {0x834, setmark},                   // FN4
    {0x835, backpage},                  // FN5
    {0x836, forwpage},                  // FN6
    {0x841, backline},                  // FNA
    {0x842, forwline},                  // FNB
    {0x843, forwchar},                  // FNC
    {0x844, backchar},                  // FND
    {0x863, meta},                      // FNc
    {0x864, backchar},                  // FNd
    {0x865, forwline},                  // FNe
    {0x866, gotobob},                   // FNf
    {0x868, help},                      // FNh
    {0x869, cex},                       // FNi
    {0x07F, backdel},                   // DEL (the character 0x7F itself)
    {0xA57, wrapword},                  // M-FNW
    {0xA43, nullproc},                  // M-FNC
    {0xA52, nullproc},                  // M-FNR
    {0xA58, nullproc},                  // M-FNX
    {0x15F, undo},                      // ^_ (what Ctrl-/ and Ctrl-_ send)
    {0x455, undo},                      // ^XU
    {0x25F, redo},                      // M-_
};

// Static storage starts zeroed, so before init_keytab runs the first slot already ends every scan
// and no key is bound. Bindings must stay packed from slot 0, because a gap would hide all that
// follows; unbindchar keeps this by moving the last entry into the hole, so the order of entries
// can change. bindtokey refuses a new key once NBINDS - 1 = 255 slots are used, which leaves the
// last of the 256 for the terminator. Replacing the command of a key already bound takes no slot
// and works even in a full table.
key_binding keytab[NBINDS];

}  // namespace qv
