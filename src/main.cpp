// The quarvel program. --help and --version are answered here, before the
// editor touches the terminal; everything else belongs to the editor.
#include <cstdio>
#include <cstring>

#include "app/app.h"

namespace {

// Looks through the arguments for --help and --version and answers either one on standard output
// with exit code 0; otherwise the whole argument list goes to qv::editor_main, whose result
// becomes the exit code.
const char usage_text[] =
    "Usage: quarvel [options] [@startfile] [files...]\n"
    "\n"
    "Options:\n"
    "  -a          run the startup file \"error.cmd\" first\n"
    "  -e          edit the files that follow (the default)\n"
    "  -v          view the files that follow (no changes)\n"
    "  -g<n>, +<n> go to line n of the first file\n"
    "  -s<text>    search for text in the first file\n"
    "  -k<key>     encipher the files that follow with key\n"
    "  -n          accepted and ignored (NUL bytes in files are always kept)\n"
    "  -r          restricted mode: no file or shell commands\n"
    "  @file       run file as a startup file\n"
    "  --          end of the options: every argument after it is a file name\n"
    "  --help      show this text\n"
    "  --version   show the version\n"
    "\n"
    "Keys: ^X^S saves the buffer, ^X^C leaves, M-Z saves all and leaves,\n"
    "M-? shows the help file. M- is Escape followed by the key.\n";

}  // namespace

int main(int argc, char** argv) {
  // The scan ends at "--", so in "quarvel -- --help" the last word reaches the editor as a file
  // name. The first match wins: "--version --help" prints only the version.
  for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      std::fputs(usage_text, stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::puts("Quarvel 4.0.15");
      return 0;
    }
  }
  return qv::editor_main(argc, argv);
}
