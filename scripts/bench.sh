#!/usr/bin/env bash
# Runs every benchmark program of the build folder given as $1 (default: build), then repeats
# each program's ratio figures (counters named ratio, ratio_* or *_ratio, each measured against
# its baseline in the same run) in one closing block, so they can be read without the tables.
set -euo pipefail
build=${1:-build}
output=$(mktemp)
summary=$(mktemp)
trap 'rm -f "$output" "$summary"' EXIT
for program in "$build"/bench/*_bench; do
  [ -x "$program" ] || continue
  name=$(basename "$program")
  echo "== $name"
  "$program" --benchmark_min_time=0.2 | tee "$output"
  awk -v program="$name" '{
    line = ""
    for (i = 2; i <= NF; ++i) if ($i ~ /^([a-z_]*_)?ratio(_[a-z0-9]+)?=/) line = line " " $i
    if (line != "") print program ": " $1 line
  }' "$output" >>"$summary"
done
echo "== ratios"
if [ -s "$summary" ]; then cat "$summary"; else echo "(no ratio counters reported)"; fi
