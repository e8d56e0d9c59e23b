#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer, UndefinedBehaviorSanitizer)
# and runs each on a copy of its seed corpus under tests/fuzz/corpus for a bounded
# time (QV_FUZZ_SECONDS, default 60), all at once. Exits non-zero on any finding;
# the input that found it is kept under build-fuzz/findings/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${QV_FUZZ_SECONDS:-60}
dir="$top/build-fuzz"
CC=clang CXX=clang++ cmake -S "$top" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQV_FUZZ=ON -DQV_TESTS=OFF >/dev/null
cmake --build "$dir" --target fuzz_all -j"$(nproc)"
mkdir -p "$dir/findings"
pids=()
targets=(keys cmdline pattern file journal syntax)
for t in "${targets[@]}"; do
  work="$dir/corpus-$t"
  rm -rf "$work"
  mkdir -p "$work"
  cp "$top/tests/fuzz/corpus/$t/"* "$work/"
  dict=()
  [ -f "$top/tests/fuzz/$t.dict" ] && dict=(-dict="$top/tests/fuzz/$t.dict")
  # No leak detection here (the unit and end-to-end tests have it): the harness
  # turns the editor's exit into a siglongjmp back to itself, which skips the
  # clean-up of every frame in between (destructors, a macro run's loop records),
  # so what the checker would find after an exit-ovrex are the harness's leaks.
  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$dir/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
    -max_len=2048 -print_final_stats=1 -artifact_prefix="$dir/findings/$t-" "${dict[@]}" "$work" \
    >"$dir/fuzz-$t.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then
    echo "fuzz $t: $(grep -m1 'stat::number_of_executed_units' "$dir/fuzz-$t.log" | awk '{print $2}') runs, no finding"
  else
    echo "fuzz $t: FINDING (log: $dir/fuzz-$t.log)"
    tail -n 40 "$dir/fuzz-$t.log"
    status=1
  fi
done
exit $status
