#!/usr/bin/env bash
# Builds Quarvel twice (plain, and with AddressSanitizer + UndefinedBehaviorSanitizer)
# and runs every test in both builds, then builds the Debian package and tests it
# (tests/package/package_test.sh), then builds the fuzz targets with clang and
# runs each for a bounded time (scripts/fuzz.sh; QV_FUZZ_SECONDS, default 60).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/deps.sh"
jobs=$(nproc)
status=0
for kind in plain asan; do
  dir="$top/build-test-$kind"
  san=OFF; [ "$kind" = asan ] && san=ON
  # The plain build also compiles the benchmarks (they are not run), so they keep building.
  bench=ON; [ "$kind" = asan ] && bench=OFF
  cmake -S "$top" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_SANITIZE=$san -DQV_BENCH=$bench >/dev/null
  cmake --build "$dir" -j"$jobs"
  echo "== $kind build: running tests"
  ASAN_OPTIONS=abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$dir" -j"$jobs" --output-on-failure || status=1
done
echo "== Debian package: build, contents, lintian, the unpacked editor"
"$top/tests/package/package_test.sh" "$top/build-test-plain/tests/qv_package_e2e" || status=1
echo "== fuzz targets: ${QV_FUZZ_SECONDS:-60} seconds each"
"$top/scripts/fuzz.sh" || status=1
exit $status
