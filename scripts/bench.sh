#!/usr/bin/env bash
# Runs every benchmark program of the build folder given as $1 (default: build).
set -euo pipefail
build=${1:-build}
for program in "$build"/bench/*_bench; do
  [ -x "$program" ] || continue
  echo "== $(basename "$program")"
  "$program" --benchmark_min_time=0.2
done
