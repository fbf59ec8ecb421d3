#!/usr/bin/env bash
# Builds the test programs of the threaded modules with ThreadSanitizer and runs them.
# Usage: scripts/sanitize.sh [build-dir]
set -euo pipefail
build=${1:-build-tsan}
programs=(tf_platform_storage_tests tf_sdk_core_tests tf_platform_services_tests tf_platform_audio_tests)

cmake -S . -B "$build" -G Ninja -DTF_SANITIZE=thread -DTF_BUILD_BENCH=OFF >/dev/null
available=$(ninja -C "$build" -t targets all | cut -d: -f1)
wanted=()
for p in "${programs[@]}"; do
  grep -qx "$p" <<<"$available" && wanted+=("$p")
done
[ ${#wanted[@]} -eq 0 ] && exit 0
ninja -C "$build" "${wanted[@]}"
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
for p in "${wanted[@]}"; do
  exe=$(find "$build/tests" -type f -name "$p" | head -1)
  echo "== $p (ThreadSanitizer)"
  "$exe" --gtest_brief=1
done
