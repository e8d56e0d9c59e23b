#!/usr/bin/env bash
# Builds Quarvel (installing what is missing) and starts it on the files given.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/deps.sh" >&2
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_TESTS=OFF >/dev/null
cmake --build "$top/build" -j"$(nproc)" >&2
exec "$top/build/quarvel" "$@"
