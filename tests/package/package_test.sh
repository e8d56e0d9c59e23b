#!/usr/bin/env bash
# The Debian package: builds it with scripts/package.sh, checks its file list
# and control fields with dpkg-deb and runs lintian on it, unpacks it into a
# scratch root and runs the unpacked editor: --version, then the pty sessions
# of qv_package_e2e (the path given) in a root holding only the package, the
# libraries the editor links and a vt100 terminal entry.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
e2e=${1:?usage: package_test.sh PATH-OF-qv_package_e2e}
"$top/scripts/deps.sh" lintian
fail() { echo "package test: $*" >&2; exit 1; }

deb=$("$top/scripts/package.sh" | tail -n 1)
version=$(sed -n 's/^project(quarvel VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")
arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "quarvel_${version}_${arch}.deb" ] || fail "package is named $(basename "$deb")"
echo "package test: $deb"

# Files (not directories) with their modes and owners, in path order.
want="-rwxr-xr-x root/root ./usr/bin/quarvel
-rw-r--r-- root/root ./usr/lib/ovrex.hlp
-rw-r--r-- root/root ./usr/share/doc/quarvel/README.md
-rw-r--r-- root/root ./usr/share/doc/quarvel/changelog.gz
-rw-r--r-- root/root ./usr/share/doc/quarvel/copyright
-rw-r--r-- root/root ./usr/share/doc/quarvel/ovrexrc.example
-rw-r--r-- root/root ./usr/share/lintian/overrides/quarvel
-rw-r--r-- root/root ./usr/share/man/man1/quarvel.1.gz
-rw-r--r-- root/root ./usr/share/quarvel/syntax/c.nanorc
-rw-r--r-- root/root ./usr/share/quarvel/syntax/cmake.nanorc
-rw-r--r-- root/root ./usr/share/quarvel/syntax/go.nanorc
-rw-r--r-- root/root ./usr/share/quarvel/syntax/html.nanorc
-rw-r--r-- root/root ./usr/share/quarvel/syntax/ini.nanorc
-rw-r--r-- root/root ./usr/share/quarvel/syntax/javascript.nanorc
-rw-r--r-- root/root ./usr/share/quarvel/syntax/json.nanorc
-rw-r--r-- root/root ./usr/share/quarvel/syntax/makefile.nanorc
-rw-r--r-- root/root ./usr/share/quarvel/syntax/markdown.nanorc
-rw-r--r-- root/root ./usr/share/quarvel/syntax/patch.nanorc
-rw-r--r-- root/root ./usr/share/quarvel/syntax/python.nanorc
-rw-r--r-- root/root ./usr/share/quarvel/syntax/quarvel.nanorc
-rw-r--r-- root/root ./usr/share/quarvel/syntax/rust.nanorc
-rw-r--r-- root/root ./usr/share/quarvel/syntax/sh.nanorc
-rw-r--r-- root/root ./usr/share/quarvel/syntax/yaml.nanorc"
have=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $1, $2, $6 }' | sort -k3)
[ "$have" = "$want" ] || fail "file list differs:
$(diff <(echo "$want") <(echo "$have") || true)"
bad_dirs=$(dpkg-deb -c "$deb" | awk '$1 ~ /^d/ && ($1 != "drwxr-xr-x" || $2 != "root/root")')
[ -z "$bad_dirs" ] || fail "directories with other modes or owners: $bad_dirs"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = quarvel ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = editors ] || fail "Section: $(field Section)"
[ "$(field Priority)" = optional ] || fail "Priority: $(field Priority)"
# Computed from the binary: the C library and the terminfo library, with versions.
depends=$(field Depends)
[[ "$depends" =~ (^|, )libc6\ \(\>=\ [0-9.]+\) ]] || fail "Depends lacks libc6: $depends"
[[ "$depends" =~ (^|, )libtinfo6\ \(\>=\ [0-9.]+\) ]] || fail "Depends lacks libtinfo6: $depends"
description=$(field Description)
[ "$(head -n 1 <<<"$description")" = "full-screen text editor for character terminals" ] ||
  fail "synopsis: $(head -n 1 <<<"$description")"
[ "$(wc -l <<<"$description")" -ge 5 ] || fail "long description missing"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer: $(field Maintainer)"

echo "package test: lintian"
lintian --fail-on error,warning --display-info "$deb" || fail "lintian reports errors or warnings"

work=$(mktemp -d "${TMPDIR:-/tmp}/qvpkgXXXXXX")
trap 'rm -rf "$work"' EXIT
root="$work/root"
dpkg -x "$deb" "$root"
cmp "$root/usr/lib/ovrex.hlp" "$top/share/ovrex.hlp" || fail "help file differs from share/ovrex.hlp"
cmp <(zcat "$root/usr/share/man/man1/quarvel.1.gz") "$top/docs/quarvel.1" || fail "manual page differs"
cmp "$root/usr/share/doc/quarvel/ovrexrc.example" "$top/share/ovrexrc.example" || fail "example differs"
zcat "$root/usr/share/doc/quarvel/changelog.gz" | head -n 1 | grep -qF "quarvel ($version) " ||
  fail "changelog does not start with version $version"
! grep -qF "$top/" "$root/usr/bin/quarvel" || fail "the packaged editor names the source tree $top"
[ "$("$root/usr/bin/quarvel" --version)" = "Quarvel $version" ] ||
  fail "--version says $("$root/usr/bin/quarvel" --version)"

# The root the editor runs in: the package, what the dynamic linker loads
# for it, the vt100 entry and a /tmp.
sys="$work/sys"
cp -a "$root" "$sys"
mkdir -p "$sys/tmp" "$sys/usr/share/terminfo/v"
for lib in $(ldd "$root/usr/bin/quarvel" | grep -o '/[^ ]*'); do cp -L --parents "$lib" "$sys"; done
entry=$(for d in /etc/terminfo /lib/terminfo /usr/share/terminfo; do [ -e "$d/v/vt100" ] && echo "$d/v/vt100"; done | head -n 1)
[ -n "$entry" ] || fail "no vt100 terminfo entry on this machine"
cp -L "$entry" "$sys/usr/share/terminfo/v/vt100"
echo "package test: the unpacked editor on a pty"
QV_PACKAGE_ROOT="$sys" "$e2e" || fail "pty sessions of the unpacked editor failed"
echo "package test: passed"
