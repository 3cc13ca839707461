#!/usr/bin/env bash
# Builds Drovel in Release (build-rel/), runs every benchmark program of
# bench/ and prints their results as one table: operation, size, ours,
# baseline, ratio (the median of interleaved pairs), goal, met.
# Each program's whole output is kept in build-rel/bench-logs/.
# Usage: scripts/bench.sh [benchmark name ...]   (default: all of bench/)
# DROVEL_BENCH_ROUNDS=N fixes the number of pairs (a quick look).
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$top/scripts/setup.sh"
build="$top/build-rel"
jobs=${DROVEL_BUILD_JOBS:-$(nproc)}
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DDROVEL_BENCH=ON -DDROVEL_TESTS=OFF >/dev/null
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for src in "$top"/bench/*.cpp; do names+=("$(basename "$src" .cpp)"); done
fi
cmake --build "$build" -j"$jobs" --target "${names[@]}" >/dev/null

export QT_QPA_PLATFORM=offscreen
logs="$build/bench-logs"
mkdir -p "$logs"
rows=$(mktemp)
trap 'rm -f "$rows"' EXIT
failed=()
for name in "${names[@]}"; do
  echo "== $name" >&2
  if "$build/bin/$name" >"$logs/$name.txt" 2>&1; then
    grep -P '^ROW\t' "$logs/$name.txt" | cut -f2- >>"$rows" || true
  else
    failed+=("$name")
    grep -P '^ROW\t' "$logs/$name.txt" | cut -f2- >>"$rows" || true
    tail -n 5 "$logs/$name.txt" >&2
  fi
done

echo
echo "| Operation | Size | Ours | Baseline | Ratio | Goal | Met |"
echo "|---|---|---|---|---|---|---|"
awk -F'\t' '{ printf "| %s | %s | %s | %s | %s | %s | %s |\n", $1, $2, $3, $4, $5, $6, $7 }' "$rows"
echo
echo "Ratios are medians of interleaved pairs (ours, baseline, ours, baseline ...) in one process;"
echo "times are medians in milliseconds. Logs: $logs"
if [ ${#failed[@]} -gt 0 ]; then
  echo "Failed: ${failed[*]}" >&2
  exit 1
fi
