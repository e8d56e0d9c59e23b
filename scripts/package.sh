#!/usr/bin/env bash
# Builds the Debian package quarvel_<version>_<arch>.deb from a Release build
# (installing what is missing) into build-package/, or into the directory
# given, and prints the package's path on the last line.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build-package"
out=$(realpath -m "${1:-$build}")
# dpkg-dev: dpkg-shlibdeps computes the package's dependencies and
# dpkg-buildflags gives Debian's hardening flags; CPack finds the binaries
# to look at with file.
"$top/scripts/deps.sh" g++ cmake make libncurses-dev dpkg-dev file >&2
# dpkg-buildflags maps the directory it runs in to "." in the debug paths.
cd "$top"
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DQV_TESTS=OFF -DQV_BENCH=OFF -DQV_SANITIZE=OFF -DQV_FUZZ=OFF -DQV_HELP_FROM_SOURCE=OFF \
  -DCMAKE_CXX_FLAGS="$CPPFLAGS $CXXFLAGS" -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS" >&2
cmake --build "$build" -j"$(nproc)" >&2
mkdir -p "$out"
rm -f "$out"/quarvel_*.deb
(cd "$build" && cpack -G DEB -B "$out" >&2)
rm -rf "$out/_CPack_Packages"
ls "$out"/quarvel_*.deb
