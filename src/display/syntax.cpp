// Syntax colouring (filled in below).
#include "display/display.h"

namespace qv {

namespace {
int syntax_setting = -1;  // -1: by the terminal; else TRUE or FALSE ($syntax)
}  // namespace

int syntax_enabled() { return syntax_setting >= 0 ? syntax_setting : term_colours > 0 ? TRUE : FALSE; }

void set_syntax(int on) {
  syntax_setting = on ? TRUE : FALSE;
  for (window* wp = wheadp; wp != nullptr; wp = wp->next) wp->flags |= REDRAW_HARD;
}

bool syntax_faces(const window*, const line*, face*) { return false; }

}  // namespace qv
