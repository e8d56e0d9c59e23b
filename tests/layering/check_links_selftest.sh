#!/usr/bin/env bash
# The link rule of cmake/layers.cmake and the symbol check must refuse a call
# up the layers that goes around the declared function pointers, and accept a
# tree that goes through them. A scratch tree of two folders, low and high, is
# built with the editor's own CMake functions: high calls low directly, low
# reaches high through a table high fills in. Then low gets a function of high
# declared by hand and called: low's link check must fail to link, and
# check_symbols.sh must name the symbol.
#
# Usage: check_links_selftest.sh TOP CMAKE CXX   (TOP: the editor's source tree)
set -euo pipefail
top=$1 cmake=$2 cxx=$3
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "$*"; exit 1; }

mkdir -p "$tmp/tree/src/low" "$tmp/tree/src/high"
cat >"$tmp/tree/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.24)
project(scratch LANGUAGES CXX)
include("$top/cmake/layers.cmake")
qv_add_layers(sc \${CMAKE_SOURCE_DIR}/src low high)
qv_add_link_checks(sc \${CMAKE_SOURCE_DIR}/main.cpp low high)
EOF
echo 'int main() { return 0; }' >"$tmp/tree/main.cpp"
cat >"$tmp/tree/src/low/low.h" <<'EOF'
#pragma once
namespace sc {
struct low_upcalls { int (*high_value)(); };  // what low needs from high
extern low_upcalls low_up;
int low_value();
int low_asks_high();  // through low_up; 0 while it is empty
}
EOF
cat >"$tmp/tree/src/low/low.cpp" <<'EOF'
#include "low/low.h"
namespace sc {
low_upcalls low_up = {};
int low_value() { return 1; }
int low_asks_high() { return low_up.high_value != nullptr ? low_up.high_value() : 0; }
}
EOF
cat >"$tmp/tree/src/high/high.cpp" <<'EOF'
#include "low/low.h"
namespace sc {
int high_value() { return low_value() + 1; }
void install() { low_up.high_value = high_value; }
}
EOF

build() {  # builds every target it can; the log in $tmp/build.log
  "$cmake" -S "$tmp/tree" -B "$tmp/build" -DCMAKE_CXX_COMPILER="$cxx" >/dev/null
  "$cmake" --build "$tmp/build" -- -k >"$tmp/build.log" 2>&1
}
symbols() {
  bash "$here/check_symbols.sh" "$tmp/build/sc_links_high" "$tmp/build/libsc_low.a" "$tmp/build/libsc_high.a"
}

# The tree that goes through its table links and passes.
build || { cat "$tmp/build.log"; fail "the scratch tree with a declared upcall did not build"; }
out=$(symbols) || { echo "$out"; fail "the symbol check refused a declared upcall"; }

# The planted call: a function of high declared by hand in low and called.
cat >"$tmp/tree/src/low/planted.cpp" <<'EOF'
namespace sc {
int high_value();  // declared by hand: defined in high
int low_twice_high() { return 2 * high_value(); }
}
EOF
if build; then fail "the scratch tree built with a call up the layers"; fi
[ ! -e "$tmp/build/sc_links_low" ] || fail "low's link check linked with a call up the layers"
grep -q "undefined reference to .*high_value" "$tmp/build.log" ||
  { cat "$tmp/build.log"; fail "low's link check failed, but not on the planted call"; }
[ -e "$tmp/build/sc_links_high" ] || fail "high's link check was lost with low's"
if out=$(symbols); then fail "the symbol check passed a call up the layers"; fi
grep -q "libsc_low.a: uses sc::high_value(), defined above it in libsc_high.a" <<<"$out" ||
  { echo "$out"; fail "the symbol check did not name the planted call"; }

# A symbol defined nowhere is refused as well.
cat >"$tmp/tree/src/low/planted.cpp" <<'EOF'
namespace sc {
int nowhere();  // declared, never defined
int low_calls_nowhere() { return nowhere(); }
}
EOF
build || true
if out=$(symbols); then fail "the symbol check passed a symbol defined nowhere"; fi
grep -q "libsc_low.a: uses sc::nowhere(), defined by no library below it nor the run time" <<<"$out" ||
  { echo "$out"; fail "the symbol check did not name the missing symbol"; }
echo ok
