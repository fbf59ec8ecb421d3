#!/usr/bin/env bash
# Builds every test program and the game with sanitizers and runs them all: each test program
# whole, and one headless autoplay of every level. Fails when a program the build lists is missing.
# Usage: scripts/sanitize.sh thread|address,undefined [build-dir]
# With address,undefined and a clang that links libFuzzer, the same build carries the fuzz
# targets too, with the coverage they steer by: `scripts/fuzz.sh SECONDS BUILD-DIR` then runs them
# without building again.
set -euo pipefail
cd "$(dirname "$0")/.."
sanitizer=${1:?sanitizer: thread or address,undefined}
build=${2:-build-${sanitizer//,/-}}
jobs=${JOBS:-$(nproc)}

# Line tables only (-g1) keep reports readable at a fraction of full debug information's cost;
# unity batches halve the compile. The address pass builds at -O0, which compiles about 40 % faster
# and runs fast enough; ThreadSanitizer is far slower unoptimised, so its pass keeps -O1.
# Benchmarks are not run here, so not built.
opt=-O1
[ "$sanitizer" = thread ] || opt=-O0
config=(-DTF_SANITIZE="$sanitizer" -DTF_SANITIZE_OPT="$opt" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-g1 -DNDEBUG"
        -DTF_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_UNITY_BUILD=ON)
if [ "$sanitizer" = address,undefined ] && bash scripts/fuzz.sh --probe >/dev/null; then
  config+=(-DCMAKE_CXX_COMPILER="$(command -v clang++)" -DTF_SANITIZE=address,undefined,fuzzer-no-link -DTF_BUILD_FUZZ=ON)
fi
cmake -S . -B "$build" -G Ninja "${config[@]}" >/dev/null
ninja -C "$build" -j "$jobs"

mapfile -t programs <"$build/test_programs.txt"
missing=0
for p in "${programs[@]}"; do
  [ -x "$p" ] || { echo "sanitize: test program $p was not built"; missing=1; }
done
[ -x "$build/app/tinyfixes" ] || { echo "sanitize: $build/app/tinyfixes was not built"; missing=1; }
[ ${#programs[@]} -gt 0 ] || { echo "sanitize: $build/test_programs.txt lists no test program"; missing=1; }
[ $missing -eq 0 ] || exit 1

export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
# Every program closes what it opened by the time it exits, so anything LeakSanitizer finds left
# is a leak.
export ASAN_OPTIONS="abort_on_error=1 detect_leaks=1" UBSAN_OPTIONS="halt_on_error=1 print_stacktrace=1"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
# The one leak excused: Mesa's EGL and software GL driver, which SDL loads for windows on the
# offscreen driver, keep allocations in their globals and leave them behind when SDL unloads
# them at video shutdown. Loaded for the whole run, they stay reachable and out of the report.
gl_driver=""
if [ "$sanitizer" != thread ]; then
  egl=$(ldconfig -p | awk '/libEGL_mesa\.so\.0 /{print $NF; exit}')
  for lib in "$egl" "$(dirname "${egl:-/nonexistent}")/dri/swrast_dri.so"; do
    if [ -f "$lib" ]; then gl_driver="${gl_driver:+$gl_driver:}$lib"; fi
  done
fi
logs="$build/sanitize-logs"
rm -rf "$logs"
mkdir -p "$logs"

# One job: a test program, run whole from its folder as ctest would, or "autoplay" for the game.
run_job() {
  local name cmd
  if [ "$1" = autoplay ]; then
    name=autoplay-all cmd=("$tinyfixes" --headless --autoplay 0 --data-dir "$data_dir")
  else
    name=$(basename "$1") cmd=("$1" --gtest_brief=1)
  fi
  local log="$logs/$name.log" status=0
  (cd "$(dirname "${cmd[0]}")" && LD_PRELOAD="$gl_driver" timeout 1500 "${cmd[@]}") >"$log" 2>&1 || status=$?
  if [ $status -eq 0 ]; then
    echo "ok   $name ($sanitizer)"
  else
    echo "FAIL $name ($sanitizer), exit $status; the end of $log:"
    tail -n 80 "$log"
    return 1
  fi
}
tinyfixes=$(realpath "$build/app/tinyfixes")
data_dir=$(mktemp -d)
trap 'rm -rf "$data_dir"' EXIT
export -f run_job
export tinyfixes data_dir logs sanitizer gl_driver
# The longest first (the autoplay, then the biggest programs), so that the cores finish together.
if ! { echo autoplay; ls -S "${programs[@]}"; } | xargs -d '\n' -P "$jobs" -I{} bash -c 'run_job "$1"' _ {}; then
  echo "sanitize: $sanitizer found a fault or a test failed (logs in $logs)"
  exit 1
fi
