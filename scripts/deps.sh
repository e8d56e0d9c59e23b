#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, if any is missing.
# With package names as arguments, installs those instead (if missing).
set -euo pipefail
pkgs=(g++ cmake make pkg-config libncurses-dev libgtest-dev libvterm-dev libbenchmark-dev ncurses-bin ncurses-term
      clang libclang-rt-14-dev acl attr)
[ $# -gt 0 ] && pkgs=("$@")
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
