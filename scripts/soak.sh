#!/usr/bin/env bash
# Long soak: the monkey (--monkey) plays a copy of the game headless for many frames. Every
# 10,000 frames kestel reports its resident memory (--progress); at the end the frames per
# second, the memory's trend and any error are reported. Fails (status 1) when the run does not
# end normally, writes anything but the code page to stderr, or its memory grows: the last
# samples above the early ones by more than the margin. A failure prints the seed, the frame
# and the command that replays it.
#
# Usage: scripts/soak.sh [--frames N] [--seed S] [--test-play] [--build DIR] [--game DIR]
#                        [--margin KB] [--keep]
#   --frames N    frames to play (default 1000000, about 4.6 hours of game time)
#   --seed S      seed of the monkey and of the game (default: from the clock, printed)
#   --test-play   play as a test play (the monkey presses F9 and F10 too)
#   --build DIR   build folder (default build)
#   --game DIR    game folder (default BUILD/games/demo)
#   --margin KB   allowed growth of the memory (default: 4096 or a tenth of the early peak)
#   --keep        keep the scratch folder (the game copy with its saves, stderr, the samples)
set -euo pipefail

cd "$(dirname "$0")/.."
FRAMES=1000000
SEED=""
TEST_PLAY=0
BUILD=build
GAME=""
MARGIN=""
KEEP=0
EVERY=10000

while (($#)); do
  case "$1" in
    --frames) FRAMES=$2; shift 2 ;;
    --seed) SEED=$2; shift 2 ;;
    --test-play) TEST_PLAY=1; shift ;;
    --build) BUILD=$2; shift 2 ;;
    --game) GAME=$2; shift 2 ;;
    --margin) MARGIN=$2; shift 2 ;;
    --keep) KEEP=1; shift ;;
    -h|--help) sed -n '2,/^set -euo/p' "$0" | sed '$d' | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "soak: unknown argument $1 (see --help)" >&2; exit 2 ;;
  esac
done
[[ $FRAMES =~ ^[0-9]+$ && $FRAMES -ge $EVERY ]] || { echo "soak: --frames must be a number of at least $EVERY" >&2; exit 2; }
[[ -z $SEED ]] && SEED=$(( $(date +%s%N) % 1000000000 ))
[[ $SEED =~ ^[0-9]+$ ]] || { echo "soak: --seed must be a number" >&2; exit 2; }
GAME=${GAME:-$BUILD/games/demo}
KESTEL=$BUILD/bin/kestel
[[ -x $KESTEL ]] || { echo "soak: $KESTEL not found; build the kestel target" >&2; exit 2; }
[[ -d $GAME ]] || { echo "soak: no game folder $GAME" >&2; exit 2; }

WORDS=()
if ((TEST_PLAY)); then
  KEYWORD=$(sed -n 's/.*kTestPlayKeyword = "\(.*\)";/\1/p' "$BUILD/generated/BuildConfig.h" 2>/dev/null)
  WORDS=("${KEYWORD:-TestPlay}")
fi

SCRATCH=$(mktemp -d "${TMPDIR:-/tmp}/kestel-soak-XXXXXX")
cleanup() { ((KEEP)) && echo "scratch folder kept: $SCRATCH" || rm -rf "$SCRATCH"; }
trap cleanup EXIT
# A copy of the game, so the saves the monkey makes stay out of it; a home of its own.
mkdir -p "$SCRATCH/game" "$SCRATCH/home/.config"
(cd "$GAME" && tar --exclude=CMakeFiles -cf - .) | (cd "$SCRATCH/game" && tar -xf -)
mkfifo "$SCRATCH/progress"

ARGS=(--headless --game "$SCRATCH/game" --monkey "$SEED" --seed "$SEED" --frames "$FRAMES" "${WORDS[@]}")
REPLAY="$KESTEL --headless --game $GAME --monkey $SEED --seed $SEED${WORDS:+ ${WORDS[*]}}"
echo "soak: $FRAMES frames, seed $SEED${WORDS:+, ${WORDS[*]}}"

START=$(date +%s.%N)
env -u KESTEL_RUNTIME_PACKAGE_PATH -u XDG_CONFIG_HOME HOME="$SCRATCH/home" KESTEL_NO_DIALOGS=1 \
  "$KESTEL" "${ARGS[@]}" --progress "$EVERY" >"$SCRATCH/progress" 2>"$SCRATCH/stderr" &
PID=$!

mb() { awk -v kb="$1" 'BEGIN { printf "%.1f", kb / 1024 }'; }

LAST=0
SAMPLES=()
printf '%10s %10s %10s %8s\n' frame "RSS MB" "peak MB" fps
while read -r _ frame _ rss _ peak; do
  now=$(date +%s.%N)
  fps=$(awk -v f="$frame" -v s="$START" -v n="$now" 'BEGIN { printf "%.0f", f / (n - s) }')
  SAMPLES+=("$rss")
  LAST=$frame
  printf '%10s %10s %10s %8s\n' "$frame" "$(mb "$rss")" "$(mb "$peak")" "$fps"
done <"$SCRATCH/progress"

set +e
wait "$PID"
STATUS=$?
set -e
END=$(date +%s.%N)
ELAPSED=$(awk -v s="$START" -v e="$END" 'BEGIN { printf "%.1f", e - s }')

FAIL=()
if ((STATUS > 128)); then FAIL+=("kestel died of signal $((STATUS - 128))")
elif ((STATUS != 0)); then FAIL+=("kestel ended with status $STATUS")
fi
ERRORS=$(grep -v '^kestel: code page ' "$SCRATCH/stderr" || true)
[[ -n $ERRORS ]] && FAIL+=("kestel wrote to stderr:"$'\n'"$ERRORS")

# The trend: the highest sample of the first fifth of the run against the lowest of the last
# three (one busy scene at the end is no leak; a leak lifts all three).
N=${#SAMPLES[@]}
if ((N >= 2)); then
  EARLY=$(( N / 5 > 0 ? N / 5 : 1 ))
  BASE=0
  for ((i = 0; i < EARLY; i++)); do ((SAMPLES[i] > BASE)) && BASE=${SAMPLES[i]}; done
  TAIL=${SAMPLES[N - 1]}
  for ((i = (N > 3 ? N - 3 : 0); i < N; i++)); do ((SAMPLES[i] < TAIL)) && TAIL=${SAMPLES[i]}; done
  ALLOWED=${MARGIN:-$(( BASE / 10 > 4096 ? BASE / 10 : 4096 ))}
  GROWTH=$((TAIL - BASE))
  echo "RSS trend: early peak $(mb "$BASE") MB, last samples $(mb "$TAIL") MB, growth $(mb "$GROWTH") MB (allowed $(mb "$ALLOWED") MB)"
  ((GROWTH > ALLOWED)) && FAIL+=("the memory grew by $(mb "$GROWTH") MB over the run")
fi
DONE=$((STATUS == 0 ? FRAMES : LAST))
echo "frames: $DONE of $FRAMES in $ELAPSED s: $(awk -v f="$DONE" -v t="$ELAPSED" 'BEGIN { printf "%.0f", f / t }') frames per second"

if ((${#FAIL[@]})); then
  for f in "${FAIL[@]}"; do echo "soak: FAILED: $f"; done
  UNTIL=$((LAST + EVERY < FRAMES ? LAST + EVERY : FRAMES))
  echo "soak: seed $SEED, after frame $LAST (the last sample), before frame $UNTIL"
  echo "replay: $REPLAY --frames $UNTIL"
  exit 1
fi
echo "soak: passed"
