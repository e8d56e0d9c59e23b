// The calls up the layers, put in place: each lower layer's table of what it
// needs from above gets the functions of the layer that provides them.
#include "app/app.h"

#include "core/upcalls.h"
#include "display/display.h"
#include "files/files.h"
#include "input/input.h"
#include "macro/macro.h"

namespace qv {

// The constexpr command tables of bindtable.cpp.
extern const name_binding name_table[];
extern const key_binding default_key_table[];

void install_upcalls() {
  message_up = message_upcalls{display_format, ask_yes_no};
  screen_up = screen_upcalls{display_last_row, display_scrolls, display_beep, send_kill_to_clipboard,
                             wrap_line_rows,   wrap_offset_row, wrap_row_start, wrap_row_offset};
  command_up = command_upcalls{execute, run_window_hook};
  buffer_up = buffer_upcalls{readin, forget_store_target};
  signal_up = signal_upcalls{run_noted_signals, terminal_lost};
  command_line_up = command_line_upcalls{nextarg, macarg};
  names = name_table;
  default_keytab = default_key_table;
}

}  // namespace qv
