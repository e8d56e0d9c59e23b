// Keys written as the editor prints key names, turned into the bytes a VT100
// terminal sends for them; key names are read with the editor's own reader
// (qv::stock), so a test spells a key the way describe-key shows it.
//
// A key script is a list of words separated by blanks:
//   ^X^F  M-f  M-^V  ^XK  ^X  FNA  FN5   a key name (M-, FN and ^X prefixes, ^ for control)
//   RET TAB ESC SPC DEL LF BS            named keys, also after a prefix (M-SPC, ^XTAB)
//   "two words\n"                        text typed as it stands; escapes \" \\ \n \r \t \e \xHH
//   hello 3 <                            any other word: its characters, typed as they stand
//   # to the end of the line             a comment (a word that starts with #)
// so "^X^F notes.txt RET" finds a file and "^U 3 x" types three x. A word that
// starts like a key name but is none ("^Xfoo", "FNord") is an error: quote it
// to type it.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace qvtest {

// The bytes of a key script; throws std::invalid_argument naming the word at fault.
std::string key_bytes(std::string_view script);

// The bytes a terminal sends for the key code code (a cursor key's ESC [ A,
// a meta key's ESC and its character, ...); throws std::invalid_argument for a
// code no keyboard can send (M- and ^X together, a control code outside ^@ .. ^_).
std::string key_code_bytes(int code);

}  // namespace qvtest
