// Files: the file commands, the line-oriented file layer, the file cipher and
// lock files.
#pragma once

#include <cstdint>

#include "core/core.h"

namespace qv {

// ---- Used by the macro language ------------------------------------------------
void makename(char* bname, const char* fname);  // buffer name (16 bytes) from a file name
void unqname(char* name);       // changes a buffer name until no buffer has it
int readin(const char* fname, int lockfl);  // reads fname into curbp; status
int fexist(const char* fname);  // TRUE if the file can be opened for reading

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
