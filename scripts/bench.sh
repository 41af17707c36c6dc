#!/usr/bin/env bash
# Builds the benchmarks and the player in release mode, runs them, and prints each figure beside
# its goal. The machine's load changes every figure: run it when `uptime` is quiet.
# Usage: scripts/bench.sh [BUILD_DIR]   (default build-bench)
# KESTEL_BENCH_REPETITIONS (default 5) sets the repetitions of each benchmark; the table shows
# their median.
set -euo pipefail

cd "$(dirname "$0")/.."
BUILD_DIR=${1:-build-bench}

if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$BUILD_DIR" -j "$(nproc)" --target \
  kestel demo_game bench_world bench_kit_sheet bench_data_parse bench_interpreter bench_data_codepage

# The windowed figure needs a display: a private Xvfb when there is none.
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  exec xvfb-run -a -s "-screen 0 800x600x24" python3 scripts/bench-figures.py "$BUILD_DIR"
fi
exec python3 scripts/bench-figures.py "$BUILD_DIR"
