// Files: the file commands, the line-oriented file layer, the file cipher and
// lock files.
#pragma once

#include <cstdint>

#include "core/core.h"

namespace qv {

// Reads fname into curbp (locking it first if lockfl); TRUE, or FALSE/ABORT.
int readin(const char* fname, int lockfl);
// Buffer name for fname: after the last '/', up to a ';', at most 15 characters.
void makename(char* bname, const char* fname);
// Changes name (at least BUF_NAME_LEN bytes) until no buffer has it.
void unqname(char* name);
int lockrel();                  // releases every lock file this editor holds; TRUE when all went
// Enciphers or deciphers n bytes of text in place; a null text resets the cipher.
void crypt(char* text, int n);

// ---- Commands (f: an argument was given, n: the count) ----
int filename(int f, int n);         // change-file-name
int filefind(int f, int n);         // find-file
int insfile(int f, int n);          // insert-file
int fileread(int f, int n);         // read-file
int filesave(int f, int n);         // save-file
int setkey(int f, int n);           // set-encryption-key
int viewfile(int f, int n);         // view-file
int filewrite(int f, int n);        // write-file

}  // namespace qv
