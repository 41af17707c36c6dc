#!/usr/bin/env bash
# Sets up and builds Kestel, runs the whole test suite, then builds and runs it once more under
# AddressSanitizer and UndefinedBehaviorSanitizer. KESTEL_SKIP_SANITIZE=1 skips the second run.
set -euo pipefail

cd "$(dirname "$0")/.."
JOBS=$(nproc)

scripts/setup.sh build
(cd build && ctest --output-on-failure -j "$JOBS" --timeout 600)

if [ "${KESTEL_SKIP_SANITIZE:-0}" != "1" ]; then
  scripts/setup.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DKESTEL_SANITIZE=ON -DKESTEL_BUILD_BENCH=OFF
  (cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
     ctest --output-on-failure -j "$JOBS" --timeout 900)
fi
