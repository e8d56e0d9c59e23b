// The capability layer: turns the terminal operations into the termcap strings
// of the terminal named by TERM, and defines the `term` record.
#include "display/display.h"

#include <termcap.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>


namespace qv {

namespace {

// The terminal as the editor starts: no size until tcapopen reads one, the
// termcap driver's operations. term starts as it, and tcap_reset puts it back.
constexpr terminal TERM_START = {
    0,  0,  0,  0,  8,  64, 10,
    tcapopen, tcapclose, tcapkopen, tcapkclose, ttgetc, ttputc, ttflush, tcapmove,
    tcapeeol, tcapeeop, tcapbeep, tcaprev, tcapcres, nullptr, ttake,
};

}  // namespace

terminal term = TERM_START;

int eolexist = TRUE;
int revexist = FALSE;
char sres[SRES_LEN + 1];

namespace {

constexpr int TCAPSLEN = 1024;  // room for the capability strings

// Capability strings, named after their termcap codes, kept in tcapbuf; null
// when the entry has none. All are set by tcapopen (read_drawing_caps,
// read_motion_caps); SO and SE are dropped again for a terminal whose standout
// takes up positions, and SF becomes a newline when the entry lacks it.
char* CL = nullptr;             // clear screen
char* CM = nullptr;             // cursor motion
char* CE = nullptr;             // clear to end of line
char* UP = nullptr;             // cursor up
char* SE = nullptr;             // end standout
char* SO = nullptr;             // begin standout
char* TI = nullptr;             // start cursor-addressing mode
char* TE = nullptr;             // end cursor-addressing mode
char* CS = nullptr;             // set scrolling region
char* SF = nullptr;             // scroll forward
char* SR = nullptr;             // scroll reverse
char* DL = nullptr;             // delete line
char* AL = nullptr;             // insert line
char PC = '\0';                 // pad character, NUL when none (tcapopen)
char tcapbuf[TCAPSLEN];         // where the strings above are kept (getcap)

char newline_sf[] = "\n";  // scroll forward of a terminal without sf
bool newline_moves = false;  // "\r\n" goes to the start of the next row
// Bottom row of the scrolling region last set, -1 while none was: a newline
// there scrolls the region. It can differ from last_row once
// change-screen-size has moved last_row since the region was reset.
int region_bottom = -1;

// What the terminal's standout is known to be: -1 unknown, else 0 or 1.
int standout_state = -1;

// Where the next string goes in tcapbuf, and whether one did not fit.
char* tcap_next = tcapbuf;
bool tcap_overflow = false;

int outc(int c) {
  ttputc(c);
  return c;
}

// The library keeps the strings in its own storage; they are copied into
// tcapbuf so that the copy is bounded (the library's own copy is not).
char* getcap(const char* id) {
  char* s = tgetstr(id, nullptr);
  if (s == nullptr) return nullptr;
  size_t len = std::strlen(s) + 1;
  if (len > static_cast<size_t>(tcapbuf + TCAPSLEN - tcap_next)) {
    tcap_overflow = true;
    return nullptr;
  }
  std::memcpy(tcap_next, s, len);
  char* copy = tcap_next;
  tcap_next += len;
  return copy;
}

[[noreturn]] void fail(const char* text) {
  std::fputs(text, stdout);
  std::fputc('\n', stdout);
  std::exit(1);
}

// A capability string and where it is kept once read.
struct capability {
  const char* id;
  char** slot;
};

// Strings only read to decide something at open time.
char* pad_string = nullptr;     // pc: the pad character
char* down_string = nullptr;    // do: cursor down
char* return_string = nullptr;  // cr: carriage return

// Read in this order into tcapbuf; the drawing ones first, so that a missing
// one is reported as such before the rest could overflow the buffer.
constexpr capability DRAWING_CAPS[] = {
    {"pc", &pad_string}, {"cl", &CL}, {"cm", &CM}, {"ce", &CE}, {"up", &UP},
    {"se", &SE},         {"so", &SO}, {"ti", &TI}, {"te", &TE},
};
constexpr capability MOTION_CAPS[] = {
    {"do", &down_string}, {"cr", &return_string}, {"cs", &CS}, {"sf", &SF},
    {"sr", &SR},          {"dl", &DL},            {"al", &AL},
};

template <size_t N>
void read_caps(const capability (&caps)[N]) {
  for (const capability& cap : caps) *cap.slot = getcap(cap.id);
}

// Loads the entry of the terminal named by TERM into tcbuf, or ends the editor.
void load_entry(char* tcbuf) {
  const char* name = std::getenv("TERM");
  if (name == nullptr) fail("Environment variable TERM not defined!");
  if (tgetent(tcbuf, name) != 1) {
    std::printf("Unknown terminal type %s!\n", name);
    std::exit(1);
  }
}

// The size the tty reports, else the entry's li and co.
void set_screen_size() {
  int width = 0, height = 0;
  getscreensize(&width, &height);
  if (height - 1 > 0) {
    term.last_row = height - 1;
  } else {
    int li = tgetnum("li");
    if (li <= 0) fail("termcap entry incomplete (lines)");
    term.last_row = li - 1;
  }
  if (width > 0) {
    term.cols = width;
  } else {
    int co = tgetnum("co");
    if (co <= 0) fail("Termcap entry incomplete (columns)");
    term.cols = co;
  }
  // The images hold at least 127 rows and columns; they may already have
  // grown past that for a bigger terminal, which a reopen must not undo.
  if (term.max_rows < 127) term.max_rows = 127;
  if (term.max_cols < 127) term.max_cols = 127;
}

void read_drawing_caps() {
  read_caps(DRAWING_CAPS);
  PC = pad_string ? pad_string[0] : '\0';
  if (SO != nullptr) revexist = TRUE;
  if (tgetnum("sg") > 0) {  // standout would take up screen positions
    revexist = FALSE;
    SE = nullptr;
    SO = nullptr;
  }
  if (CL == nullptr || CM == nullptr || UP == nullptr) {
    if (!tcap_overflow) fail("Incomplete termcap entry\n");
  }
  if (CE == nullptr) eolexist = FALSE;
}

void choose_scroll() {
  if (CS != nullptr && SR != nullptr) {
    if (SF == nullptr) SF = newline_sf;
    term.scroll = tcapscroll_reg;
  } else if (DL != nullptr && AL != nullptr) {
    term.scroll = tcapscroll_delins;
  } else {
    term.scroll = nullptr;
  }
}

void read_motion_caps() {
  read_caps(MOTION_CAPS);
  newline_moves = down_string != nullptr && std::strcmp(down_string, "\n") == 0 &&
                  (return_string == nullptr || std::strcmp(return_string, "\r") == 0);
  choose_scroll();
}

}  // namespace

void tcapopen() {
  char tcbuf[1024];
  load_entry(tcbuf);
  // The library sets the line speed from the tty, which would make tputs pad
  // every string with delay characters (over 200 bytes for one clear on a
  // vt100); no padding is wanted, so the speed stays 0.
  ::ospeed = 0;
  set_screen_size();
  tcap_next = tcapbuf;
  tcap_overflow = false;
  read_drawing_caps();
  read_motion_caps();
  if (tcap_overflow) fail("Terminal description too big!\n");
  // The library's own padding and cursor-up use these.
  ::PC = PC;
  ::UP = UP;
  standout_state = -1;
  tcapmodes(std::getenv("TERM"));  // set: load_entry has read its description
  ttopen();
}

// ti is sent once per take of the screen: file reading and writing call
// key_open again while the screen is taken, and terminals that clear the
// alternate screen on a repeated ti would lose what the editor believes shown.
namespace {
bool screen_taken = false;
}  // namespace

void tcap_reset() {
  term = TERM_START;
  eolexist = TRUE;
  revexist = FALSE;
  sres[0] = '\0';
  region_bottom = -1;
  standout_state = -1;
  screen_taken = false;
}

void tcapclose() {
  // A region bounded by a screen made smaller with change-screen-size would
  // stay in force for the shell: give it the whole terminal back. Setting a
  // region homes the cursor.
  if (region_bottom >= 0) {
    int width = 0, height = 0;
    getscreensize(&width, &height);
    const int bottom = height > 0 ? height - 1 : term.last_row;
    if (region_bottom != bottom) {
      tcapscrollregion(0, bottom);
      ttrow = -1;
      ttcol = -1;
    }
  }
  tcapmove(term.last_row, 0);
  tcapmodes_off();
  putpad(TE);
  screen_taken = false;
  ttflush();
  ttclose();
}

void tcapkopen() {
  if (!screen_taken) {
    putpad(TI);
    tcapmodes_on();
    // The screen taken may show anything (a terminal's alternate screen comes
    // back cleared): what the editor believes shown no longer holds.
    if (TI != nullptr) sgarbf = TRUE;
  }
  screen_taken = true;
  ttflush();
  strncpy(sres, "NORMAL", SRES_LEN);
}

void tcapkclose() {}

void tcapmove(int row, int col) {
  // From inside a row to the start of the next one (a new row of text after a
  // scroll or a page), a carriage return and a newline take 2 bytes where an
  // address takes 6 to 8. The cursor must be known and not past the last column
  // (where terminals differ), and the newline must not scroll.
  if (newline_moves && col == 0 && row == ttrow + 1 && ttrow >= 0 && row <= term.last_row && ttcol >= 0 &&
      ttcol < term.cols && ttrow != region_bottom) {
    ttputc('\r');
    ttputc('\n');
    return;
  }
  putpad(tgoto(CM, col, row));
}

void tcapeeol() { putpad(CE); }

void tcapeeop() { putpad(CL); }

void tcapbeep() { ttputc(7); }

void tcaprev(int state) {
  int want = state ? 1 : 0;
  if (want == standout_state) return;
  const char* s = want ? SO : SE;
  if (s == nullptr) return;
  putpad(s);
  standout_state = want;
}

int tcapcres(const char*) { return STATUS_TRUE; }

void tcapscrollregion(int top, int bot) {
  region_bottom = bot;
  ttputc(static_cast<unsigned char>(PC));
  putpad(tgoto(CS, bot, top));
}

void tcapscroll_reg(int from, int to, int count) {
  if (from == to) return;
  if (to < from) {
    tcapscrollregion(to, from + count - 1);
    tcapmove(from + count - 1, 0);
    for (int i = from - to; i > 0; --i) putpad(SF);
  } else {
    tcapscrollregion(from, to + count - 1);
    tcapmove(from, 0);
    for (int i = to - from; i > 0; --i) putpad(SR);
  }
  tcapscrollregion(0, term.last_row);
}

void tcapscroll_delins(int from, int to, int count) {
  if (from == to) return;
  if (to < from) {
    tcapmove(to, 0);
    for (int i = 0; i < from - to; ++i) putpad(DL);
    tcapmove(to + count, 0);
    for (int i = 0; i < from - to; ++i) putpad(AL);
  } else {
    tcapmove(from + count, 0);
    for (int i = 0; i < to - from; ++i) putpad(DL);
    tcapmove(from, 0);
    for (int i = 0; i < to - from; ++i) putpad(AL);
  }
}

void putpad(const char* str) { putnpad(str, 1); }

void putnpad(const char* str, int n) {
  if (str == nullptr) return;
  tputs(str, n, outc);
}

void spal(const char*) {}

}  // namespace qv
