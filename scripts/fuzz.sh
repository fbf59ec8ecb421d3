#!/usr/bin/env bash
# Builds the libFuzzer targets in fuzz/ with clang under AddressSanitizer + UndefinedBehaviorSanitizer
# and runs each for a while from its seed corpus and its kept crashes.
# Usage: scripts/fuzz.sh [seconds per target, default 10] [build-dir, default build-fuzz]
#        scripts/fuzz.sh --probe   (exit 0 when clang++ links libFuzzer here)
# A build folder that scripts/sanitize.sh address,undefined configured with the fuzz targets is
# used as it is. Exits 0 without fuzzing when clang or libFuzzer is missing; non-zero when a target
# crashes, hangs or reports. A crashing input is left as <build-dir>/findings/<target>/crash-* (or timeout-,
# oom-); once it is fixed, keep it under fuzz/regressions/<target>/, which the test suite replays.
set -euo pipefail
cd "$(dirname "$0")/.."
targets=(content remote_template solution input_script)

# Why fuzzing cannot run here, or nothing when it can.
why_not() {
  local cxx probe
  cxx=$(command -v clang++ || true)
  [ -n "$cxx" ] || { echo "clang++ not found"; return; }
  probe=$(mktemp -d)
  echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' >"$probe/p.cpp"
  "$cxx" -fsanitize=fuzzer,address,undefined "$probe/p.cpp" -o "$probe/p" 2>/dev/null || echo "$cxx cannot link libFuzzer"
  rm -rf "$probe"
}
reason=$(why_not)
if [ "${1:-}" = --probe ]; then
  [ -z "$reason" ]
  exit
fi
seconds=${1:-10}
build=${2:-build-fuzz}
if [ -n "$reason" ]; then
  echo "fuzz: $reason, fuzzing skipped"
  exit 0
fi

if ! grep -qs '^TF_BUILD_FUZZ:BOOL=ON' "$build/CMakeCache.txt"; then
  # Line tables, so that a report names the file and line.
  cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$(command -v clang++)" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTF_BUILD_FUZZ=ON -DTF_SANITIZE=address,undefined,fuzzer-no-link -DTF_BUILD_TESTS=OFF -DTF_BUILD_BENCH=OFF >/dev/null
fi
ninja -C "$build" "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1" UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
failed=0
for t in "${targets[@]}"; do
  echo "== fuzz_$t (${seconds}s)"
  findings="$build/findings/$t"
  work="$build/corpus/$t"   # what the run adds stays in the build folder, not the repository
  mkdir -p "$findings" "$work"
  seeds=()
  for d in "fuzz/corpus/$t" "fuzz/regressions/$t"; do [ -d "$d" ] && seeds+=("$d"); done
  if ! "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$findings/" "$work" "${seeds[@]}" 2>"$build/fuzz_$t.log"; then
    tail -n 60 "$build/fuzz_$t.log"
    echo "fuzz: fuzz_$t failed; input kept in $findings/"
    failed=1
  else
    grep -E "^stat::number_of_executed_units|^#[0-9]+.*DONE" "$build/fuzz_$t.log" | tail -n 2 || true
  fi
  rmdir "$findings" 2>/dev/null || true
done
exit $failed
