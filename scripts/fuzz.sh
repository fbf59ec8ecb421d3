#!/usr/bin/env bash
# Builds the libFuzzer targets in fuzz/ with clang under AddressSanitizer + UndefinedBehaviorSanitizer
# and runs each for a while from its seed corpus and its kept crashes.
# Usage: scripts/fuzz.sh [seconds per target, default 10] [build-dir, default build-fuzz]
# Exits 0 without fuzzing when clang or libFuzzer is missing; non-zero when a target crashes,
# hangs or reports. A crashing input is left as <build-dir>/findings/<target>/crash-* (or timeout-,
# oom-); once it is fixed, keep it under fuzz/regressions/<target>/, which the test suite replays.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10}
build=${2:-build-fuzz}
targets=(content remote_template solution input_script)

cxx=$(command -v clang++ || true)
if [ -z "$cxx" ]; then
  echo "fuzz: clang++ not found, fuzzing skipped"
  exit 0
fi
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' >"$probe/p.cpp"
if ! "$cxx" -fsanitize=fuzzer,address,undefined "$probe/p.cpp" -o "$probe/p" 2>/dev/null; then
  echo "fuzz: $cxx cannot link libFuzzer, fuzzing skipped"
  exit 0
fi

# Line tables, so that a report names the file and line.
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTF_BUILD_FUZZ=ON \
  -DTF_SANITIZE=address,undefined,fuzzer-no-link -DTF_BUILD_TESTS=OFF -DTF_BUILD_BENCH=OFF >/dev/null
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
