#!/usr/bin/env bash
# Sets up and builds Kestel, then plays the demo game: in a window when there is a display,
# otherwise headless for 600 frames with a screenshot of the last one.
# Extra arguments go to kestel (for example: scripts/play.sh --seed 7).
set -euo pipefail

cd "$(dirname "$0")/.."
scripts/setup.sh build
GAME=build/games/demo

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/bin/kestel --game "$GAME" --window "$@"
else
  echo "No display: playing headless for 600 frames."
  build/bin/kestel --headless --game "$GAME" --frames 600 --screenshot 599:build/demo-frame599.png "$@"
  echo "Last frame written to build/demo-frame599.png"
fi
