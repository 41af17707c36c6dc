#!/usr/bin/env bash
# Rewrites the expected hashes of tests/replay/rows.txt and playthrough.txt from fresh runs of
# kestel and writes the pictures they stand for into tests/replay/pictures/. Look at every
# changed picture (listed at the end) before committing. Usage: scripts/update-replay.sh [BUILD_DIR]
set -euo pipefail

cd "$(dirname "$0")/.."
BUILD_DIR=${1:-build}

if [ ! -f "$BUILD_DIR/build.ninja" ] && [ ! -f "$BUILD_DIR/Makefile" ]; then
  scripts/setup.sh "$BUILD_DIR"
fi
cmake --build "$BUILD_DIR" --target test_replay
KESTEL_REPLAY_UPDATE=1 "$BUILD_DIR/tests/test_replay"

echo
echo "Changed in tests/replay (look at each picture before committing):"
git status --short --untracked-files=all -- tests/replay
echo "Every picture of the runs: $BUILD_DIR/tests/output/replay/"
