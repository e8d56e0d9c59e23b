// The capability layer: turns the terminal operations into the termcap strings
// of the terminal named by TERM, and defines the `term` record.
#include "display/display.h"

#include <termcap.h>

// From the terminfo side of the same library: the parameters of setaf/setab
// and the extended flags RGB and Tc, which have no termcap names.
extern "C" char* tiparm(const char* str, ...);
extern "C" int tigetflag(const char* capname);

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
    tcapeeol, tcapeeop, tcapbeep, tcaprev, tcapcres, nullptr, ttake, tcapface,
};

}  // namespace

terminal term = TERM_START;

int term_colours = 0;
int term_truecolour = FALSE;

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

// ---- Faces ----
// The strings faces are drawn with, kept apart from tcapbuf so that an entry
// that fits today still fits; an entry whose face strings do not fit here
// simply shows no faces.
char facebuf[512];
char* face_next = facebuf;
char* ME = nullptr;  // sgr0: every attribute and colour off
char* MD = nullptr;  // bold
char* US = nullptr;  // underline
char* MR = nullptr;  // reverse
char* AF = nullptr;  // setaf
char* AB = nullptr;  // setab
char* OP = nullptr;  // original colour pair
bool rev_allowed = false;  // reverse takes up no positions (sg)
face face_state = 0;       // what the terminal draws in now

char* getfacecap(const char* id) {
  char* s = tgetstr(id, nullptr);
  if (s == nullptr) return nullptr;
  size_t len = std::strlen(s) + 1;
  if (len > static_cast<size_t>(facebuf + sizeof facebuf - face_next)) return nullptr;
  std::memcpy(face_next, s, len);
  char* copy = face_next;
  face_next += len;
  return copy;
}

void read_face_caps() {
  face_next = facebuf;
  ME = getfacecap("me");
  MD = getfacecap("md");
  US = getfacecap("us");
  MR = getfacecap("mr");
  AF = getfacecap("AF");
  AB = getfacecap("AB");
  OP = getfacecap("op");
  rev_allowed = tgetnum("sg") <= 0;
  const int co = tgetnum("Co");
  const char* no_colour = std::getenv("NO_COLOR");
  const bool colours_off = no_colour != nullptr && no_colour[0] != '\0';
  term_colours = !colours_off && co >= 8 && AF != nullptr ? co : 0;
  const char* ct = std::getenv("COLORTERM");
  const bool ct_true = ct != nullptr && (std::strcmp(ct, "truecolor") == 0 || std::strcmp(ct, "24bit") == 0);
  term_truecolour = term_colours > 0 && (ct_true || tigetflag("RGB") > 0 || tigetflag("Tc") > 0);
  face_state = 0;
}

// The nearest of the first n palette colours to 0xRRGGBB (n 8, 16 or 256).
int nearest_palette(uint32_t rgb, int n) {
  const int r = static_cast<int>((rgb >> 16) & 0xFF), g = static_cast<int>((rgb >> 8) & 0xFF),
            b = static_cast<int>(rgb & 0xFF);
  if (n >= 256) {
    auto step = [](int v) { return v < 48 ? 0 : v < 115 ? 1 : (v - 35) / 40; };
    return 16 + 36 * step(r) + 6 * step(g) + step(b);
  }
  const int bright = (r > 170 || g > 170 || b > 170) && n >= 16 ? 8 : 0;
  return bright + ((r > 85) ? 1 : 0) + ((g > 85) ? 2 : 0) + ((b > 85) ? 4 : 0);
}

// A colour the terminal can show in place of c, or COLOUR_DEFAULT.
uint32_t shown_colour(uint32_t c) {
  if (c == COLOUR_DEFAULT || term_colours == 0) return COLOUR_DEFAULT;
  if (c & COLOUR_RGB) return term_truecolour ? c : palette_colour(nearest_palette(c & 0xFFFFFF, term_colours));
  int n = static_cast<int>(c) - 1;
  if (n >= term_colours) n = n < 16 ? n - 8 : n % 8;  // a bright colour on an 8-colour terminal
  return palette_colour(n);
}

// f without what this terminal cannot draw.
face shown_face(face f) {
  face attrs = f & FACE_ATTRS;
  if (MD == nullptr) attrs &= ~FACE_BOLD;
  if (US == nullptr) attrs &= ~FACE_UNDERLINE;
  if (!rev_allowed || (SO == nullptr && MR == nullptr)) attrs &= ~FACE_REVERSE;
  return make_face(shown_colour(face_fg(f)), shown_colour(face_bg(f)), attrs);
}

void send_colour(uint32_t c, const char* cap, int base) {
  if (c & COLOUR_RGB) {
    char seq[32];
    std::snprintf(seq, sizeof seq, "\033[%d;2;%u;%u;%um", base + 8, (c >> 16) & 0xFF, (c >> 8) & 0xFF,
                  c & 0xFF);
    putpad(seq);
  } else if (cap != nullptr) {
    putpad(tiparm(cap, static_cast<int>(c) - 1));
  }
}

}  // namespace

void tcapface(face f) {
  f = shown_face(f);
  if (f == face_state) return;
  const face cur = face_state;
  const bool lose_attr = (cur & ~f & FACE_ATTRS) != 0;
  const bool lose_colour = (face_fg(cur) != 0 && face_fg(f) == 0) || (face_bg(cur) != 0 && face_bg(f) == 0);
  if (cur == FACE_REVERSE && f == 0 && SO != nullptr) {
    // Plain standout, as the update has always ended it.
    putpad(SE);
    standout_state = 0;
    face_state = 0;
    return;
  }
  face from = cur;
  if (lose_attr || lose_colour) {
    if (ME != nullptr) {
      putpad(ME);
    } else {
      if (cur & FACE_REVERSE) putpad(SE);
      if (lose_colour) putpad(OP);
    }
    standout_state = 0;
    from = 0;
  }
  const face add = f & ~from & FACE_ATTRS;
  if (add & FACE_BOLD) putpad(MD);
  if (add & FACE_UNDERLINE) putpad(US);
  if (add & FACE_REVERSE) {
    if (SO != nullptr && (f & ~FACE_REVERSE) == 0) {
      putpad(SO);
      standout_state = 1;
    } else {
      putpad(MR != nullptr ? MR : SO);
    }
  }
  if (face_fg(f) != face_fg(from)) send_colour(face_fg(f), AF, 30);
  if (face_bg(f) != face_bg(from)) send_colour(face_bg(f), AB, 40);
  face_state = f;
}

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
  read_face_caps();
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
  term_colours = 0;
  term_truecolour = FALSE;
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
