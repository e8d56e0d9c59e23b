#!/usr/bin/env bash
# The include check must find each kind of wrong include in a small tree, in
# every spelling (quoted, angle brackets, relative to the includer), and pass a
# tree without one.
set -euo pipefail
check="$(dirname "$0")/check_includes.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp"/src/{core/sub,display,edit,app}
touch "$tmp/src/core/core.h" "$tmp/src/core/sub/deep.h" "$tmp/src/display/display.h" "$tmp/src/app/app.h"
# Includes that keep the direction, in each spelling.
cat >"$tmp/src/display/a.cpp" <<'EOF'
#include "core/core.h"
#include <core/core.h>
#include "../core/core.h"
#include "./../core/sub/deep.h"
#include "display.h"
#include "./display.h"
#include <vector>
#include <sys/wait.h>
#include <gtest/gtest.h>
#include QV_SOME_HEADER
EOF
cat >"$tmp/src/core/sub/b.cpp" <<'EOF'
#include "deep.h"
#include "../core.h"
#include "../sub/deep.h"
#include "core/sub/../core.h"
EOF
echo '#include "display/display.h"' >"$tmp/src/app/a.cpp"
if ! out=$("$check" "$tmp/src"); then echo "a correct tree was refused:"; echo "$out"; exit 1; fi

# Each wrong include, alone in a file of the folder before the colon.
wrong_includes=(
  'core:#include "app/app.h"'                 # quoted, up the layers
  'core:#include "display/display.h"'         # the text model never includes the display
  'edit:#include "display/display.h"'         # nor do the editing commands
  'display:  #  include "edit/edit.h"'        # spaces around the directive
  'core:#include <app/app.h>'                 # angle brackets
  'core:#include <display/display.h>'
  'edit:#  include <display/display.h>'
  'core:#include "../display/display.h"'      # relative to the includer
  'core:#include "../app/app.h"'
  'core:#include "./../app/app.h"'            # ./ that leaves the folder
  'core:#include "sub/../../app/app.h"'       # through a subfolder
  'core:#include "core/../app/app.h"'         # through the folder named from the top
  'core:#include <core/../display/display.h>'
  'edit:#include "../display/missing.h"'      # a header that does not exist yet
  'core:#include "../../outside.h"'           # leaves the source tree
  'core:#include <../outside.h>'
  'core:#include "../stray.h"'                # a file of the top, in no folder
  'core:#include "stray/x.h"'                 # a folder the layering does not know
)
for wrong in "${wrong_includes[@]}"; do
  folder=${wrong%%:*}
  echo "${wrong#*:}" >"$tmp/src/$folder/wrong.cpp"
  if "$check" "$tmp/src" >/dev/null; then echo "not caught: $wrong"; exit 1; fi
  rm "$tmp/src/$folder/wrong.cpp"
done
# In a subfolder, the same relative spelling climbs one folder less.
echo '#include "../../display/display.h"' >"$tmp/src/core/sub/wrong.cpp"
if "$check" "$tmp/src" >/dev/null; then echo "not caught from a subfolder: ../../display"; exit 1; fi
rm "$tmp/src/core/sub/wrong.cpp"
"$check" "$tmp/src" >/dev/null || { echo "the tree was refused once the wrong files went"; exit 1; }
mkdir "$tmp/src/stray"
if "$check" "$tmp/src" >/dev/null; then echo "an unknown folder was not caught"; exit 1; fi
echo ok
