// Files: the file commands, the line-oriented file layer, the file cipher and
// lock files.
//
// Layers, bottom up:
// - the line layer (ffropen ... ffclose) moves one file at a time through the
//   editor line by line; only one file is open at a time and it is not
//   re-entrant. Lines pass through the cipher while `cryptflag` is set, so the
//   layers above only ever see plain text. NUL bytes are ordinary bytes: a
//   line read holds `flinelen` bytes, which may include NULs.
// - saving never destroys the file on disk: ffwopen writes a temporary file in
//   the target's own directory and ffclose renames it over the target once it
//   is complete and synced; only where a rename would change the file's
//   identity (hard links, an owner that cannot be kept, not a regular file)
//   or no temporary file can be made there is the file written in place.
// - the cipher (crypt) is a self-inverse stream cipher over the printable
//   characters; resetkey prepares its state from the current buffer's key
//   before every read, insert and write.
// - the file procedures (readin, ifile, writeout, getfile) and the commands;
//   every command but save-file refuses in restricted mode.
// - lock files: "NAME.lock~" beside each file read for editing, holding
//   "user@host"; the table `lname` remembers ours, lockrel removes them.
#pragma once

#include <cstdint>
#include <cstdio>

#include "core/core.h"

namespace qv {

// ---- Line layer status codes -------------------------------------------------
constexpr int IO_OK = 0;         // success
constexpr int IO_NOT_FOUND = 1;  // the file could not be opened for reading
constexpr int IO_EOF = 2;        // end of file: no line was returned
constexpr int IO_ERROR = 3;      // open for writing, read, write or close failed (message shown)
constexpr int IO_NO_MEMORY = 4;  // the line buffer could not be allocated or grown
constexpr int IO_TOO_LONG = 5;   // a line is longer than a line of text can hold (flinemax)
constexpr int IO_ABORTED = 6;    // the abort key stopped the read

constexpr int FLINE_QUANTUM = 128;   // first size of fline, to which it returns after a long line
constexpr int FILE_BUFFER_SIZE = 1 << 16;  // stream buffer of the open file
constexpr long long FLINE_MAX = INT32_MAX - 2 * LINE_QUANTUM;  // the longest line a line record can hold

// ---- Line layer ----------------------------------------------------------------
// Opens fn for reading; IO_OK or IO_NOT_FOUND (no message).
int ffropen(const char* fn);
// Opens fn for writing (a temporary file beside it, or fn itself when the file
// must keep its identity); IO_OK, or IO_ERROR after "Cannot open file for writing".
int ffwopen(const char* fn);
// Closes the open file and releases fline. A written file is flushed, synced and
// put in place; on any failure the original stays as it was, "Error closing file"
// is shown (unless a write error was already reported) and IO_ERROR returned.
int ffclose();
// Puts the file layer back as it starts: an open file is closed (a write in
// progress is given up, the file on disk unchanged), the line buffer freed,
// the cipher and CR LF line ends switched off, the cipher reseeded, the
// longest line FLINE_MAX again, the lock table forgotten (the lock files stay
// on disk).
void files_reset();
// Writes nbuf bytes (enciphered under cryptflag) and a newline (CR LF under
// dosflag); IO_OK, or
// IO_ERROR after "Write I/O error". After an error the file will not be put in place.
int ffputline(const char* buf, int nbuf);
// Reads the next line into fline/flinelen (deciphered under cryptflag);
// IO_OK, IO_EOF, IO_ERROR after "File read error", IO_NO_MEMORY, IO_TOO_LONG
// for a line longer than flinemax, or IO_ABORTED when the abort key was typed
// (a slow file waits in short slices between looks at the keyboard).
int ffgetline();
// Begins reading the newly opened file fd (slow: reads may wait, as on a
// pipe, and are then made without waiting so that the keyboard is looked at).
void line_reader_start(int fd, bool slow);
// Reads the rest of the open file into curbp, each line linked in before at as
// lputline does (dot is not moved); nline counts them. When every line end of
// the file is CR LF (the last line may have none) the CRs are left out and dos
// is set; a file of mixed line ends is taken byte for byte. The status that
// ended the reading (IO_EOF when it all came).
int read_file_lines(line* at, long& nline, bool& dos);
// TRUE if fname can be opened for reading; ffp is not touched.
int fexist(const char* fname);
// A stream on fn opened with fopen's mode "r" or "w" (close-on-exec), whose
// opening never waits: a named pipe without a writer reads as empty, one
// without a reader cannot be opened for writing. Null (errno set) on failure.
FILE* open_stream(const char* fn, bool write);

// ---- Safe replacement of a file being written (under ffwopen/ffclose) -------------
// Opens a stream whose contents will replace fn: a new temporary file in the
// directory of fn's final target (symbolic links resolved) carrying the target's
// permission bits, owner and group; or fn itself where a rename would change the
// file's identity (not a regular file, several links, an owner or group that
// cannot be kept), the file is not writable, or no temporary file can be made
// there. A regular file written in itself first gets the room for ffwsize bytes
// and loses its old tail only at replace_close, so a full disk or a size limit
// fails here with the file unchanged. Null (errno set) when neither opens.
FILE* replace_open(const char* fn);
// Closes a stream of replace_open. With keep TRUE the data is flushed, synced and
// renamed over the target; without it, or on any failure, the temporary file is
// removed and the target stays byte for byte as it was. TRUE when the new
// contents are in place.
int replace_close(FILE* fp, int keep);

// ---- Cipher ----------------------------------------------------------------------
// File format constants of the cipher: an enciphered file can only be read back
// with the same two values, so they never change.
constexpr int32_t CRYPT_FEEDBACK_MASK = 0x0B5AC3E1;  // XORed in when bit 28 is set (29 bits)
constexpr int32_t CRYPT_SALT_LIMIT = 1000003;        // the salt counter restarts after this

// With text null: resets the cipher state to n (always 0). Otherwise enciphers or
// deciphers the first n bytes of text in place (printable bytes only) and moves
// the state on.
void crypt(char* text, int n);
// Prepares the cipher for a file operation on curbp (and dosflag from its DOS
// mode): clears cryptflag, and in
// CRYPT mode asks for a missing key (setkey), sets cryptflag and leaves the state
// where enciphering the plain key from a reset cipher leaves it. TRUE or the
// status of the key prompt; the stored key is unchanged.
int resetkey();

// ---- File procedures -------------------------------------------------------------
// Reads fname into curbp (locking it first if lockfl); TRUE, FALSE for a new file,
// a refused lock or a read error, or the status of the key prompt or of bclear.
int readin(const char* fname, int lockfl);
// Shows fname in curwp: its buffer if one holds that file name, else a new or
// chosen buffer read with readin; TRUE, FALSE, ABORT or readin's status.
int getfile(const char* fname, int lockfl);
// Inserts fname before dot's line; TRUE, FALSE (no file, read error) or the key
// prompt's status. Marks the buffer changed.
int ifile(const char* fname);
// Writes all of curbp to fn; TRUE, FALSE, or the key prompt's status. The
// buffer's flags and file name are left to the caller.
int writeout(const char* fn);
// Buffer name for fname: after the last '/', up to a ';', at most 15 characters.
void makename(char* bname, const char* fname);
// Changes name (at least BUF_NAME_LEN bytes) until no buffer has it; it stays
// within 15 characters (a full name has its last characters replaced).
void unqname(char* name);

// Shared by the procedures: the terminal's key_close before touching a file,
// key_open after it; and the report "(Read 3 lines)" with its error pieces for
// the status s that ended the reading ("(Aborted)" for IO_ABORTED), and
// ", not writable" after the count for a file the user cannot write.
void release_keyboard();
void take_keyboard();
void report_lines(const char* verb, int s, long nline, bool plural, bool not_writable = false);
// Shows text, followed by ": " and the system's reason for the error err when
// there is one ("Cannot open file for writing: Permission denied").
void mlwrite_reason(const char* text, int err);
// The report for a file that is there but cannot be read, with the reason err:
// "(Cannot read file: Permission denied)".
void report_unreadable(int err);

// ---- What the file on disk looked like (buffer's `disk`) ------------------------
// Records fn as it is now (or that it is not there) as bp's file.
void stamp_file(buffer* bp, const char* fn);
// Records the file open on fp as bp's file.
void stamp_open_file(buffer* bp, FILE* fp);
// bp's file is no longer known (it was renamed, or read from elsewhere).
void forget_stamp(buffer* bp);
// TRUE when fn exists and is not what bp last read or wrote: another device,
// inode, size or modification time, or it was not there then. FALSE when bp
// never read or wrote a file, or fn is not there now.
int changed_on_disk(const buffer* bp, const char* fn);
// Before a command: when curbp's file (looked at once a second at most) is not
// what curbp last read or wrote, an unchanged buffer reads it again as one
// undo step, dot kept on its line and column, "(File changed on disk: read
// again)"; a changed one is told "File changed on disk" once. A file that has
// gone, or that is not a regular file, is left alone. The status of the read.
int check_file_on_disk();
// TRUE when fn is the very file (device and inode) bp last read or wrote.
int same_file(const buffer* bp, const char* fn);

// ---- Lock files ------------------------------------------------------------------
constexpr int NLOCKS = 100;       // entries of lname
constexpr int LOCK_NAME_LEN = FILE_NAME_LEN + 8;  // area for a lock file name: a file name and ".lock~"
constexpr int LOCK_TEXT_LEN = 128;  // bytes of a lock file that are read

// Locks fname unless already ours; TRUE to go on (also when the user overrides
// another's lock), ABORT not to read the file.
int lockchk(const char* fname);
// Removes every lock file of the table and empties it; TRUE or the status of the
// last unlock that failed.
int lockrel();
// Empties the table without removing the lock files (for a reset of the
// editor's memory; lockrel is the way out of a session).
void lock_forget();
// TRUE: lock taken; FALSE: the user overrides another's lock; ABORT: refused or error.
int lock(const char* fname);
// The lock of fname, taken by lockchk, is given back now (its lock file goes).
void lock_release(const char* fname);
// Whether the last lockchk that returned ABORT did so because the user
// declined another's lock (not for an error); the text of that error otherwise.
extern int lock_declined;
const char* lock_error_text();
// Removes the lock file of fname; TRUE, or FALSE after an error message.
int unlock(const char* fname);
// Shows errstr, " - " and the system's reason for errno.
void lckerror(const char* errstr);
// Takes the lock file of fname: null when taken (or no lock is possible),
// else the holder's text or an error text beginning with "LOCK". Static area.
const char* dolock(const char* fname);
// The lock file the last dolock took (open, advisory lock held) is handed to
// the caller: its descriptor, and its name into name (LOCK_NAME_LEN bytes);
// -1 when there is none (advisory locks do not work there).
int lock_claim(char* name);
// Removes the lock file name when it is still the one fd holds, and closes fd.
void lock_drop(int fd, const char* name);
// Removes the lock file of fname: null, or an error text. Static area.
const char* undolock(const char* fname);

// ---- Commands (f: an argument was given, n: the count) ----
int filename(int f, int n);         // change-file-name
int filefind(int f, int n);         // find-file
int insfile(int f, int n);          // insert-file
int fileread(int f, int n);         // read-file
int filesave(int f, int n);         // save-file
// save-file's work: ask, when ask is set, before overwriting a file another
// program has changed; the exit and hang-up saves do not ask.
int savebuf(int ask);
int setkey(int f, int n);           // set-encryption-key
int viewfile(int f, int n);         // view-file
int filewrite(int f, int n);        // write-file

}  // namespace qv

// The globals of this layer, each with what it holds and who changes it.
#include "files/globals.h"
