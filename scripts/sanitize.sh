#!/usr/bin/env bash
# Builds the test programs of the modules a sanitizer matters to and runs them.
# Usage: scripts/sanitize.sh thread|address,undefined [build-dir]
set -euo pipefail
sanitizer=${1:?sanitizer: thread or address,undefined}
build=${2:-build-${sanitizer//,/-}}
case "$sanitizer" in
  thread)   # modules with worker threads or locks shared with them
    programs=(tf_platform_storage_tests tf_platform_services_tests tf_sdk_core_tests tf_sdk_remote_config_tests
              tf_sdk_analytics_tests tf_sdk_ads_tests tf_sdk_consent_tests) ;;
  *)        # modules that own object lifetimes and raw memory
    programs=(tf_platform_engine_tests tf_platform_physics_tests tf_platform_tween_tests) ;;
esac

# Line tables keep the reports readable.
cmake -S . -B "$build" -G Ninja -DTF_SANITIZE="$sanitizer" -DTF_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
available=$(ninja -C "$build" -t targets all | cut -d: -f1)
wanted=()
for p in "${programs[@]}"; do
  grep -qx "$p" <<<"$available" && wanted+=("$p")
done
[ ${#wanted[@]} -eq 0 ] && exit 0
ninja -C "$build" "${wanted[@]}"
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
export ASAN_OPTIONS="detect_leaks=0" UBSAN_OPTIONS="halt_on_error=1 print_stacktrace=1"
for p in "${wanted[@]}"; do
  exe=$(find "$build/tests" -type f -name "$p" | head -1)
  echo "== $p ($sanitizer)"
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$exe" --gtest_brief=1
done
