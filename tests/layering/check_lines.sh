#!/usr/bin/env bash
# Checks that the fields of a line (next, prev, size, used, text) stay the text
# model's own: outside src/core a line is reached only through core's functions.
#   check_lines.sh ROOT [CXX [FILE...]]
# ROOT holds src/ (and tests/, bench/ when there). CXX (default c++) compiles:
# - no source outside src/core and tests/core asks for the fields by defining or
#   naming QV_CORE_INTERNAL (the macro that opens them to core's own files);
# - ROOT/src/core/core.h keeps them closed: code outside core that names any of
#   them fails to compile, and code that uses core's functions compiles;
# - each FILE given compiles as code outside core (the self-test plants a
#   violation in one).
# Prints what is wrong and exits 1 if anything is.
set -euo pipefail
root=${1:?usage: check_lines.sh ROOT [CXX [FILE...]]}
cxx=${2:-c++}
shift $(($# < 2 ? $# : 2))
src="$root/src"
bad=0

while IFS= read -r hit; do
  echo "$hit: only core may open the fields of a line"
  bad=1
done < <(grep -rnw --include='*.cpp' --include='*.h' QV_CORE_INTERNAL "$root/src" "$root/tests" "$root/bench" 2>/dev/null |
  grep -vE "^$root/(src/core|tests/core|tests/layering)/" || true)

outside() {  # compiles stdin as a file outside core; the compiler's status
  "$cxx" -std=c++20 -fsyntax-only -I"$src" -x c++ - -o /dev/null 2>/dev/null
}
probe_head='#include "core/core.h"
int probe(qv::line* lp) {'
if ! printf '%s\n%s\n}\n' "$probe_head" \
  'qv::lfill(lp, 0, "ab", 2); qv::lsetlength(lp, 2);
   return qv::llength(lp) + qv::lgetc(lp, 0) + *qv::ltext(lp) + qv::lsize(lp) +
          (qv::lforw(lp) == qv::lback(lp));' | outside; then
  echo "core/core.h: code outside core cannot use the line functions (or the compiler $cxx fails)"
  bad=1
fi
for use in 'return lp->next != nullptr;' 'return lp->prev != nullptr;' 'return lp->size;' \
           'return lp->used;' 'return lp->text[0];' 'lp->used = 0; return 0;'; do
  if printf '%s\n%s\n}\n' "$probe_head" "$use" | outside; then
    echo "core/core.h: code outside core may name a field of a line: $use"
    bad=1
  fi
done

for file in "$@"; do
  if ! errors=$("$cxx" -std=c++20 -fsyntax-only -I"$src" "$file" -o /dev/null 2>&1); then
    if grep -q 'qv::line::' <<<"$errors"; then
      echo "$file: names a field of a line outside core"
    else
      echo "$file: does not compile"
    fi
    bad=1
  fi
done
exit $bad
