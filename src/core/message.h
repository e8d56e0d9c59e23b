// How the text model reports and asks without knowing the screen: messages on
// the message line, yes/no questions, the bell and the few facts of the screen
// that window and motion commands need. The text model defines the messages,
// the question and the screen facts (core/upcalls.cpp): each goes through its
// entry of message_up or screen_up (core/upcalls.h), which app fills with the
// display's and the prompts' functions. Nothing here draws by itself.
//
// mlforce, mlerase, screen_pause_count and update are the display's own
// (display/message.cpp, display/update.cpp): the editing commands call them
// (their library links the display's, their code does not include it); the
// text model does not.
//
// Message formats are checked at compile time: `mlwrite("(Wrote %d lines)", n)`
// compiles only when every directive has an argument of its type. Texts that
// are not literals go through `mlprompt`, which reads no arguments at all.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <type_traits>

namespace qv {

struct line;
struct window;

// ---- Compile-time checked message formats ------------------------------------
// Directives: %d %o %x (int), %D (long), %s (string), %f (int in hundredths),
// %* (a va_list* standing for the rest of the arguments), %% a percent sign;
// any other character after % stands for itself.
namespace format_check {

enum class arg { none, integer, long_integer, string, va_list_pointer };

constexpr arg directive(char c) {
  switch (c) {
    case 'd': case 'o': case 'x': case 'f': return arg::integer;
    case 'D': return arg::long_integer;
    case 's': return arg::string;
    case '*': return arg::va_list_pointer;
    default: return arg::none;
  }
}

template <class T>
constexpr arg kind_of() {
  using U = std::remove_cv_t<T>;
  if constexpr (std::is_same_v<U, long>) return arg::long_integer;
  else if constexpr (std::is_integral_v<U> && sizeof(U) <= sizeof(int)) return arg::integer;
  else if constexpr (std::is_enum_v<U> && sizeof(U) <= sizeof(int)) return arg::integer;
  else if constexpr (std::is_same_v<U, const char*> || std::is_same_v<U, char*>) return arg::string;
  else if constexpr (std::is_same_v<U, va_list*>) return arg::va_list_pointer;
  else return arg::none;
}

// TRUE when the directives of fmt take exactly the argument kinds given, in order.
template <size_t N>
constexpr bool matches(const char* fmt, const arg (&kinds)[N], size_t count) {
  size_t used = 0;
  for (size_t i = 0; fmt[i] != '\0'; ++i) {
    if (fmt[i] != '%') continue;
    const char c = fmt[++i];
    if (c == '\0') break;
    const arg want = directive(c);
    if (want == arg::none) continue;
    if (used >= count || kinds[used] != want) return false;
    ++used;
    if (want == arg::va_list_pointer) return used == count;  // the rest comes from the list
  }
  return used == count;
}

template <class... Args>
constexpr bool accepts(const char* fmt) {
  constexpr arg kinds[sizeof...(Args) + 1] = {kind_of<Args>()..., arg::none};
  return matches(fmt, kinds, sizeof...(Args));
}

static_assert(accepts<int, long, const char*, int>("%d lines, %D bytes in %s: %f%%"));
static_assert(accepts<>("100%% done %c"));          // %c is no directive: shows "c"
static_assert(!accepts<long>("%d"));                // a long where an int is read
static_assert(!accepts<int>("%D"));                 // and the other way round
static_assert(!accepts<int>("%s"));
static_assert(!accepts<>("%d"));                    // a directive without its argument
static_assert(!accepts<int, int>("%d"));            // an argument without its directive
static_assert(accepts<va_list*>("%*rest %d %s"));   // the list stands for the rest

// A message format whose directives agree with the argument types Args.
template <class... Args>
struct checked {
  const char* text;
  template <size_t N>
  consteval checked(const char (&fmt)[N]) : text(fmt) {
    if (!accepts<Args...>(fmt)) {
      throw "message format and arguments disagree";  // a compile-time error, never thrown
    }
  }
};

}  // namespace format_check

// The formatter behind mlwrite; ap may carry the arguments (null: a directive
// that needs one shows its letter). Returns STATUS_TRUE (message_up.format).
int mlformat_args(const char* fmt, va_list* ap);
int mlwrite_unchecked(const char* fmt, ...);

// Formatted message on the bottom line: at most cols - 1 characters show.
// Shows nothing when discmd is FALSE. Returns STATUS_TRUE.
template <class... Args>
int mlwrite(format_check::checked<std::type_identity_t<Args>...> fmt, Args... args) {
  return mlwrite_unchecked(fmt.text, args...);
}
// A text that is not a literal, shown as the format of a message given no
// arguments: "%%" shows "%", a directive that would need an argument shows its letter.
int mlprompt(const char* fmt);
void mlforce(const char* text);      // mlprompt even when discmd is FALSE
void mlerase();                      // erase the message line

// Asks question with the yes/no suffix and reads the answer: TRUE for yes,
// FALSE for no, STATUS_ABORT for the abort key (message_up.yes_no: the prompts).
int mlyesno(const char* question);

// ---- The screen, as the text model needs to know it ----------------------------
// These four go through screen_up (core/upcalls.h).
int screen_last_row();               // index of the message row: the rows above it hold windows
bool screen_scrolls();               // the terminal can move rows (a page then keeps some lines)
void screen_beep();                  // rings the bell
// After a kill or copy: the whole kill buffer goes to the terminal's clipboard
// too, where the terminal has one.
void kill_to_clipboard();
// ---- Long lines on several screen rows (SWRAP) ---------------------------------
// A window onto a buffer in SWRAP mode shows a line wider than its text area on
// as many rows as it needs; in any other window every line takes one row and
// these count rows as lines. Rows of a line are numbered from 0. The first four
// go through screen_up (core/upcalls.h); without the display every line is one row.
int window_line_rows(const window* wp, const line* lp);  // rows line lp takes in wp
// The row of lp that shows byte offset `offset` in wp; *col (when not null)
// gets the offset's display column counted from that row's start.
int window_offset_row(const window* wp, const line* lp, int offset, int* col);
int window_row_start(const window* wp, const line* lp, int row);  // first byte of the row
// The byte of row `row` of lp under display column col of that row (the left
// cell of a wide character); past the row's end, the row's last place.
int window_row_offset(const window* wp, const line* lp, int row, int col);
// Moves the row position (*lpp, *row) n rows down (up for n < 0) in wp, no
// further than the buffer's first row or its end (the header line, one row);
// returns the rows moved, never negative.
int window_move_rows(const window* wp, line** lpp, int* row, int n);

// The display's own, for the editing commands.
int screen_pause_count();            // updates a shown fence stays on screen ($tpause)
// Brings the terminal up to date with the windows; does nothing during keyboard
// macro playback unless force is set. Always STATUS_TRUE.
int update(int force);

}  // namespace qv
