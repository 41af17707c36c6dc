#!/usr/bin/env bash
# Damaged-data soak: the demo's data files (database, map tree, every map) and the pictures,
# music and sounds of its first minutes, each with random bytes flipped or cut short, played for
# 600 frames through New Game. Every run must end normally or with status 1 and an error naming
# the file; a signal, a hang or another status fails and prints the file, the variant and the
# damage, so it can be made again with the same seed. The CTest test_data_damaged runs 3
# variants per file; this runs many more.
#
# Usage: scripts/damaged-soak.sh [--variants N] [--seed S] [--build DIR] [--jobs J]
#   --variants N  damaged variants per file (default 40)
#   --seed S      seed of the damage (default 1; the CTest uses 1 with 3 variants)
#   --build DIR   build folder (default build)
#   --jobs J      files damaged at once (default 2)
set -euo pipefail

cd "$(dirname "$0")/.."
VARIANTS=40
SEED=1
BUILD=build
JOBS=2
while (($#)); do
  case "$1" in
    --variants) VARIANTS=$2; shift 2 ;;
    --seed) SEED=$2; shift 2 ;;
    --build) BUILD=$2; shift 2 ;;
    --jobs) JOBS=$2; shift 2 ;;
    -h|--help) sed -n '2,/^set -euo/p' "$0" | sed '$d' | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "damaged-soak: unknown argument $1 (see --help)" >&2; exit 2 ;;
  esac
done
for n in "$VARIANTS" "$SEED" "$JOBS"; do
  [[ $n =~ ^[0-9]+$ ]] || { echo "damaged-soak: '$n' is not a number" >&2; exit 2; }
done
TEST=$BUILD/tests/test_data_damaged
[[ -x $TEST && -x $BUILD/bin/kestel ]] ||
  { echo "damaged-soak: build the targets kestel and test_data_damaged first" >&2; exit 2; }

echo "damaged-soak: $VARIANTS variants per file, seed $SEED"
LOGS=$(mktemp -d "${TMPDIR:-/tmp}/kestel-damaged-XXXXXX")
START=$(date +%s)
export KESTEL_DAMAGE_VARIANTS=$VARIANTS KESTEL_DAMAGE_SEED=$SEED
# One test per file; the test names the file, the variant and the damage of every failure.
"$TEST" --gtest_list_tests | awk '/^ / { print suite $1 } /^[^ ]/ { suite = $1 }' |
  xargs -P "$JOBS" -I{} sh -c '"$0" --gtest_filter="$1" >"$2/$(echo "$1" | tr / _).log" 2>&1 ||
                               echo "$1" >>"$2/failed.txt"' "$TEST" {} "$LOGS" || true
echo "damaged-soak: $(ls "$LOGS"/*.log | wc -l) files in $(( $(date +%s) - START )) s"
if [[ -s $LOGS/failed.txt ]]; then
  while read -r name; do
    echo "damaged-soak: FAILED: $name"
    grep -A3 'Failure' "$LOGS/$(echo "$name" | tr / _).log" | head -60
  done <"$LOGS/failed.txt"
  echo "damaged-soak: the whole logs are in $LOGS"
  exit 1
fi
rm -rf "$LOGS"
echo "damaged-soak: passed"
