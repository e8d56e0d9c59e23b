// End-to-end cases written as data: one folder per case under e2e/cases/,
// run by one runner (case_runner.cpp) in one shared fixture.
//
// A case folder holds
//   session     the script: keys, checks and the editor's arguments (below)
//   work/       files copied into the work directory, the editor's current directory
//   home/       files copied into HOME (the startup file, the help file)
//               (copies get mode 0644; see chmod)
//   expect/     the files the work directory must hold at the end, byte for byte
// The fixture gives every case a fresh work directory, HOME and TMPDIR, PATH
// /usr/bin:/bin and SHELL /bin/sh. TMPDIR must be empty at the end: the
// editor leaves no temporary file behind.
//
// The script has one directive per line; "#" starts a comment (outside
// quotes); arguments are words or "quoted text" with the escapes \" \\ \n \r \t
// \e \xHH. In the arguments of start, env and chmod, $WORK, $HOME and $TMP
// stand for the fixture's directories.
//
// Setting up (applies to the next start):
//   size ROWS COLS      the terminal (default 24 80)
//   term NAME           TERM (default xterm); "term -" starts without TERM
//   terminfo NAME       a test entry of e2e/terminfo, compiled with tic; TERM=NAME
//   env NAME VALUE      an environment variable of the editor
//   chmod MODE PATH     changes a file's mode (octal), PATH relative to the work directory
//   timeout MS          the bound of every later wait (default 5000)
// Running:
//   start ARG...        runs quarvel ARG... (after an exit, a new session)
//   keys KEY...         types keys, all at once: key names as the editor prints
//                       them, named keys and text (support/keys.h), comments allowed
//   exit STATUS         waits for the editor to end with STATUS
// Checks: consecutive check lines form one checkpoint, and the runner waits
// until all of them hold at once; past the timeout the case fails there with
// the screen. Rows count from 0 at the top; a negative row counts from the
// bottom (-1 is the message line, -2 the last mode line).
//   row N TEXT          row N shows exactly TEXT (trailing blanks ignored)
//   row-has N TEXT      row N contains TEXT
//   row-lacks N TEXT    row N does not contain TEXT
//   at N COL TEXT       row N shows TEXT from column COL on
//   see TEXT            TEXT stands somewhere on the screen
//   gone TEXT           TEXT stands nowhere on the screen
//   cursor ROW COL      the cursor is there
//   reverse N all|none  every cell of row N is in reverse video, or none is
//   output TEXT         the editor has written TEXT (raw) since the last keys
//   file NAME TEXT      the work directory's file NAME holds exactly TEXT
//   files NAME...       the work directory holds exactly these names
//   tmp-files NAME...   TMPDIR holds exactly these names (none: empty)
//   running             the editor has not ended
//   rows N              then lines "|text": rows N, N+1, ... show exactly those texts
//
// Every key runs, however fast they come; the screen is redrawn once the
// keys waiting are drained, so checks see the state after the last one.
#pragma once

#include <string>
#include <vector>

namespace e2e {

struct case_line {
  int number;                      // line number in the session file
  std::string directive;           // first word
  std::vector<std::string> args;   // the other words, quotes and escapes resolved
  std::string rest;                // the raw text after the directive (for keys)
  std::vector<std::string> block;  // the "|" lines after rows
};

// The directives of a session file; throws std::invalid_argument naming the
// line of a syntax error or an unknown directive.
std::vector<case_line> parse_session(const std::string& text);

// Runs the case in folder dir, reporting every failure through GoogleTest.
void run_case(const std::string& dir);

}  // namespace e2e
