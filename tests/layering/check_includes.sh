#!/usr/bin/env bash
# Checks that every file under SRC (default: the editor's src/) includes only
# the folders its own folder may build on. The folders, lowest first:
#   core  display  input  edit  search  files  macro  shell  app
# A folder may include itself and the folders before it, except that the text
# model (core) and the editing commands (edit) never include the display:
# they set window flags and report through core/message.h.
# Every spelling counts: "folder/x.h", <folder/x.h>, and a relative name
# ("../folder/x.h", "./../folder/x.h", "sub/../../folder/x.h") taken from the
# including file's own directory; a relative name that leaves SRC is refused.
# Prints every include against that direction and exits 1 if there is any.
set -euo pipefail
src=${1:-$(cd "$(dirname "$0")/../../src" && pwd)}
src=$(realpath -s "$src")
order=(core display input edit search files macro shell app)
declare -A rank
for i in "${!order[@]}"; do rank[${order[$i]}]=$i; done

bad=0
report() {
  echo "$1"
  bad=1
}

# The folder of SRC that include NAME (spelt with quotes when QUOTED is 1) of
# FILE reaches, "-" for a file outside the folders of SRC, "?x" for x/... that
# names no folder, "" for a system or library header. As the compiler does, a
# quoted name is looked for beside the includer first (always so for a name
# that begins with ./ or ../), then under SRC, the one include directory.
target_of() {
  local file=$1 name=$2 quoted=$3 here path first
  here=$(dirname "$file")
  if [ "$quoted" = 1 ] && { [ -e "$here/$name" ] || [[ "$name" == ./* ]] || [[ "$name" == ../* ]]; }; then
    path=$(realpath -m -s --relative-to="$src" "$here/$name")
  elif [ "$name" = "${name%%/*}" ]; then
    echo ""   # a bare name found nowhere beside the includer: not one of the folders'
    return
  else
    path=$(realpath -m -s --relative-to="$src" "$src/$name")
    first=${path%%/*}
    # <x/y.h> that stays below SRC and names none of its folders: another library's.
    if [ "$quoted" = 0 ] && [[ "$path" != ../* ]] && [ -z "${rank[$first]+x}" ]; then
      echo ""
      return
    fi
  fi
  case "$path" in
    ..|../*) echo "-" ;;
    */*) first=${path%%/*}; if [ -n "${rank[$first]+x}" ]; then echo "$first"; else echo "?$first"; fi ;;
    *) echo "-" ;;  # a file of SRC itself, in none of the folders
  esac
}

for dir in "$src"/*/; do
  layer=$(basename "$dir")
  if [ -z "${rank[$layer]+x}" ]; then
    report "$layer: a folder the layering does not know (add it to the order)"
    continue
  fi
  while IFS=: read -r file lineno text; do
    operand=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*//' <<<"$text")
    case "$operand" in
      \"*) quoted=1; name=${operand#\"}; name=${name%%\"*} ;;
      \<*) quoted=0; name=${operand#<}; name=${name%%>*} ;;
      *) continue ;;  # a macro: nothing to check
    esac
    where="${file#"$src"/}:$lineno"
    target=$(target_of "$file" "$name" "$quoted")
    case "$target" in
      "") continue ;;
      -) report "$where: includes $name, outside the source folders"; continue ;;
      \?*) report "$where: includes unknown folder ${target#\?}"; continue ;;
    esac
    if [ -z "${rank[$target]+x}" ]; then
      report "$where: includes unknown folder $target"
    elif [ "${rank[$target]}" -gt "${rank[$layer]}" ]; then
      report "$where: $layer may not include $target"
    elif [ "$target" = display ] && { [ "$layer" = core ] || [ "$layer" = edit ]; }; then
      report "$where: $layer may not include display (use core/message.h)"
    fi
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' "$dir" || true)
done
exit $bad
