// The core's global state, with its start values.
#include "core/core.h"

namespace qv {

unsigned long text_serial = 0;
window* region_shown = nullptr;
buffer* region_shown_buffer = nullptr;

buffer* bheadp = nullptr;
buffer* curbp = nullptr;
buffer* blistp = nullptr;
int gmode = 0;
window* wheadp = nullptr;
window* curwp = nullptr;
window* swindow = nullptr;
int sgarbf = TRUE;
unsigned long line_serial = 0;
unsigned long ring_serial = 0;

kill_chunk* kbufh = nullptr;
kill_chunk* kbufp = nullptr;
int kused = KILL_CHUNK_SIZE;

int thisflag = 0;
int lastflag = 0;

int kbdmode = KBD_STOP;
int16_t kbdm[KBD_MAX];
int16_t* kbdptr = kbdm;
int16_t* kbdend = kbdm;
int kbdrep = 0;

int gasave = 256;
int gacount = 256;
int restflag = FALSE;
int nullflag = FALSE;
int gflags = 1;
char pat[PAT_LEN];
int discmd = TRUE;
int mpresf = FALSE;
int fillcol = 72;
int tabsize = 0;
int tabmask = 7;

const char* const modename[NUM_MODES] = {"WRAP",  "CMODE", "SPELL", "EXACT", "VIEW",
                                         "OVER",  "MAGIC", "CRYPT", "ASAVE", "DOS",  "LNUM",
                                         "SWRAP"};
const char* const mode2name[NUM_MODES] = {"Wrap",  "Cmode", "Spell", "Exact", "View",
                                          "Over",  "Magic", "Crypt", "Asave", "DOS",  "Lnum",
                                          "Swrap"};
const char modecode[NUM_MODES + 1] = "WCSEVOMYADNR";

}  // namespace qv
