#!/usr/bin/env bash
# Checks that every file under SRC (default: the editor's src/) includes only
# the folders its own folder may build on. The folders, lowest first:
#   core  display  input  edit  search  files  macro  shell  app
# A folder may include itself and the folders before it, except that the text
# model (core) and the editing commands (edit) never include the display:
# they set window flags and report through core/message.h.
# Prints every include against that direction and exits 1 if there is any.
set -euo pipefail
src=${1:-$(cd "$(dirname "$0")/../../src" && pwd)}
order=(core display input edit search files macro shell app)
declare -A rank
for i in "${!order[@]}"; do rank[${order[$i]}]=$i; done

bad=0
for dir in "$src"/*/; do
  layer=$(basename "$dir")
  if [ -z "${rank[$layer]+x}" ]; then
    echo "$layer: a folder the layering does not know (add it to the order)"
    bad=1
    continue
  fi
  while IFS=: read -r file lineno text; do
    target=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([a-z_]+)\/.*/\1/' <<<"$text")
    [ "$target" = "$text" ] && continue   # not a folder include
    if [ -z "${rank[$target]+x}" ]; then
      echo "${file#"$src"/}:$lineno: includes unknown folder $target"
      bad=1
    elif [ "${rank[$target]}" -gt "${rank[$layer]}" ]; then
      echo "${file#"$src"/}:$lineno: $layer may not include $target"
      bad=1
    elif [ "$target" = display ] && { [ "$layer" = core ] || [ "$layer" = edit ]; }; then
      echo "${file#"$src"/}:$lineno: $layer may not include display (use core/message.h)"
      bad=1
    fi
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$dir" || true)
done
exit $bad
