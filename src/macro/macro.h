// Macro language: command lines and their evaluation, macro buffers with
// directives and procedures, variables and functions.
//
// Every value of the language is a string. A command line is split into tokens
// (`token`), each token is evaluated (`getval`) by its kind, and while a command
// runs from a line (`clexec`) every prompt takes its reply from the rest of the
// line (`nextarg`) instead of the keyboard. `dobuf` runs a buffer of such lines
// with its directives; store mode copies lines into macro buffers instead.
//
// Invariants:
// - `clexec` and `execstr` are saved and restored around each command line and
//   each run of a buffer, so command lines nest and `execstr` never outlives the
//   text it points into;
// - routines returning a value string return a static area that the next call
//   of the same routine overwrites; callers copy a value before the next one;
// - a value copied into a fixed area is cut to fit, never overruns it.
#pragma once

#include <cstdint>

#include "core/core.h"
#include "input/input.h"

namespace qv {

// ---- Sizes -------------------------------------------------------------------
constexpr int VAR_NAME_LEN = 10;    // a user variable's name without its "%"
constexpr int USER_VAR_COUNT = 255; // entries of uv
constexpr int MACRO_COUNT = 40;     // numbered macros "*Macro 01*" .. "*Macro 40*"
constexpr int PROC_NAME_LEN = 13;   // a procedure's name inside its "*...*"
constexpr int PALETTE_LEN = 48;     // characters kept of $palette
constexpr int FUNC_RESULT_LEN = 256;  // a function's result area
constexpr int MAX_MACRO_DEPTH = 100;  // buffers running inside each other
constexpr int MAX_FUNCTION_DEPTH = 200;  // functions nested in one another's arguments

// ---- Token kinds (gettyp) ------------------------------------------------------
constexpr int TOKEN_NULL = 0;       // empty token
constexpr int TOKEN_ARGUMENT = 1;   // "@prompt": asks the user
constexpr int TOKEN_BUFFER = 2;     // "#buffer": next line of a buffer
constexpr int TOKEN_USER_VAR = 3;   // "%name"
constexpr int TOKEN_ENV_VAR = 4;    // "$name"
constexpr int TOKEN_FUNCTION = 5;   // "&fun"
constexpr int TOKEN_DIRECTIVE = 6;  // "!word"
constexpr int TOKEN_LABEL = 7;      // "*label"
constexpr int TOKEN_NUMBER = 8;     // starts with a digit
constexpr int TOKEN_STRING = 9;     // starts with a double quote
constexpr int TOKEN_COMMAND = 10;   // anything else, "-" included

// ---- Records -----------------------------------------------------------------

// A user variable; an empty name marks a free entry. Entries are taken from the
// start of uv and never given back.
struct user_var {
  char name[VAR_NAME_LEN + 1];  // name without its "%"
  char* value;                  // heap copy of the value; null before the first set
};

// What findvar resolved a variable token to.
struct variable_ref {
  int kind;                     // TOKEN_USER_VAR, TOKEN_ENV_VAR, or -1: no such variable
  int index;                    // position in uv or in envars
};

constexpr int32_t BLOCK_WHILE = 1;
constexpr int32_t BLOCK_BREAK = 2;

// One !while or !break of a running buffer, found by the scan before it runs.
struct while_block {
  line* begin_line;             // the !while or !break line
  line* end_line;               // the !endwhile closing the (innermost) loop
  int32_t kind;                 // BLOCK_WHILE or BLOCK_BREAK
  while_block* next;            // next record of the list
};

// ---- Fixed texts and tables ------------------------------------------------------
extern const char errorm[];     // "ERROR"
extern const char truem[];      // "TRUE"
extern const char falsem[];     // "FALSE"

constexpr int NUM_ENVARS = 45;
constexpr int NUM_FUNCS = 39;
constexpr int NUM_DIRECTIVES = 10;

// A $ variable: how it reads and how it is set.
struct env_var {
  const char* name;                 // the name without its "$"
  const char* (*read)();            // its value: a static area or the text of a global
  int (*write)(const char* value);  // sets it, returns the status; null: read only
};

// The arguments of a function, as they are and as numbers (atoi of each).
struct func_args {
  const char* s1;
  const char* s2;
  const char* s3;
  int32_t n1;
  int32_t n2;
  int32_t n3;
};

// A function of the language: its three-letter name, how many arguments it takes
// and what it computes from them.
struct func_entry {
  const char* name;
  int args;
  const char* (*compute)(const func_args& a);  // the result: a static area or a constant text
};
extern const env_var envars[];    // the $ variables, NUM_ENVARS rows in table order
extern const func_entry funcs[];  // the & functions, NUM_FUNCS rows in table order
extern const char* const dname[NUM_DIRECTIVES];  // directive names, table order

// ---- Command lines -----------------------------------------------------------

// Takes the next token from src into tok (at most size - 1 characters kept, the
// rest of an over-long token consumed), handling "~" escapes and quoted parts;
// returns the position after the token and its one delimiter. A quoted part
// keeps its opening quote; a token led by an escaped quote is stored in string
// form (two quotes) so that its value keeps the quote.
const char* token(const char* src, char* tok, int size);
// The readers of prompt replies, which app installs as command_line_up
// (input/input.h) so that every prompt takes its reply from the running line.
// The single road of prompt replies: from the keyboard (getstring) unless clexec,
// else the next token of execstr, evaluated and cut to size - 1 characters; TRUE.
int nextarg(const char* prompt, char* buffer, int size, int terminator);
// Next token of execstr evaluated into tok (STRING_LEN bytes), clexec or not.
int macarg(char* tok);
// Runs one command line: optional numeric argument, command name, its arguments.
// TRUE without running while execlevel > 0; the command's status otherwise.
int docmd(const char* cline);
// Runs a file of command lines in a VIEW buffer of its own, deleted after a
// successful run unless shown in a window; the status of the read or the run.
int dofile(const char* fname);
// Runs the numbered macro bufnum (1..40) n times; "Macro not defined" if none.
int cbuf(int f, int n, int bufnum);

// ---- Macro buffers -------------------------------------------------------------

// Runs the lines of bp with its directives; TRUE, or the status of what failed,
// with dot of bp's windows on a failing command line.
int dobuf(buffer* bp);
// Runs bp n times, stopping at the first run that does not return TRUE (whose
// status it returns); TRUE at once for n <= 0.
int dobufn(buffer* bp, int n);
// Releases a list of loop records (null allowed).
void freewhile(while_block* wp);

// ---- Values --------------------------------------------------------------------

void varinit();                 // clears the user variables (names and values)
// Puts the macro language back as it starts: the user variables cleared
// (varinit), no command line running, no store mode, no label, debugging off,
// $status TRUE, $seed 0, $palette empty.
void macro_reset();
int gettyp(const char* tok);    // kind of a token by its first character
// Value of a token: for numbers and command names the token itself, otherwise
// a static area of the routine that produced it.
const char* getval(const char* tok);
const char* gtusr(const char* vname);  // user variable's value, or "ERROR"
int uvfind(const char* vname);  // index of the defined user variable vname, or -1
// Index of vname, taking the first free entry for a new name; -1 when uv is full.
int uvcreate(const char* vname);
// Replaces the value of uv[index] with a heap copy; FALSE (value gone) when out of memory.
int uvset(int index, const char* value);
const char* gtenv(const char* vname);  // $ variable's value (process environment for others)
int envfind(const char* vname); // index of a $ variable's name in envars, or -1
// Sets $ variable vnum from value; the status of the operation it calls, else TRUE.
int envset(int vnum, const char* value);
const char* gtfun(const char* fname);  // function result; reads its arguments with macarg
const char* getkill();          // up to 127 first characters of the kill buffer
// Resolves a variable token ("%name", "$name", "&ind token"); size bounds the
// token read for &ind.
void findvar(const char* var, variable_ref* vd, int size);
int svar(const variable_ref* var, const char* value);  // stores value; status

// ---- Debug display ---------------------------------------------------------------
// Joins count parts into out (STRING_LEN bytes) with every "%" doubled, cut to fit.
void debugtext(char* out, const char* const* parts, int count);
// Shows text (mlforce), updates the screen and waits for a key: the abort key
// gives "(Macro aborted)" and FALSE; with meta_stops the meta key clears macbug.
int debugwait(const char* text, int meta_stops);

// ---- Conversions ---------------------------------------------------------------
int32_t atoi(const char* st);   // optional blanks, "-", "+", digits; anything else 0
const char* itoa(int32_t i);    // decimal form (static area)
int stol(const char* val);      // "F..." FALSE, "T..." TRUE, else atoi != 0
const char* ltos(int val);      // "TRUE" or "FALSE"
char* mkupper(char* str);       // ASCII letters to upper case in place
char* mklower(char* str);       // ASCII letters to lower case in place
int32_t abs(int32_t x);         // absolute value, wrapping for the smallest number
int32_t ernd();                 // next random number from seed
// 1-based position of pattern in source, compared with the search's case rule; 0 if none.
int sindex(const char* source, const char* pattern);
// source with each character found in lookup replaced by the one at the same
// position of trans (kept when trans is shorter); static area, 127 characters.
const char* xlat(const char* source, const char* lookup, const char* trans);

// ---- Commands (f: an argument was given, n: the count) ----
int execbuf(int f, int n);          // execute-buffer
int execcmd(int f, int n);          // execute-command-line
int execfile(int f, int n);         // execute-file
int cbuf1(int f, int n);            // execute-macro-1
int cbuf2(int f, int n);            // execute-macro-2
int cbuf3(int f, int n);            // execute-macro-3
int cbuf4(int f, int n);            // execute-macro-4
int cbuf5(int f, int n);            // execute-macro-5
int cbuf6(int f, int n);            // execute-macro-6
int cbuf7(int f, int n);            // execute-macro-7
int cbuf8(int f, int n);            // execute-macro-8
int cbuf9(int f, int n);            // execute-macro-9
int cbuf10(int f, int n);           // execute-macro-10
int cbuf11(int f, int n);           // execute-macro-11
int cbuf12(int f, int n);           // execute-macro-12
int cbuf13(int f, int n);           // execute-macro-13
int cbuf14(int f, int n);           // execute-macro-14
int cbuf15(int f, int n);           // execute-macro-15
int cbuf16(int f, int n);           // execute-macro-16
int cbuf17(int f, int n);           // execute-macro-17
int cbuf18(int f, int n);           // execute-macro-18
int cbuf19(int f, int n);           // execute-macro-19
int cbuf20(int f, int n);           // execute-macro-20
int cbuf21(int f, int n);           // execute-macro-21
int cbuf22(int f, int n);           // execute-macro-22
int cbuf23(int f, int n);           // execute-macro-23
int cbuf24(int f, int n);           // execute-macro-24
int cbuf25(int f, int n);           // execute-macro-25
int cbuf26(int f, int n);           // execute-macro-26
int cbuf27(int f, int n);           // execute-macro-27
int cbuf28(int f, int n);           // execute-macro-28
int cbuf29(int f, int n);           // execute-macro-29
int cbuf30(int f, int n);           // execute-macro-30
int cbuf31(int f, int n);           // execute-macro-31
int cbuf32(int f, int n);           // execute-macro-32
int cbuf33(int f, int n);           // execute-macro-33
int cbuf34(int f, int n);           // execute-macro-34
int cbuf35(int f, int n);           // execute-macro-35
int cbuf36(int f, int n);           // execute-macro-36
int cbuf37(int f, int n);           // execute-macro-37
int cbuf38(int f, int n);           // execute-macro-38
int cbuf39(int f, int n);           // execute-macro-39
int cbuf40(int f, int n);           // execute-macro-40
int namedcmd(int f, int n);         // execute-named-command
int execproc(int f, int n);         // execute-procedure
int setvar(int f, int n);           // set
// bp is about to be deleted: a macro or procedure being stored into it stops
// there. app installs it as buffer_up.deleting (core/upcalls.h).
void forget_store_target(buffer* bp);
int storemac(int f, int n);         // store-macro
int storeproc(int f, int n);        // store-procedure

}  // namespace qv

// The globals of this layer, each with what it holds and who changes it.
#include "macro/globals.h"
