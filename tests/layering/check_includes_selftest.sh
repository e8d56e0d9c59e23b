#!/usr/bin/env bash
# The include check must find each kind of wrong include in a small tree and
# pass a tree without one.
set -euo pipefail
check="$(dirname "$0")/check_includes.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp"/src/{core,display,edit,app}
echo '#include "core/core.h"' >"$tmp/src/display/a.cpp"
echo '#include "display/display.h"' >"$tmp/src/app/a.cpp"
"$check" "$tmp/src" >/dev/null || { echo "a correct tree was refused"; exit 1; }
for wrong in 'core:#include "app/app.h"' 'core:#include "display/display.h"' \
             'edit:#include "display/display.h"' 'display:  #  include "edit/edit.h"'; do
  folder=${wrong%%:*}
  echo "${wrong#*:}" >"$tmp/src/$folder/wrong.cpp"
  if "$check" "$tmp/src" >/dev/null; then echo "not caught: $wrong"; exit 1; fi
  rm "$tmp/src/$folder/wrong.cpp"
done
mkdir "$tmp/src/stray"
if "$check" "$tmp/src" >/dev/null; then echo "an unknown folder was not caught"; exit 1; fi
echo ok
