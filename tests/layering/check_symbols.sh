#!/usr/bin/env bash
# Checks the symbols of the folders' static libraries: every symbol a library
# leaves undefined must be defined by itself, by a library below it, or by the
# run-time libraries (C, C++, libtinfo, the sanitizers, ...). A symbol defined
# only by a library above it is a call up the layers that goes around the
# declared function pointer tables; a symbol defined nowhere would fail the
# link of the first program that takes it.
#
# Usage: check_symbols.sh PROGRAM LIB...
#   LIB      the libraries, lowest first (e.g. libqv_core.a ... libqv_app.a)
#   PROGRAM  a program linked with the same run time (its shared libraries,
#            as ldd lists them, stand for the run time)
# Prints each offending symbol with its library and exits 1 if there is any.
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 PROGRAM LIB..." >&2; exit 2; }
program=$1
shift
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Global symbols a file defines, one per line (weak and common ones too).
defined() { nm -P --defined-only "$1" 2>/dev/null | awk 'NF >= 2 && $2 ~ /^[TDBRVWGSCiu]$/ { print $1 }'; }
# Symbols a file needs: strong undefined references only (a weak one may stay
# unresolved).
needed() { nm -P --undefined-only "$1" 2>/dev/null | awk 'NF >= 2 && $2 == "U" { print $1 }'; }

# The run time: every shared library the program loads, the compiler's static
# support library (CXX, default c++) and the symbols the linker itself defines.
: >"$tmp/runtime"
while read -r lib; do
  nm -D --defined-only "$lib" 2>/dev/null | awk 'NF >= 3 { sub(/@.*/, "", $3); print $3 }' >>"$tmp/runtime"
done < <(ldd "$program" | grep -oE '/[^ ]+\.so[^ ]*' | sort -u)
libgcc=$("${CXX:-c++}" -print-libgcc-file-name 2>/dev/null || true)
[ -f "$libgcc" ] && defined "$libgcc" >>"$tmp/runtime"
printf '%s\n' __dso_handle _GLOBAL_OFFSET_TABLE_ _DYNAMIC __ehdr_start __executable_start \
  __bss_start _edata _end __TMC_END__ >>"$tmp/runtime"
sort -u -o "$tmp/runtime" "$tmp/runtime"
[ -s "$tmp/runtime" ] || { echo "no run-time library found for $program" >&2; exit 2; }

libs=("$@")
for i in "${!libs[@]}"; do
  defined "${libs[$i]}" | sort -u >"$tmp/def$i"
done

bad=0
: >"$tmp/below"
for i in "${!libs[@]}"; do
  lib=${libs[$i]}
  name=$(basename "$lib")
  sort -u "$tmp/below" "$tmp/def$i" -o "$tmp/below"
  needed "$lib" | sort -u | comm -23 - "$tmp/below" | comm -23 - "$tmp/runtime" >"$tmp/open" || true
  while read -r sym; do
    [ -n "$sym" ] || continue
    owner=
    for ((j = i + 1; j < ${#libs[@]}; ++j)); do
      if grep -qxF "$sym" "$tmp/def$j"; then owner=$(basename "${libs[$j]}"); break; fi
    done
    shown=$(c++filt "$sym")
    if [ -n "$owner" ]; then
      echo "$name: uses $shown, defined above it in $owner"
    else
      echo "$name: uses $shown, defined by no library below it nor the run time"
    fi
    bad=1
  done <"$tmp/open"
done
exit $bad
