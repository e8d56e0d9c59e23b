#!/usr/bin/env bash
# Builds Quarvel twice (plain, and with AddressSanitizer + UndefinedBehaviorSanitizer)
# and runs every test in both builds, then builds the Debian package and tests it
# (tests/package/package_test.sh), then builds the fuzz targets with clang and
# runs each for a bounded time (scripts/fuzz.sh; QV_FUZZ_SECONDS, default 60).
# The last line sums up every step: "== summary: plain ok, asan ok, ...".
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/deps.sh"
jobs=$(nproc)
status=0
summary=()
# Runs a step; its name goes into the summary with "ok" or "FAILED".
step() {
  local name=$1
  shift
  if "$@"; then
    summary+=("$name ok")
  else
    summary+=("$name FAILED")
    status=1
  fi
}
build_and_test() {
  local kind=$1 dir="$top/build-test-$1" san=OFF bench=ON
  [ "$kind" = asan ] && san=ON
  # The plain build also compiles the benchmarks (they are not run), so they keep building.
  [ "$kind" = asan ] && bench=OFF
  cmake -S "$top" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_SANITIZE=$san -DQV_BENCH=$bench >/dev/null &&
    cmake --build "$dir" -j"$jobs" &&
    echo "== $kind build: running tests" &&
    ASAN_OPTIONS=abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
      ctest --test-dir "$dir" -j"$jobs" --output-on-failure
}
for kind in plain asan; do
  step "$kind build and tests" build_and_test "$kind"
done
echo "== Debian package: build, contents, lintian, the unpacked editor"
step "package" "$top/tests/package/package_test.sh" "$top/build-test-plain/tests/qv_package_e2e"
echo "== fuzz targets: ${QV_FUZZ_SECONDS:-60} seconds each"
step "fuzzing" "$top/scripts/fuzz.sh"
joined=$(printf '%s, ' "${summary[@]}")
echo "== summary: ${joined%, }"
exit $status
