#!/usr/bin/env bash
# make_screenshot.sh: plays drennik for a few seconds under Xvfb and saves one real frame of it as a PNG.
#   tools/media/make_screenshot.sh [-b build-dir] [-o out.png] [-t seconds] [-s WIDTHxHEIGHT] [-l level]
#     -b  where the built game is (default: build)       -o  the picture (default: docs/screenshot.png)
#     -t  seconds of play before the picture (default 18: the detector has filled the walls with
#         particles and the first level's mouse hint has gone)
#     -s  window size (default 800x600)                    -l  skip ahead to this level first (default 1)
set -euo pipefail

src=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
. "$src/tools/media/game_frames.sh"
build=$src/build
out=$src/docs/screenshot.png
seconds=18
size=800x600
level=1

if [ "${1:-}" = "--inner" ]; then
  shift
  exe=$1 out=$2 seconds=$3 size=$4 level=$5
  width=${size%x*} height=${size#*x}
  work=$(mktemp -d /tmp/drennik-shot.XXXXXX)
  trap 'kill ${pid:-} 2>/dev/null; rm -rf "$work" "$work.log"' EXIT
  start_game "$exe" "$width" "$height" "$work" "$work.log"

  # A click grabs the mouse; then a little turning to the right and upwards, as a player looks round.
  sleep 1
  xdotool mousemove --window "$wid" $((width / 2)) $((height / 2)) click 1
  for ((skip = 1; skip < level; skip++)); do
    xdotool key l
    sleep 0.3
  done
  for _ in 1 2 3 4 5 6; do
    xdotool mousemove_relative -- 12 -4
    sleep 0.1
  done
  sleep "$seconds"

  # The help page is up for the first thousand frames: if its white text is still there, hide it.
  help_pixels() {
    convert "$1" -crop "$((width / 2))x120+0+$((height - 125))" +repage +transparent 'rgb(250,250,250)' \
      -alpha extract -format '%[fx:round(mean*w*h)]' info:
  }
  # A particle that lands right in front of the probe fills half the window; of a few frames taken a
  # second and a half apart, the one whose largest blot of light is smallest is kept.
  largest_blot() {
    convert "$1" -fx 'max(r,g)' -colorspace gray -threshold 8% -define connected-components:verbose=true \
      -connected-components 8 null: | awk '$NF == "gray(255)" && $4 > max { max = $4 } END { print max + 0 }'
  }
  shot "$work/take.png"
  if [ "$(help_pixels "$work/take.png")" -gt 40 ]; then
    xdotool key h
    sleep 0.5
  fi
  best=-1
  for take in 1 2 3 4 5; do
    shot "$work/take.png"
    blot=$(largest_blot "$work/take.png")
    if [ "$best" -lt 0 ] || [ "$blot" -lt "$best" ]; then
      best=$blot
      cp "$work/take.png" "$out"
    fi
    [ $take -lt 5 ] && sleep 1.5
  done
  still_running "$work.log"
  xdotool key Escape
  exit 0
fi

while getopts "b:o:t:s:l:" opt; do
  case $opt in
    b) build=$(cd "$OPTARG" && pwd) ;;
    o) out=$(absolute "$OPTARG") ;;
    t) seconds=$OPTARG ;;
    s) size=$OPTARG ;;
    l) level=$OPTARG ;;
    *) sed -n '2,7p' "$0" >&2; exit 2 ;;
  esac
done
game=$(built_game "$build")
mkdir -p "$(dirname "$out")"
on_own_display "$0" "$game" "$out" "$seconds" "$size" "$level"
echo "wrote $out ($(identify -format '%wx%h' "$out"))"
