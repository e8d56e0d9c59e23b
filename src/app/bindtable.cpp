// The command name table and the default key bindings: one row per command
// (its name, its function and what it does) and one row per default key. The
// rows are constexpr and checked below at compile time. The key reader and the
// prompts (input) reach them through default_keytab and names, which
// install_upcalls points here: keytab starts as a copy of default_key_table
// (init_keytab), the listings, completion and lookups read name_table.
//
// A new command is one row in name_table, placed so that names sharing a
// beginning stay together, and a row in default_key_table for each key it has
// by default; NAMES_COUNT and DEFAULT_BINDINGS (input.h) count the rows.
#include "input/input.h"

#include "app/app.h"
#include <iterator>

#include "core/core.h"
#include "core/undo.h"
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
extern constexpr name_binding name_table[] = {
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
    {"next-row", forwrow, "move to the next screen row"},
    {"next-window", nextwind, "move to the next window"},
    {"next-word", forwword, "move forward a word"},
    {"nop", nullproc, "do nothing"},
    {"open-line", openline, "open a new line after the cursor"},
    {"overwrite-string", ovstring, "write a text over the text at the cursor"},
    {"pipe-command", pipecmd, "show a shell command's output in a buffer"},
    {"previous-line", backline, "move to the previous line"},
    {"previous-page", backpage, "move back a page"},
    {"previous-paragraph", gotobop, "move to the start of the paragraph"},
    {"previous-row", backrow, "move to the previous screen row"},
    {"previous-window", prevwind, "move to the previous window"},
    {"previous-word", backword, "move back a word"},
    {"query-replace-string", qreplace, "replace a text, asking at each match"},
    {"quick-exit", quickexit, "save every changed buffer and leave"},
    {"quote-character", quote, "insert the next key as it is"},
    {"read-file", fileread, "replace the buffer with a file"},
    {"redo", redo, "make again what undo took back"},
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
    {"undo", undo, "take back the last change: one command, or a run of typed text"},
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

namespace {

// The command of a name in `names`, at compile time: a name that is not there
// stops the build at its row.
constexpr command_function cmd(const char* name) {
  // The scan goes from the top and the first row with the name gives the function, so the result
  // depends on no name standing twice. The range-for covers the whole array, terminator included,
  // which is why the test inside has to rule that row out.
  for (const name_binding& nb : name_table) {
    // The second test skips the terminator, whose name is empty and whose function is null.
    // Without it an empty name in a key row would match there and bind the key to a null function;
    // with it such a row falls through to the throw.
    if (table_check::same_text(nb.name, name) && nb.name[0] != '\0') return nb.command_fn;
  }
  // A constant expression may not reach a throw, and default_key_table is constexpr, so a misspelt
  // name is a compile error rather than an exception at start-up. Renaming a command in name_table
  // therefore breaks the build at each key row that still uses the old name, until those rows are
  // renamed too.
  throw "no command of that name";
}

}  // namespace

// Each default key with the command it runs, by the command's name.
extern constexpr key_binding default_key_table[] = {
    {ctrl('A'), cmd("beginning-of-line")},
    {ctrl('B'), cmd("backward-character")},
    {ctrl('C'), cmd("insert-space")},
    {ctrl('D'), cmd("delete-next-character")},
    {ctrl('E'), cmd("end-of-line")},
    {ctrl('F'), cmd("forward-character")},
    {ctrl('G'), cmd("abort-command")},
    {ctrl('H'), cmd("delete-previous-character")},
    {ctrl('I'), cmd("handle-tab")},
    {ctrl('J'), cmd("newline-and-indent")},
    {ctrl('K'), cmd("kill-to-end-of-line")},
    {ctrl('L'), cmd("clear-and-redraw")},
    {ctrl('M'), cmd("newline")},
    {ctrl('N'), cmd("next-line")},
    {ctrl('O'), cmd("open-line")},
    {ctrl('P'), cmd("previous-line")},
    {ctrl('Q'), cmd("quote-character")},
    {ctrl('R'), cmd("search-reverse")},
    {ctrl('S'), cmd("search-forward")},
    {ctrl('T'), cmd("transpose-characters")},
    {ctrl('U'), cmd("universal-argument")},
    {ctrl('V'), cmd("next-page")},
    {ctrl('W'), cmd("kill-region")},
    {ctrl('X'), cmd("ctlx-prefix")},
    {ctrl('Y'), cmd("yank")},
    {ctrl('Z'), cmd("previous-page")},
    {ctrl(']'), cmd("meta-prefix")},
    {ctlx(ctrl('B')), cmd("list-buffers")},
    {ctlx(ctrl('C')), cmd("exit-ovrex")},
    {ctlx(ctrl('A')), cmd("detab-line")},
    {ctlx(ctrl('D')), cmd("save-file")},
    {ctlx(ctrl('E')), cmd("entab-line")},
    {ctlx(ctrl('F')), cmd("find-file")},
    {ctlx(ctrl('I')), cmd("insert-file")},
    {ctlx(ctrl('J')), cmd("next-row")},
    {ctlx(ctrl('K')), cmd("previous-row")},
    {ctlx(ctrl('L')), cmd("case-region-lower")},
    {ctlx(ctrl('M')), cmd("delete-mode")},
    {ctlx(ctrl('N')), cmd("move-window-down")},
    {ctlx(ctrl('O')), cmd("delete-blank-lines")},
    {ctlx(ctrl('P')), cmd("move-window-up")},
    {ctlx(ctrl('R')), cmd("read-file")},
    {ctlx(ctrl('S')), cmd("save-file")},
    {ctlx(ctrl('T')), cmd("trim-line")},
    {ctlx(ctrl('U')), cmd("case-region-upper")},
    {ctlx(ctrl('V')), cmd("view-file")},
    {ctlx(ctrl('W')), cmd("write-file")},
    {ctlx(ctrl('X')), cmd("exchange-point-and-mark")},
    {ctlx(ctrl('Z')), cmd("shrink-window")},
    {ctlx('?'), cmd("describe-key")},
    {ctlx('!'), cmd("shell-command")},
    {ctlx('@'), cmd("pipe-command")},
    {ctlx('#'), cmd("filter-buffer")},
    {ctlx('$'), cmd("execute-program")},
    {ctlx('='), cmd("buffer-position")},
    {ctlx('('), cmd("begin-macro")},
    {ctlx(')'), cmd("end-macro")},
    {ctlx('^'), cmd("grow-window")},
    {ctlx('0'), cmd("delete-window")},
    {ctlx('1'), cmd("delete-other-windows")},
    {ctlx('2'), cmd("split-current-window")},
    {ctlx('A'), cmd("set")},
    {ctlx('B'), cmd("select-buffer")},
    {ctlx('C'), cmd("i-shell")},
    {ctlx('D'), cmd("suspend-ovrex")},
    {ctlx('E'), cmd("execute-macro")},
    {ctlx('F'), cmd("set-fill-column")},
    {ctlx('K'), cmd("delete-buffer")},
    {ctlx('M'), cmd("add-mode")},
    {ctlx('N'), cmd("change-file-name")},
    {ctlx('O'), cmd("next-window")},
    {ctlx('P'), cmd("previous-window")},
    {ctlx('Q'), cmd("quote-character")},
    {ctlx('R'), cmd("reverse-incremental-search")},
    {ctlx('S'), cmd("incremental-search")},
    {ctlx('W'), cmd("resize-window")},
    {ctlx('X'), cmd("next-buffer")},
    {ctlx('Z'), cmd("grow-window")},
    {meta(ctrl('C')), cmd("count-words")},
    {meta(ctrl('D')), cmd("change-screen-size")},
    {meta(ctrl('E')), cmd("execute-procedure")},
    {meta(ctrl('F')), cmd("goto-matching-fence")},
    {meta(ctrl('H')), cmd("delete-previous-word")},
    {meta(ctrl('K')), cmd("unbind-key")},
    {meta(ctrl('L')), cmd("redraw-display")},
    {meta(ctrl('M')), cmd("delete-global-mode")},
    {meta(ctrl('N')), cmd("name-buffer")},
    {meta(ctrl('R')), cmd("query-replace-string")},
    {meta(ctrl('S')), cmd("change-screen-size")},
    {meta(ctrl('T')), cmd("change-screen-width")},
    {meta(ctrl('V')), cmd("scroll-next-down")},
    {meta(ctrl('W')), cmd("kill-paragraph")},
    {meta(ctrl('Z')), cmd("scroll-next-up")},
    {meta(' '), cmd("set-mark")},
    {meta('?'), cmd("help")},
    {meta('!'), cmd("redraw-display")},
    {meta('.'), cmd("set-mark")},
    {meta('>'), cmd("end-of-file")},
    {meta('<'), cmd("beginning-of-file")},
    {meta('~'), cmd("unmark-buffer")},
    {meta('A'), cmd("apropos")},
    {meta('B'), cmd("previous-word")},
    {meta('C'), cmd("case-word-capitalize")},
    {meta('D'), cmd("delete-next-word")},
    {meta('E'), cmd("set-encryption-key")},
    {meta('F'), cmd("next-word")},
    {meta('G'), cmd("goto-line")},
    {meta('J'), cmd("justify-paragraph")},
    {meta('K'), cmd("bind-to-key")},
    {meta('L'), cmd("case-word-lower")},
    {meta('M'), cmd("add-global-mode")},
    {meta('N'), cmd("next-paragraph")},
    {meta('P'), cmd("previous-paragraph")},
    {meta('Q'), cmd("fill-paragraph")},
    {meta('R'), cmd("replace-string")},
    {meta('S'), cmd("search-forward")},
    {meta('U'), cmd("case-word-upper")},
    {meta('V'), cmd("previous-page")},
    {meta('W'), cmd("copy-region")},
    {meta('X'), cmd("execute-named-command")},
    {meta('Z'), cmd("quick-exit")},
    {meta(DEL), cmd("delete-previous-word")},
    {fn('1'), cmd("beginning-of-line")},      // Home on tmux, screen, Linux
    {fn('2'), cmd("yank")},
    {fn('3'), cmd("delete-next-character")},  // Delete
    {fn('4'), cmd("end-of-line")},            // End on tmux, screen, Linux
    {fn('5'), cmd("previous-page")},
    {fn('6'), cmd("next-page")},
    {fn('A'), cmd("previous-line")},
    {fn('B'), cmd("next-line")},
    {fn('C'), cmd("forward-character")},
    {fn('D'), cmd("backward-character")},
    {fn('c'), cmd("meta-prefix")},
    {fn('d'), cmd("backward-character")},
    {fn('e'), cmd("next-line")},
    {fn('f'), cmd("beginning-of-file")},
    {fn('h'), cmd("help")},
    {fn('i'), cmd("ctlx-prefix")},
    {fn('H'), cmd("beginning-of-line")},         // Home on xterm
    {fn('F'), cmd("end-of-line")},               // End on xterm
    {fn('P'), cmd("help")},                      // F1 on xterm
    {fn('Q'), cmd("help")},                      // F1 on rxvt, the Linux console
    {fn(ctrl('D')), cmd("previous-word")},       // Ctrl-Left
    {fn(ctrl('C')), cmd("next-word")},           // Ctrl-Right
    {fn(ctrl('A')), cmd("previous-paragraph")},  // Ctrl-Up
    {fn(ctrl('B')), cmd("next-paragraph")},      // Ctrl-Down
    {fn(ctrl('H')), cmd("beginning-of-file")},   // Ctrl-Home
    {fn(ctrl('F')), cmd("end-of-file")},         // Ctrl-End
    {DEL, cmd("delete-previous-character")},
    // The hook keys: ordinary rows, run by the main loop at fixed moments.
    {HOOK_WRAP, cmd("wrap-word")},
    {HOOK_COMMAND, cmd("nop")},
    {HOOK_READ, cmd("nop")},
    {HOOK_WINDOW, cmd("nop")},
    // Undo and redo, after the others so that those keep their slots.
    {ctrl('_'), cmd("undo")},  // also what Ctrl-/ sends
    {ctlx('U'), cmd("undo")},
    {meta('_'), cmd("redo")},
};

// ---- What the rows promise, checked at compile time ----------------------------
namespace {

using namespace table_check;

// std::size counts the terminator row as well, hence the 1 taken off. The result serves two ways:
// as the number of real commands, and as the index of the terminator, since the rows before it
// take 0 to name_rows - 1. A row added after the terminator would upset both.
constexpr int name_rows = static_cast<int>(std::size(name_table)) - 1;  // the terminator aside
// Nothing is taken off here: default_key_table ends with a real binding and has no terminator of
// its own. The hook rows count like the others.
constexpr int key_rows = static_cast<int>(std::size(default_key_table));

// The count is a constant in a header, where code that sees only a declaration of the table can
// use it. This ties it to the rows: adding or removing a command without changing NAMES_COUNT
// stops the build, so the two are changed in one step.
static_assert(name_rows == NAMES_COUNT, "NAMES_COUNT counts the rows of names");
// The same tie for the keys. A command that gets two default keys raises DEFAULT_BINDINGS by two
// but NAMES_COUNT by one.
static_assert(key_rows == DEFAULT_BINDINGS, "DEFAULT_BINDINGS counts the rows of default_keytab");
// The comparison is strict because the terminator needs a slot too: with DEFAULT_BINDINGS equal to
// NBINDS the default rows alone would fill keytab and leave no place for the end mark. When many
// default keys are added, NBINDS may have to grow along with them.
static_assert(DEFAULT_BINDINGS < NBINDS, "keytab holds the default bindings and its terminator");

// Function addresses are not compared here: with the null-pointer sanitizer
// they are no constants. Every key row has a named command through cmd().
static_assert(name_table[name_rows].name[0] == '\0', "names ends with its terminator");
// Passing name_rows as the count keeps the terminator out of the test, which its empty name and
// empty help would fail. NO_BAD_ROW is the answer when no row fails the predicate.
static_assert(first_failing(name_table, name_rows,
                            [](const name_binding& nb) {
                              // The order matters: the pointer is tested before its first
                              // character is read. A row with a null help then makes the predicate
                              // false and gives the message below, where reading through the null
                              // pointer would end the constant evaluation with an error that says
                              // nothing about the rule.
                              return is_lower_name(nb.name) && nb.help != nullptr && nb.help[0] != '\0';
                            }) == NO_BAD_ROW,
              "every command has a lower-case name of words joined by \"-\" and its help");
// cmd() takes the first row that matches, so a second row of the same name could never be reached
// by a key row. Only names have to differ: one function may stand under two names, as execproc
// does under "execute-procedure" and "run".
static_assert(first_duplicate_name(name_table, name_rows, [](const name_binding& nb) { return nb.name; }) ==
                  NO_BAD_ROW,
              "no command name occurs twice");

// execute-macro-1 ... execute-macro-40, compared only by what comes before the
// number: the numbers stand in numeric order, so execute-macro-10 is not next
// to execute-macro-1 and that one beginning is allowed to be broken.
constexpr const char MACRO_PREFIX[] = "execute-macro-";
// The size of the array includes the closing null character, so 1 comes off: 15 elements, 14
// characters. The last hyphen is part of the prefix, which is what sets "execute-macro-1" apart
// from plain "execute-macro".
constexpr int MACRO_PREFIX_LEN = static_cast<int>(std::size(MACRO_PREFIX)) - 1;

// Gives the number at the end of a numbered macro's name and 0 for any other name:
// "execute-macro-12" gives 12, "execute-named-command" gives 0. Zero can mean "not a numbered
// macro" because the numbering starts at 1. Both the grouping check and the numbering check below
// rely on that.
constexpr int macro_number(const char* name) {
  // The whole prefix has to match, not a part of it. "execute-macro" shares 13 of the 14
  // characters and so counts as an ordinary name.
  if (common_prefix(name, MACRO_PREFIX) != MACRO_PREFIX_LEN) return 0;
  // Starting from 0 also settles the name that is the bare prefix: the loop has no character to
  // read, and the 0 returned says it is not a numbered macro.
  int n = 0;
  // Starting past the prefix stays inside the string, because the test above has shown that the
  // name is at least MACRO_PREFIX_LEN characters long; at worst p begins on the closing null
  // character.
  for (const char* p = name + MACRO_PREFIX_LEN; *p != '\0'; ++p) {
    // One character that is no digit disqualifies the whole name, even after digits:
    // "execute-macro-1a" gives 0, not 1, and is then grouped like any ordinary name.
    if (*p < '0' || *p > '9') return 0;
    // Decimal digits from left to right: for "40", n goes from 0 to 4 and then to 10 * 4 + 0 = 40.
    // A number too large for int would overflow, which a constant expression may not do, so the
    // checks below would fail to compile instead of using a wrapped value.
    n = 10 * n + (*p - '0');
  }
  // Reached only when what follows the prefix is digits or nothing at all.
  return n;
}

// The length of the beginning two names share, as the grouping check counts it. Between two
// numbered macros it is held at the prefix length. Plain counting would give 14 for
// execute-macro-1 against execute-macro-9 but 15 against execute-macro-10, and that growth would
// make the numeric order look like a broken group.
constexpr int shared_beginning(const char* a, const char* b) {
  // Both names must be numbered for the fixed length to apply. "execute-macro" against
  // "execute-macro-1" is counted in the ordinary way and gives 13, so the numbered rows still have
  // to stand next to their relatives.
  if (macro_number(a) != 0 && macro_number(b) != 0) return MACRO_PREFIX_LEN;
  // The ordinary case: "hunt-forward" and "hunt-backward" share "hunt-", which is 5, while
  // "hunt-forward" and "help" share 1.
  return common_prefix(a, b);
}

// Completion offers the run of consecutive names that begin with the typed
// text, so every set of names sharing a beginning must stand together: from
// each row on, the beginning shared with the rows after it never grows. The
// first row j where it does is returned.
constexpr int first_row_out_of_its_group() {
  // Each row in turn is the reference that the rows after it are measured against. Say "help"
  // stood between "hunt-forward" and "hunt-backward": from "hunt-forward" the lengths would run 1,
  // then 5, and the index of "hunt-backward" would be returned. In the table as it stands they run
  // 5, then 1, which passes.
  for (int i = 0; i < name_rows; ++i) {
    // j starts two rows on because each step compares row j with row j - 1, and j - 1 must itself
    // come after i. The last i values have no such pair, and the loop body is simply not run for
    // them.
    for (int j = i + 2; j < name_rows; ++j) {
      // Only growth is an error; an equal or shorter beginning passes. Comparing neighbours is
      // enough, since a length that never rises from one row to the next is nowhere larger than it
      // was before. Conversely, a name cut off from its group must show a rise somewhere after the
      // gap.
      if (shared_beginning(name_table[i].name, name_table[j].name) >
          shared_beginning(name_table[i].name, name_table[j - 1].name))
        return j;
    }
  }
  // No later row shares more with an earlier one than the row before it did, so the names
  // beginning with any given text form one unbroken run.
  return NO_BAD_ROW;
}
// This asks for grouping, not for alphabetical order: "restore-window" may stand before
// "replace-string", because the names in "re" still form one run from "read-file" to
// "reverse-incremental-search". A new command goes next to the names it shares the longest
// beginning with.
static_assert(first_row_out_of_its_group() == NO_BAD_ROW,
              "names that share a beginning stand together, for completion");

// The numbered macros stand together in numeric order, one per macro buffer.
constexpr int first_misnumbered_macro() {
  // Will hold the index of the row for execute-macro-1, from which the places of the others are
  // worked out. If no such row exists the search below stops at name_rows, and the bounds test in
  // the loop after it then reports that index for m = 1.
  int first = 0;
  while (first < name_rows && macro_number(name_table[first].name) != 1) ++first;
  // Macro m belongs m - 1 rows after the first, so execute-macro-12 is expected at first + 11. The
  // loop runs to MACRO_COUNT rather than a literal 40: raising that constant without adding the
  // rows makes the check fail at the first name that is lacking.
  for (int m = 1; m <= MACRO_COUNT; ++m) {
    // The bounds test comes first so that the name is read only from a real row. A gap, a swap or
    // a foreign name in the run all show as a number other than m, macro_number giving 0 for the
    // foreign name; the index returned is the place where macro m should have been.
    if (first + m - 1 >= name_rows || macro_number(name_table[first + m - 1].name) != m) return first + m - 1;
  }
  return NO_BAD_ROW;
}
// This looks at the names alone. That each row also carries the function of the same number,
// cbuf12 beside execute-macro-12, is for whoever edits the rows to keep, as function addresses are
// not compared here.
static_assert(first_misnumbered_macro() == NO_BAD_ROW, "execute-macro-1 to -40 stand in numeric order");

// A key that macros and startup files can name: its printed form reads back as
// the same code. ^X alone prints as "^X", which reads as the prefix (with ^@).
constexpr bool reads_back(int c) {
  // The empty braces set every character to null. Constant evaluation may not read a character
  // that was never given a value, and stock() below reads this buffer. KEY_NAME_LEN must cover the
  // longest printed form, or the write past the end stops the build.
  char seq[KEY_NAME_LEN] = {};
  // Calling cmdstr and stock here ties both to compile time: each has to stay constexpr for the
  // checks below to build.
  cmdstr(c, seq);
  // The two functions have to be inverses for each default key. The exception admits one single
  // code, the bare prefix key; a key typed after that prefix has a code of its own and still has
  // to pass the round trip.
  return stock(seq) == c || c == ctrl('X');
}

// Codes run from 1 to 0xFFF, which is 4095, so a key with its prefix bits fits in 12 bits. The
// hook rows are held to this too, being ordinary rows of the table. A new prefix bit above that
// range would need this limit changed with it.
static_assert(first_failing(default_key_table, key_rows,
                            [](const key_binding& kb) { return kb.key_code > 0 && kb.key_code <= 0xFFF; }) ==
                  NO_BAD_ROW,
              "every default key is a key code");
// Codes are compared as numbers, so a key written in two different ways, once through a helper
// such as ctrl() and once as a named constant, is still caught. The rule goes one way only: a
// command may have several keys, as beginning-of-line has ctrl('A'), fn('1') and fn('H').
static_assert(first_duplicate(default_key_table, key_rows, [](const key_binding& kb) { return kb.key_code; }) ==
                  NO_BAD_ROW,
              "no key code is bound twice");
// Since the round trip runs for each row during the build, a change to the way cmdstr spells keys
// or stock reads them fails here as soon as it breaks one default key. Keys bound later, while the
// editor runs, are outside this check.
static_assert(first_failing(default_key_table, key_rows,
                            [](const key_binding& kb) { return reads_back(kb.key_code); }) == NO_BAD_ROW,
              "every default key reads back from its printed form");

}  // namespace

}  // namespace qv
