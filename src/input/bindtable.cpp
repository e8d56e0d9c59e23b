// The command name table and the default key bindings: one row per command
// (its name, its function and what it does) and one row per default key. The
// rows are constexpr and checked below at compile time; keytab starts as a
// copy of default_keytab (init_keytab), the listings, completion and lookups
// read names.
#include "input/input.h"

#include <iterator>

#include "core/core.h"
#include "core/table_check.h"
#include "display/display.h"
#include "edit/edit.h"
#include "files/files.h"
#include "macro/macro.h"
#include "search/search.h"
#include "shell/shell.h"

namespace qv {

using namespace keys;

// Name completion offers runs of consecutive entries that share a beginning,
// so names that share a beginning stand together (checked below).
extern constexpr name_binding names[] = {
    {"abort-command", ctrlg, "abort the command, prompt or macro in progress"},
    {"add-mode", setmode, "add a mode to the current buffer"},
    {"add-global-mode", setgmode, "add a mode to the modes of new buffers"},
    {"apropos", apro, "list the commands whose names contain a text"},
    {"backward-character", backchar, "move back a character"},
    {"begin-macro", ctlxlp, "start recording a keyboard macro"},
    {"beginning-of-file", gotobob, "move to the start of the buffer"},
    {"beginning-of-line", gotobol, "move to the start of the line"},
    {"bind-to-key", bindtokey, "bind a key to a command"},
    {"buffer-position", showcpos, "show the line, column and size at the cursor"},
    {"case-region-lower", lowerregion, "lower-case the region"},
    {"case-region-upper", upperregion, "upper-case the region"},
    {"case-word-capitalize", capword, "capitalise the next word"},
    {"case-word-lower", lowerword, "lower-case the next word"},
    {"case-word-upper", upperword, "upper-case the next word"},
    {"change-file-name", filename, "change the file name of the buffer"},
    {"change-screen-size", newsize, "set the number of screen rows"},
    {"change-screen-width", newwidth, "set the number of screen columns"},
    {"clear-and-redraw", refresh, "redraw the whole screen"},
    {"clear-message-line", clrmes, "erase the message line"},
    {"copy-region", copyregion, "copy the region into the kill buffer"},
    {"count-words", wordcount, "count the words, characters and lines of the region"},
    {"ctlx-prefix", cex, "the ^X prefix key"},
    {"delete-blank-lines", deblank, "delete the blank lines around the cursor"},
    {"delete-buffer", killbuffer, "delete a buffer"},
    {"delete-mode", delmode, "remove a mode from the current buffer"},
    {"delete-global-mode", delgmode, "remove a mode from the modes of new buffers"},
    {"delete-next-character", forwdel, "delete the character at the cursor"},
    {"delete-next-word", delfword, "delete to the end of the word"},
    {"delete-other-windows", onlywind, "make this window the only one"},
    {"delete-previous-character", backdel, "delete the character before the cursor"},
    {"delete-previous-word", delbword, "delete to the start of the word"},
    {"delete-window", delwind, "delete this window"},
    {"describe-bindings", desbind, "list every command with its keys"},
    {"describe-key", deskey, "name the command a key runs"},
    {"detab-line", detab, "turn the tabs of lines into spaces"},
    {"end-macro", ctlxrp, "stop recording the keyboard macro"},
    {"end-of-file", gotoeob, "move to the end of the buffer"},
    {"end-of-line", gotoeol, "move to the end of the line"},
    {"entab-line", entab, "turn runs of spaces in lines into tabs"},
    {"exchange-point-and-mark", swapmark, "swap the cursor and the mark"},
    {"execute-buffer", execbuf, "run the lines of a buffer as commands"},
    {"execute-command-line", execcmd, "run one typed command line"},
    {"execute-file", execfile, "run the lines of a file as commands"},
    {"execute-macro", ctlxe, "play the keyboard macro back"},
    {"execute-macro-1", cbuf1, "run macro 1"},
    {"execute-macro-2", cbuf2, "run macro 2"},
    {"execute-macro-3", cbuf3, "run macro 3"},
    {"execute-macro-4", cbuf4, "run macro 4"},
    {"execute-macro-5", cbuf5, "run macro 5"},
    {"execute-macro-6", cbuf6, "run macro 6"},
    {"execute-macro-7", cbuf7, "run macro 7"},
    {"execute-macro-8", cbuf8, "run macro 8"},
    {"execute-macro-9", cbuf9, "run macro 9"},
    {"execute-macro-10", cbuf10, "run macro 10"},
    {"execute-macro-11", cbuf11, "run macro 11"},
    {"execute-macro-12", cbuf12, "run macro 12"},
    {"execute-macro-13", cbuf13, "run macro 13"},
    {"execute-macro-14", cbuf14, "run macro 14"},
    {"execute-macro-15", cbuf15, "run macro 15"},
    {"execute-macro-16", cbuf16, "run macro 16"},
    {"execute-macro-17", cbuf17, "run macro 17"},
    {"execute-macro-18", cbuf18, "run macro 18"},
    {"execute-macro-19", cbuf19, "run macro 19"},
    {"execute-macro-20", cbuf20, "run macro 20"},
    {"execute-macro-21", cbuf21, "run macro 21"},
    {"execute-macro-22", cbuf22, "run macro 22"},
    {"execute-macro-23", cbuf23, "run macro 23"},
    {"execute-macro-24", cbuf24, "run macro 24"},
    {"execute-macro-25", cbuf25, "run macro 25"},
    {"execute-macro-26", cbuf26, "run macro 26"},
    {"execute-macro-27", cbuf27, "run macro 27"},
    {"execute-macro-28", cbuf28, "run macro 28"},
    {"execute-macro-29", cbuf29, "run macro 29"},
    {"execute-macro-30", cbuf30, "run macro 30"},
    {"execute-macro-31", cbuf31, "run macro 31"},
    {"execute-macro-32", cbuf32, "run macro 32"},
    {"execute-macro-33", cbuf33, "run macro 33"},
    {"execute-macro-34", cbuf34, "run macro 34"},
    {"execute-macro-35", cbuf35, "run macro 35"},
    {"execute-macro-36", cbuf36, "run macro 36"},
    {"execute-macro-37", cbuf37, "run macro 37"},
    {"execute-macro-38", cbuf38, "run macro 38"},
    {"execute-macro-39", cbuf39, "run macro 39"},
    {"execute-macro-40", cbuf40, "run macro 40"},
    {"execute-named-command", namedcmd, "run a command by name"},
    {"execute-procedure", execproc, "run a stored procedure"},
    {"execute-program", execprg, "run a program"},
    {"exit-ovrex", quit, "leave the editor, asking about changed buffers"},
    {"fill-paragraph", fillpara, "fill the paragraph to the fill column"},
    {"filter-buffer", filter, "pass the buffer through a shell command"},
    {"find-file", filefind, "edit a file in a buffer of its own"},
    {"forward-character", forwchar, "move forward a character"},
    {"goto-line", gotoline, "move to a line by number"},
    {"goto-matching-fence", getfence, "move to the fence that matches the one at the cursor"},
    {"grow-window", enlargewind, "make this window taller"},
    {"handle-tab", tab, "insert a tab; with a count, set the tab width"},
    {"hunt-forward", forwhunt, "search forward again for the last pattern"},
    {"hunt-backward", backhunt, "search backward again for the last pattern"},
    {"help", help, "show the help file in a window"},
    {"i-shell", spawncli, "run an interactive shell"},
    {"incremental-search", fisearch, "search forward while the pattern is typed"},
    {"insert-file", insfile, "insert a file at the cursor"},
    {"insert-space", insspace, "insert a space after the cursor"},
    {"insert-string", istring, "insert a text at the cursor"},
    {"justify-paragraph", justpara, "fill the paragraph with the cursor's column as its margin"},
    {"kill-paragraph", killpara, "kill the paragraph"},
    {"kill-region", killregion, "kill the region"},
    {"kill-to-end-of-line", killtext, "kill to the end of the line"},
    {"list-buffers", listbuffers, "list the buffers in a window"},
    {"meta-prefix", meta, "the meta prefix key"},
    {"move-window-down", mvdnwind, "scroll the window down a line"},
    {"move-window-up", mvupwind, "scroll the window up a line"},
    {"name-buffer", namebuffer, "rename the current buffer"},
    {"newline", newline, "break the line at the cursor"},
    {"newline-and-indent", indent, "break the line and indent as the line before"},
    {"next-buffer", nextbuffer, "switch to the next buffer"},
    {"next-line", forwline, "move to the next line"},
    {"next-page", forwpage, "move forward a page"},
    {"next-paragraph", gotoeop, "move to the end of the paragraph"},
    {"next-window", nextwind, "move to the next window"},
    {"next-word", forwword, "move forward a word"},
    {"nop", nullproc, "do nothing"},
    {"open-line", openline, "open a new line after the cursor"},
    {"overwrite-string", ovstring, "write a text over the text at the cursor"},
    {"pipe-command", pipecmd, "show a shell command's output in a buffer"},
    {"previous-line", backline, "move to the previous line"},
    {"previous-page", backpage, "move back a page"},
    {"previous-paragraph", gotobop, "move to the start of the paragraph"},
    {"previous-window", prevwind, "move to the previous window"},
    {"previous-word", backword, "move back a word"},
    {"query-replace-string", qreplace, "replace a text, asking at each match"},
    {"quick-exit", quickexit, "save every changed buffer and leave"},
    {"quote-character", quote, "insert the next key as it is"},
    {"read-file", fileread, "replace the buffer with a file"},
    {"redraw-display", reposition, "move the cursor's line to a row of the window"},
    {"resize-window", resize, "give this window a number of rows"},
    {"restore-window", restwnd, "go back to the window saved by save-window"},
    {"replace-string", sreplace, "replace a text everywhere after the cursor"},
    {"reverse-incremental-search", risearch, "search backward while the pattern is typed"},
    {"run", execproc, "run a stored procedure"},
    {"save-file", filesave, "save the buffer to its file"},
    {"save-window", savewnd, "remember this window for restore-window"},
    {"scroll-next-up", scrnextup, "scroll the next window up a page"},
    {"scroll-next-down", scrnextdw, "scroll the next window down a page"},
    {"search-forward", forwsearch, "search forward for a text"},
    {"search-reverse", backsearch, "search backward for a text"},
    {"select-buffer", usebuffer, "switch to a buffer by name"},
    {"set", setvar, "set a variable"},
    {"set-encryption-key", setkey, "set the key of the buffer's cipher"},
    {"set-fill-column", setfillcol, "set the fill column"},
    {"set-mark", setmark, "set the mark at the cursor"},
    {"shell-command", spawn, "run a shell command"},
    {"shrink-window", shrinkwind, "make this window shorter"},
    {"split-current-window", splitwind, "split this window in two"},
    {"store-macro", storemac, "store the lines that follow as a numbered macro"},
    {"store-procedure", storeproc, "store the lines that follow as a named procedure"},
    {"suspend-ovrex", bktoshell, "suspend the editor to the shell"},
    {"transpose-characters", twiddle, "swap the character at the cursor with the one before"},
    {"trim-line", trim, "remove trailing white space from lines"},
    {"unbind-key", unbindkey, "remove the binding of a key"},
    {"universal-argument", unarg, "the numeric argument key"},
    {"unmark-buffer", unmark, "mark the buffer as unchanged"},
    {"update-screen", upscreen, "bring the screen up to date"},
    {"view-file", viewfile, "view a file in a read-only buffer"},
    {"wrap-word", wrapword, "wrap the word before the cursor to a new line"},
    {"write-file", filewrite, "write the buffer to a file of a new name"},
    {"write-message", writemsg, "show a text on the message line"},
    {"yank", yank, "insert the text last killed"},
    {"", nullptr, ""},
};

extern constexpr key_binding default_keytab[] = {
    {ctrl('A'), gotobol},
    {ctrl('B'), backchar},
    {ctrl('C'), insspace},
    {ctrl('D'), forwdel},
    {ctrl('E'), gotoeol},
    {ctrl('F'), forwchar},
    {ctrl('G'), ctrlg},
    {ctrl('H'), backdel},
    {ctrl('I'), tab},
    {ctrl('J'), indent},
    {ctrl('K'), killtext},
    {ctrl('L'), refresh},
    {ctrl('M'), newline},
    {ctrl('N'), forwline},
    {ctrl('O'), openline},
    {ctrl('P'), backline},
    {ctrl('Q'), quote},
    {ctrl('R'), backsearch},
    {ctrl('S'), forwsearch},
    {ctrl('T'), twiddle},
    {ctrl('U'), unarg},
    {ctrl('V'), forwpage},
    {ctrl('W'), killregion},
    {ctrl('X'), cex},
    {ctrl('Y'), yank},
    {ctrl('Z'), backpage},
    {ctrl(']'), meta},
    {ctlx(ctrl('B')), listbuffers},
    {ctlx(ctrl('C')), quit},
    {ctlx(ctrl('A')), detab},
    {ctlx(ctrl('D')), filesave},
    {ctlx(ctrl('E')), entab},
    {ctlx(ctrl('F')), filefind},
    {ctlx(ctrl('I')), insfile},
    {ctlx(ctrl('L')), lowerregion},
    {ctlx(ctrl('M')), delmode},
    {ctlx(ctrl('N')), mvdnwind},
    {ctlx(ctrl('O')), deblank},
    {ctlx(ctrl('P')), mvupwind},
    {ctlx(ctrl('R')), fileread},
    {ctlx(ctrl('S')), filesave},
    {ctlx(ctrl('T')), trim},
    {ctlx(ctrl('U')), upperregion},
    {ctlx(ctrl('V')), viewfile},
    {ctlx(ctrl('W')), filewrite},
    {ctlx(ctrl('X')), swapmark},
    {ctlx(ctrl('Z')), shrinkwind},
    {ctlx('?'), deskey},
    {ctlx('!'), spawn},
    {ctlx('@'), pipecmd},
    {ctlx('#'), filter},
    {ctlx('$'), execprg},
    {ctlx('='), showcpos},
    {ctlx('('), ctlxlp},
    {ctlx(')'), ctlxrp},
    {ctlx('^'), enlargewind},
    {ctlx('0'), delwind},
    {ctlx('1'), onlywind},
    {ctlx('2'), splitwind},
    {ctlx('A'), setvar},
    {ctlx('B'), usebuffer},
    {ctlx('C'), spawncli},
    {ctlx('D'), bktoshell},
    {ctlx('E'), ctlxe},
    {ctlx('F'), setfillcol},
    {ctlx('K'), killbuffer},
    {ctlx('M'), setmode},
    {ctlx('N'), filename},
    {ctlx('O'), nextwind},
    {ctlx('P'), prevwind},
    {ctlx('Q'), quote},
    {ctlx('R'), risearch},
    {ctlx('S'), fisearch},
    {ctlx('W'), resize},
    {ctlx('X'), nextbuffer},
    {ctlx('Z'), enlargewind},
    {meta(ctrl('C')), wordcount},
    {meta(ctrl('D')), newsize},
    {meta(ctrl('E')), execproc},
    {meta(ctrl('F')), getfence},
    {meta(ctrl('H')), delbword},
    {meta(ctrl('K')), unbindkey},
    {meta(ctrl('L')), reposition},
    {meta(ctrl('M')), delgmode},
    {meta(ctrl('N')), namebuffer},
    {meta(ctrl('R')), qreplace},
    {meta(ctrl('S')), newsize},
    {meta(ctrl('T')), newwidth},
    {meta(ctrl('V')), scrnextdw},
    {meta(ctrl('W')), killpara},
    {meta(ctrl('Z')), scrnextup},
    {meta(' '), setmark},
    {meta('?'), help},
    {meta('!'), reposition},
    {meta('.'), setmark},
    {meta('>'), gotoeob},
    {meta('<'), gotobob},
    {meta('~'), unmark},
    {meta('A'), apro},
    {meta('B'), backword},
    {meta('C'), capword},
    {meta('D'), delfword},
    {meta('E'), setkey},
    {meta('F'), forwword},
    {meta('G'), gotoline},
    {meta('J'), justpara},
    {meta('K'), bindtokey},
    {meta('L'), lowerword},
    {meta('M'), setgmode},
    {meta('N'), gotoeop},
    {meta('P'), gotobop},
    {meta('Q'), fillpara},
    {meta('R'), sreplace},
    {meta('S'), forwsearch},
    {meta('U'), upperword},
    {meta('V'), backpage},
    {meta('W'), copyregion},
    {meta('X'), namedcmd},
    {meta('Z'), quickexit},
    {meta(DEL), delbword},
    {fn('1'), fisearch},
    {fn('2'), yank},
    {fn('3'), killregion},
    {fn('4'), setmark},
    {fn('5'), backpage},
    {fn('6'), forwpage},
    {fn('A'), backline},
    {fn('B'), forwline},
    {fn('C'), forwchar},
    {fn('D'), backchar},
    {fn('c'), meta},
    {fn('d'), backchar},
    {fn('e'), forwline},
    {fn('f'), gotobob},
    {fn('h'), help},
    {fn('i'), cex},
    {DEL, backdel},
    // The hook keys: ordinary rows, run by the main loop at fixed moments.
    {HOOK_WRAP, wrapword},
    {HOOK_COMMAND, nullproc},
    {HOOK_READ, nullproc},
    {HOOK_WINDOW, nullproc},
};

key_binding keytab[NBINDS];

// ---- What the rows promise, checked at compile time ----------------------------
namespace {

using namespace table_check;

constexpr int name_rows = static_cast<int>(std::size(names)) - 1;  // the terminator aside
constexpr int key_rows = static_cast<int>(std::size(default_keytab));

static_assert(name_rows == NAMES_COUNT, "NAMES_COUNT counts the rows of names");
static_assert(key_rows == DEFAULT_BINDINGS, "DEFAULT_BINDINGS counts the rows of default_keytab");
static_assert(DEFAULT_BINDINGS < NBINDS, "keytab holds the default bindings and its terminator");

static_assert(names[name_rows].command_fn == nullptr && names[name_rows].name[0] == '\0',
              "names ends with its terminator");
static_assert(first_failing(names, name_rows,
                            [](const name_binding& nb) {
                              return nb.command_fn != nullptr && is_lower_name(nb.name) &&
                                     nb.help != nullptr && nb.help[0] != '\0';
                            }) == NO_BAD_ROW,
              "every command has a function, a lower-case name of words joined by \"-\" and its help");
static_assert(first_duplicate_name(names, name_rows, [](const name_binding& nb) { return nb.name; }) ==
                  NO_BAD_ROW,
              "no command name occurs twice");

// execute-macro-1 ... execute-macro-40, compared only by what comes before the
// number: the numbers stand in numeric order, so execute-macro-10 is not next
// to execute-macro-1 and that one beginning is allowed to be broken.
constexpr const char MACRO_PREFIX[] = "execute-macro-";
constexpr int MACRO_PREFIX_LEN = static_cast<int>(std::size(MACRO_PREFIX)) - 1;

constexpr int macro_number(const char* name) {
  if (common_prefix(name, MACRO_PREFIX) != MACRO_PREFIX_LEN) return 0;
  int n = 0;
  for (const char* p = name + MACRO_PREFIX_LEN; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') return 0;
    n = 10 * n + (*p - '0');
  }
  return n;
}

constexpr int shared_beginning(const char* a, const char* b) {
  if (macro_number(a) != 0 && macro_number(b) != 0) return MACRO_PREFIX_LEN;
  return common_prefix(a, b);
}

// Completion offers the run of consecutive names that begin with the typed
// text, so every set of names sharing a beginning must stand together: from
// each row on, the beginning shared with the rows after it never grows. The
// first row j where it does is returned.
constexpr int first_row_out_of_its_group() {
  for (int i = 0; i < name_rows; ++i) {
    for (int j = i + 2; j < name_rows; ++j) {
      if (shared_beginning(names[i].name, names[j].name) >
          shared_beginning(names[i].name, names[j - 1].name))
        return j;
    }
  }
  return NO_BAD_ROW;
}
static_assert(first_row_out_of_its_group() == NO_BAD_ROW,
              "names that share a beginning stand together, for completion");

// The numbered macros stand together in numeric order, one per macro buffer.
constexpr int first_misnumbered_macro() {
  int first = 0;
  while (first < name_rows && macro_number(names[first].name) != 1) ++first;
  for (int m = 1; m <= MACRO_COUNT; ++m) {
    if (first + m - 1 >= name_rows || macro_number(names[first + m - 1].name) != m) return first + m - 1;
  }
  return NO_BAD_ROW;
}
static_assert(first_misnumbered_macro() == NO_BAD_ROW, "execute-macro-1 to -40 stand in numeric order");

constexpr bool has_name(command_function fn) {
  for (int i = 0; i < name_rows; ++i)
    if (names[i].command_fn == fn) return true;
  return false;
}

// A key that macros and startup files can name: its printed form reads back as
// the same code. ^X alone prints as "^X", which reads as the prefix (with ^@).
constexpr bool reads_back(int c) {
  char seq[KEY_NAME_LEN] = {};
  cmdstr(c, seq);
  return stock(seq) == c || c == ctrl('X');
}

static_assert(first_failing(default_keytab, key_rows,
                            [](const key_binding& kb) {
                              return kb.command_fn != nullptr && kb.key_code > 0 && kb.key_code <= 0xFFF;
                            }) == NO_BAD_ROW,
              "every default key is a key code with a command");
static_assert(first_duplicate(default_keytab, key_rows, [](const key_binding& kb) { return kb.key_code; }) ==
                  NO_BAD_ROW,
              "no key code is bound twice");
static_assert(first_failing(default_keytab, key_rows,
                            [](const key_binding& kb) { return has_name(kb.command_fn); }) == NO_BAD_ROW,
              "every bound command has a name, so the listings show its keys");
static_assert(first_failing(default_keytab, key_rows,
                            [](const key_binding& kb) { return reads_back(kb.key_code); }) == NO_BAD_ROW,
              "every default key reads back from its printed form");

}  // namespace

}  // namespace qv
