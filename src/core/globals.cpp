// The core's global state, with its start values, and the function that puts
// the settings back to them: the definitions and core_settings_reset read the
// same constants, so that the two cannot drift apart.
#include "core/core.h"

#include "core/chars.h"
#include "core/undo.h"

namespace qv {

namespace {

constexpr int GMODE_START = 0;        // no global mode
constexpr int GASAVE_START = 256;     // characters between auto-saves
constexpr int GFLAGS_START = 1;       // run the default startup file
constexpr int FILLCOL_START = 72;
constexpr int TABSIZE_START = 0;      // hard tabs
constexpr int TABMASK_START = 7;      // a tab stop every 8 columns
constexpr int OVERLAP_START = 0;

}  // namespace

unsigned long text_serial = 0;
window* region_shown = nullptr;
buffer* region_shown_buffer = nullptr;

buffer* bheadp = nullptr;
buffer* curbp = nullptr;
buffer* blistp = nullptr;
int gmode = GMODE_START;
window* wheadp = nullptr;
window* curwp = nullptr;
window* swindow = nullptr;
int sgarbf = TRUE;
unsigned long line_serial = 0;
unsigned long ring_serial = 0;

kill_chunk* kbufh = nullptr;
kill_chunk* kbufp = nullptr;
// Empty counts as full, since a null kbufp has no room to append to.
int kused = KILL_CHUNK_SIZE;

int thisflag = 0;
int lastflag = 0;

int kbdmode = KBD_STOP;
int16_t kbdm[KBD_MAX];
int16_t* kbdptr = kbdm;
int16_t* kbdend = kbdm;
int kbdrep = 0;

int gasave = GASAVE_START;
int gacount = GASAVE_START;
int restflag = FALSE;
int nullflag = FALSE;
int gflags = GFLAGS_START;
char pat[PAT_LEN];
int discmd = TRUE;
int mpresf = FALSE;
int fillcol = FILLCOL_START;
int tabsize = TABSIZE_START;
int tabmask = TABMASK_START;
int utf8mode = FALSE;
int (*abort_poll)() = nullptr;
int curgoal = 0;
int overlap = OVERLAP_START;

void core_settings_reset() {
  gmode = GMODE_START;
  sgarbf = TRUE;
  thisflag = lastflag = 0;
  kbdmode = KBD_STOP;
  kbdptr = kbdend = kbdm;
  kbdrep = 0;
  for (int16_t& k : kbdm) k = 0;
  gasave = gacount = GASAVE_START;
  restflag = nullflag = FALSE;
  gflags = GFLAGS_START;
  pat[0] = '\0';
  discmd = TRUE;
  mpresf = FALSE;
  fillcol = FILLCOL_START;
  tabsize = TABSIZE_START;
  tabmask = TABMASK_START;
  utf8mode = locale_is_utf8();  // as charinit left it for the present locale
  abort_poll = nullptr;
  curgoal = 0;
  overlap = OVERLAP_START;
  region_shown = nullptr;
  region_shown_buffer = nullptr;
  clear_interrupt();
  undo_state_reset();
}

const char* const modename[NUM_MODES] = {"WRAP",  "CMODE", "SPELL", "EXACT", "VIEW",
                                         "OVER",  "MAGIC", "CRYPT", "ASAVE", "DOS",  "LNUM",
                                         "SWRAP"};
const char* const mode2name[NUM_MODES] = {"Wrap",  "Cmode", "Spell", "Exact", "View",
                                          "Over",  "Magic", "Crypt", "Asave", "DOS",  "Lnum",
                                          "Swrap"};
const char modecode[NUM_MODES + 1] = "WCSEVOMYADNR";

}  // namespace qv
