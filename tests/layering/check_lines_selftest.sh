#!/usr/bin/env bash
# The line field check must refuse each way of reaching a line's fields from
# outside core in a scratch tree, and pass the tree as it is.
#   check_lines_selftest.sh ROOT [CXX]
set -euo pipefail
root=${1:?usage: check_lines_selftest.sh ROOT [CXX]}
cxx=${2:-c++}
check="$(dirname "$0")/check_lines.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp"/src/edit "$tmp"/bench "$tmp"/tests/edit
cp -r "$root/src/core" "$tmp/src/core"

planted() {  # writes a file of edit that does $1 with a line of curbp
  printf '#include "core/core.h"\nnamespace qv {\nint planted() {\n  line* lp = lforw(curbp->header);\n  %s\n}\n}  // namespace qv\n' "$1" >"$tmp/src/edit/planted.cpp"
}
planted 'return llength(lp) + lgetc(lp, 0) + (lback(lp) == curbp->header);'
"$check" "$tmp" "$cxx" "$tmp/src/edit/planted.cpp" >/dev/null || { echo "a correct tree was refused"; exit 1; }

for use in 'return lp->used;' 'return curwp->dot_line->text[0];' 'return lp->next == lp->prev;' \
           'return lp->size;' 'lp->used = 0; return 0;' 'return (*lp).used;' \
           'return static_cast<int>(lback(lp)->text - static_cast<char*>(nullptr));'; do
  planted "$use"
  if "$check" "$tmp" "$cxx" "$tmp/src/edit/planted.cpp" >/dev/null; then echo "not caught: $use"; exit 1; fi
done
rm "$tmp/src/edit/planted.cpp"

for where in src/edit tests/edit bench; do
  printf '#define QV_CORE_INTERNAL\n#include "core/core.h"\n' >"$tmp/$where/opened.cpp"
  if "$check" "$tmp" "$cxx" >/dev/null; then echo "not caught: QV_CORE_INTERNAL in $where"; exit 1; fi
  rm "$tmp/$where/opened.cpp"
done

sed -i '/^ private:$/d' "$tmp/src/core/core.h"
if "$check" "$tmp" "$cxx" >/dev/null; then echo "not caught: a line record open to every folder"; exit 1; fi
echo ok
