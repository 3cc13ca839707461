#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang and runs each for a
# bounded time. Inputs that crash, hang or trip a sanitizer are left in
# fuzz/corpus-work/ as "<target>-crash-...", "-timeout-..." or "-leak-...".
# Usage: ./fuzz.sh [seconds per target, default 60]
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
seconds=${1:-60}
# 0 draws a seed per run; a fixed one (CI's) repeats the same inputs.
seed=${DROVEL_FUZZ_SEED:-0}
"$top/scripts/setup.sh"
build="$top/fuzz-build"
CC=clang CXX=clang++ cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DDROVEL_FUZZ=ON -DDROVEL_TESTS=OFF -DDROVEL_BENCH=OFF >/dev/null
targets=()
for src in "$top"/fuzz/*.cpp; do targets+=("$(basename "$src" .cpp)"); done
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export QT_QPA_PLATFORM=offscreen
work="$top/fuzz/corpus-work"
failed=()
for t in "${targets[@]}"; do
  corpus="$work/$t"
  mkdir -p "$corpus"
  seeds=()
  [ -d "$top/fuzz/seeds/$t" ] && seeds=("$top/fuzz/seeds/$t")
  echo "== $t: ${seconds}s"
  if ! "$build/bin/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -seed="$seed" \
      -artifact_prefix="$work/$t-" "$corpus" "${seeds[@]}"; then
    failed+=("$t")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "Failed: ${failed[*]} (inputs in $work)" >&2
  exit 1
fi
echo "All fuzz targets ran ${seconds}s without a finding."
