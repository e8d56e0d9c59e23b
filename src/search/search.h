// Search and replace: plain search and hunt, the MAGIC pattern compiler and
// matcher, replace and query-replace, incremental search.
//
// This layer owns the search state shared by every search and replace command
// (the pattern `pat` itself lives with the core globals): its reversed copy
// `tap`, the replacement `rpat`, where the last match was found and how long it
// was, the saved text of the last match, and the compiled MAGIC patterns.
//
// Invariants:
// - `tap` is always `pat` reversed once a prompt, `$search` or an incremental
//   search has set `pat`;
// - `mcpat` and `tapcm` hold the same elements in opposite order and share
//   the class bitmaps; `mcclear` is the only place that frees them;
// - a match lies inside the buffer: it never runs from the buffer's last line
//   over the header line onto the first line (or back), and a forward match
//   never starts on the header line;
// - the scanners move only the current window's dot; text is changed only
//   through the line primitives (by delins).
#pragma once

#include <cstdint>

#include "core/core.h"

namespace qv {

// ---- Scan directions and dot placement --------------------------------------
constexpr int SEARCH_FORWARD = 0;   // towards the end of the buffer
constexpr int SEARCH_REVERSE = 1;   // towards the beginning of the buffer
constexpr int DOT_AT_START = 0;     // on success dot goes to the match's start
constexpr int DOT_AT_END = 1;       // on success dot goes to the match's end

// ---- Compiled MAGIC patterns --------------------------------------------------
constexpr int PE_END = 0;           // ends an element array
constexpr int PE_LITERAL = 1;       // one character, case folded as by eq
constexpr int PE_ANY = 2;           // . : any character but the line break
constexpr int PE_CLASS = 3;         // [...]
constexpr int PE_NOT_CLASS = 4;     // [^...]
constexpr int PE_LINE_START = 5;    // ^ : the start of a line, no character
constexpr int PE_LINE_END = 6;      // $ : the end of a line, no character
constexpr int PE_REPEAT = 0x100;    // flag: the element repeats zero or more times
constexpr int PE_KIND_MASK = 0xFF;

constexpr int CLASS_BITMAP_BYTES = 32;  // one bit per byte value

// In UTF-8 mode a class also holds ranges of keys (code points, and KEY_BYTE +
// b for a byte outside a valid sequence), kept behind its bitmap; the bitmap
// then holds the code points below 256.
struct class_ranges {
  int32_t count;                // ranges in use
  int32_t lo[PAT_LEN];          // first key of each range
  int32_t hi[PAT_LEN];          // last key of each range
  int32_t folded_count;         // entries of folded in use
  int32_t folded[PAT_LEN];      // char_upper of each member from U+0080 on, for matching without EXACT
  int8_t wide;                  // a range too wide to fold member by member (or folded is full)
};
// Members of a range this long or shorter are folded one by one.
constexpr int CLASS_FOLD_SPAN = 64;
constexpr int CLASS_BLOCK_BYTES = CLASS_BITMAP_BYTES + static_cast<int>(sizeof(class_ranges));
// Without EXACT, by the rule of a literal: whether a member of the class from
// U+0080 on has up as its char_upper; for a class with a wide range, whether
// up or lower is in it.
bool class_has_folded(int up, int lower, const uint8_t* bitmap);

// One compiled search element. value holds the character of a literal or the
// class bitmap of a class (a pointer, so it is as wide as a pointer).
struct pattern_element {
  int16_t kind;                 // PE_* kind in the low 8 bits, maybe PE_REPEAT
  union {
    int32_t c;                  // PE_LITERAL: the character 0..255
    uint8_t* cclass;            // PE_CLASS, PE_NOT_CLASS: the bitmap
  } value;
};

constexpr int RE_END = 0;           // ends a replacement array
constexpr int RE_LITERAL = 1;       // inserts literal
constexpr int RE_MATCH = 7;         // inserts the text of the current match

struct replacement_element {
  int16_t kind;                 // RE_END, RE_LITERAL or RE_MATCH
  char* literal;                // RE_LITERAL: heap text owned by the element
};

// ---- Incremental search state -----------------------------------------------
constexpr int CMD_BUFF_LEN = 256;

// ---- Plain search -------------------------------------------------------------
// Asks "<prompt> (<old>)<Enter>: " (Enter or the end key ends it; ^Q Enter types a line end) for a pattern into apat (pat or rpat, PAT_LEN
// bytes). An empty reply reuses the old value. For a search pattern also sets
// tap and matchlen. Compiles it in MAGIC mode, else clears both compiled
// patterns. TRUE, FALSE (empty and nothing to reuse, or a compile error), ABORT.
int prompt_for_pattern(const char* prompt, char* apat, int is_search);
constexpr int PROMPT_ROOM = 64;  // room for the old pattern in a pattern prompt
constexpr int PATTERN_PROMPT_LEN = PAT_LEN + PROMPT_ROOM + 16;
// Writes "<prompt> (<apat made printable>)<Enter>: " into text (PATTERN_PROMPT_LEN bytes).
void pattern_prompt(char* text, const char* prompt, const char* apat);
// Scans from dot for the plain pattern (pat forward, tap reverse); on success
// places dot per beg_or_end, sets matchline/matchoff and REDRAW_MOVE; TRUE/FALSE.
int scanner(const char* patrn, int direct, int beg_or_end);
// A match found from (start_line, start_off) to (end_line, end_off) in the
// direction direct: notes where it stands (matchline, matchoff, matchdir; the
// caller sets matchlen) and puts dot at the end beg_or_end asks for. TRUE.
int take_match(line* start_line, int start_off, line* end_line, int end_off, int direct, int beg_or_end);
// TRUE when text character bc equals pattern character pc, folding case unless
// the current buffer is in EXACT mode.
int eq(int bc, int pc);
// Reads the character at (curline, curoff) in direction direct and moves the
// position past it; a line end reads as '\n'.
int step_char(line*& curline, int& curoff, int direct);
// Reads the character at the position like step_char; in UTF-8 mode a whole
// character (with its marks) giving its key (char_key), a line end '\n'.
int step_key(line*& curline, int& curoff, int direct);
// TRUE when the position is the last place a scan in direction direct can reach:
// the end of the last line (forward) or the start of the first line (reverse).
int boundry(line* curline, int curoff, int direct);
// The folding table of eq for the current buffer: c and d are equal for eq
// when table[c] == table[d] (the identity in EXACT mode).
const uint8_t* fold_table();
// TRUE when reading from the position in direction direct would step over the
// header line's own line end, from the end of the buffer onto its beginning (or
// back); no match may contain that step.
int crosses_end(line* curline, int curoff, int direct);
// Saves a heap copy of the match just found (matchlen characters) in patmatch;
// leaves patmatch null when out of memory.
void savematch();
// Copies str reversed into rvstr (which needs strlen(str) + 1 bytes).
void rvstrcpy(char* rvstr, const char* str);
// Makes srcstr printable into deststr (<NL>, ^X, %%); stops with "$" when fewer
// than 4 of maxlength are left. TRUE, or FALSE when the text was cut.
int expandp(const char* srcstr, char* deststr, int maxlength);

// ---- MAGIC patterns -------------------------------------------------------------
// Compiles pat into mcpat and tapcm and sets magical; FALSE (both empty, message
// written) on a pattern error or no memory.
int compile_search_pattern();
// Compiles rpat into rmcpat and sets rmagical; FALSE after a memory failure.
int compile_replacement();
void mcclear();                 // frees the bitmaps, empties mcpat and tapcm
void rmcclear();                // frees the literal texts, empties rmcpat
// Frees the compiled patterns and the saved match text, forgets the last
// match (its line may be freed next) and puts the rest of the search state as
// it starts: the reversed and replacement patterns empty, no key recorded by
// an incremental search, none pushed back, the scanner's kept keys dropped.
void search_reset();
void isearch_reset();           // the incremental search's part of search_reset
void scanner_forget();          // drops the keys and forms the scanner keeps for a pattern
// Scans from dot for the compiled pattern (mcpat forward, tapcm reverse); like
// scanner, and sets matchlen to the match's length (possibly 0).
int mcscanner(pattern_element* mcpatrn, int direct, int beg_or_end);
// Tries the elements at (pcwline, pcwoff) reading in direction direct; on
// success moves the position past the match and adds its length to matchlen.
int match_here(pattern_element* mcptr, int direct, line*& pcwline, int& pcwoff);
// TRUE when character c satisfies the element (case folded outside EXACT).
int element_matches(int c, const pattern_element* mt);
// Compiles the class that starts at patptr ('[') into mcptr; leaves patptr on
// the closing ']'. FALSE with a message on an error.
int build_char_class(const char*& patptr, pattern_element* mcptr);
uint8_t* new_class_bitmap();    // a zeroed bitmap, or null
void class_add_char(int c, uint8_t* bitmap);
int class_has_char(int c, const uint8_t* bitmap);  // 0 or 1
// UTF-8 mode: adds the keys lo..hi to the class; whether it holds key.
void class_add_range(int lo, int hi, uint8_t* bitmap);
bool class_has_key(int key, const uint8_t* bitmap);

// ---- Replace -----------------------------------------------------------------------
// Deletes dlength characters at dot and inserts instr there (the compiled
// replacement instead, when use_meta, rmagical and MAGIC mode); dot ends after
// the insertion. The status of the deletion or insertion.
int delins(int dlength, const char* instr, int use_meta);
// The engine of replace-string (asking FALSE) and query-replace-string (TRUE).
int substitute_matches(int asking, int f, int n);

// ---- Incremental search ------------------------------------------------------------
// The incremental search itself; n > 0 starts forward, n < 0 backward. TRUE when
// ended normally, FALSE when aborted with ^G.
int isearch(int f, int n);
int get_char();                 // next key: replayed from cmd_buff, else typed
int promptpattern(const char* prompt);  // shows the prompt; its length
int echochar(int c, int col);   // shows c at col of the message line; next col
int echotext(const char* s, int n, int col);  // shows text s (n bytes) at col; next col
// Tries to extend the current match by chr (dir > 0 forward). TRUE or FALSE.
int checknext(int chr, const char* patrn, int dir);
// Searches for patrn from dot (dir > 0 forward); beeps when not found.
int scanmore(const char* patrn, int dir);
int match_pat(const char* patrn);  // TRUE when patrn matches at dot
void reeat(int c);              // makes c the next raw character read (not during playback)
int uneat();                    // stands in for term.read_char: hands out c once

// ---- Commands (f: an argument was given, n: the count) ----
int forwhunt(int f, int n);         // hunt-forward
int backhunt(int f, int n);         // hunt-backward
int fisearch(int f, int n);         // incremental-search
int qreplace(int f, int n);         // query-replace-string
int sreplace(int f, int n);         // replace-string
int risearch(int f, int n);         // reverse-incremental-search
int forwsearch(int f, int n);       // search-forward
int backsearch(int f, int n);       // search-reverse

}  // namespace qv

// The globals of this layer, each with what it holds and who changes it.
#include "search/globals.h"
