// Macro language: command lines and their evaluation, macro buffers with
// directives and procedures, variables and functions.
#pragma once

#include <cstdint>

#include "core/core.h"

namespace qv {

extern int clexec;              // TRUE while a command runs from a command line
// Next token of the running command line evaluated into tok (128 bytes).
int macarg(char* tok);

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
int storemac(int f, int n);         // store-macro
int storeproc(int f, int n);        // store-procedure

}  // namespace qv
