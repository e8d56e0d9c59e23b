// Shared pieces of the libFuzzer targets: a fresh editor on the in-memory
// terminal for every input, restricted mode, the editor's exits caught, file
// access kept inside a private directory, and the structural invariants
// checked after every step (a failure aborts, which the fuzzer reports).
//
//   if (qvfuzz::run_guarded([&] { ... drive the editor ... })) { /* it exited */ }
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace qvfuzz {

// Once per process: stdin from /dev/null (the tty driver's typahead reads fd 0),
// job-control stops ignored (suspend-ovrex is allowed under -r; its signal to
// the process group is dropped by the harness), a private
// working directory under /tmp that is also the only place files may be opened.
void setup_process();
// Frees the previous input's editor (editor_reset), then starts the editor as the
// unit tests do (rows x cols memterm, buffer "main", default keys) in
// restricted mode, with keys queued from `keys` (after them every read is ^G).
void fresh_editor(int rows, int cols, const std::string& keys = "");
// Aborts with a message unless every buffer ring, window position and window
// count is sound (qvtest::lists_intact).
void check_invariants(const char* after);
// Runs body; an exit of the editor inside it (quit, quick-exit) comes back here
// instead of ending the process. True when the editor exited.
bool run_guarded(const std::function<void()>& body);
// Whether the editor may open files for writing (only the file layer target
// allows it: under restricted mode nothing may be written).
void allow_writes(bool allowed);
// The private directory (ends without '/').
const std::string& work_dir();
// Lines that the macro layer may still run for this input; once it is spent,
// further command lines fail at once, so that recursive macros end quickly.
constexpr long COMMAND_LINE_BUDGET = 20000;
// How long one input may run: past it the work stops as it stops for a typed
// ^G (interrupted() in the core), so that a slow input (a huge count, a long
// macro) is not reported as a hang; a loop that does not look at interrupted()
// still runs into libFuzzer's own timeout.
constexpr int TIME_BUDGET_MS = 1000;
// Reads of the keyboard after the queued keys are spent; more means a loop that
// ^G does not end.
constexpr long ABORT_READ_LIMIT = 100000;

// Makes decimal runs at most max_digits long, so that no count makes one input
// run for minutes (a huge count is not a fault, just slow).
std::string clamp_numbers(const std::string& in, size_t max_digits);

}  // namespace qvfuzz
