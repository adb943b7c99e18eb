#!/usr/bin/env bash
# level_pictures.sh: plays each of the six levels for a while in the real game under Xvfb and puts one frame of each into one picture.
#   tools/levels/level_pictures.sh [-b build-dir] [-o out.png] [-t seconds] [-s WIDTHxHEIGHT]
#     -b  where the built game is (default: build)     -o  the picture (default: docs/levels.png)
#     -t  seconds of play on each level before its frame (default 20)
#     -s  window size (default 800x600); each frame goes into the picture at half that size
# One game runs through the levels in order: the probe stays at each level's start, looking the way
# the level starts it, for the given time, one frame is saved, and `l` skips to the next level.
# The picture holds the six in two rows of three: levels 1 to 3 above, 4 to 6 below.
set -euo pipefail

src=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
. "$src/tools/media/game_frames.sh"
build=$src/build
out=$src/docs/levels.png
seconds=20
size=800x600
levels=6

if [ "${1:-}" = "--inner" ]; then
  shift
  exe=$1 out=$2 seconds=$3 size=$4
  width=${size%x*} height=${size#*x}
  work=$(mktemp -d /tmp/drennik-levels.XXXXXX)
  log=$work/game.log
  trap 'kill ${pid:-} 2>/dev/null; rm -rf "$work"' EXIT
  start_game "$exe" "$width" "$height" "$work" "$log"

  # Keys go to the window under the pointer. The pointer is not clicked, so the mouse stays free and
  # the view stays as the level starts it. The help page (up for the first thousand frames) is hidden.
  xdotool mousemove --window "$wid" $((width / 2)) $((height / 2))
  sleep 1
  xdotool key h
  for ((level = 1; level <= levels; level++)); do
    [ "$level" -gt 1 ] && xdotool key l
    sleep "$seconds"
    still_running "$log"
    # The probe's position: still the level's own start, so the frame is the one a player meets.
    xdotool key y
    shot "$work/level_$level.png"
    sleep 0.3
    echo "level $level: $(grep '^pos:' "$log" | tail -1)"
  done
  xdotool key Escape
  [ "$(grep -c '^pos:' "$log")" -eq "$levels" ] || { echo "the game did not answer every key:" >&2; cat "$log" >&2; exit 1; }

  tiles=()
  for ((level = 1; level <= levels; level++)); do
    convert "$work/level_$level.png" -resize 50% -bordercolor 'rgb(128,128,128)' -border 2 "$work/tile_$level.png"
    tiles+=("$work/tile_$level.png")
  done
  convert \( "${tiles[@]:0:3}" +append \) \( "${tiles[@]:3:3}" +append \) -append "png:$out"
  exit 0
fi

while getopts "b:o:t:s:" opt; do
  case $opt in
    b) build=$(cd "$OPTARG" && pwd) ;;
    o) out=$(absolute "$OPTARG") ;;
    t) seconds=$OPTARG ;;
    s) size=$OPTARG ;;
    *) sed -n '2,6p' "$0" >&2; exit 2 ;;
  esac
done
game=$(built_game "$build")
mkdir -p "$(dirname "$out")"
on_own_display "$0" "$game" "$out" "$seconds" "$size"
echo "wrote $out ($(identify -format '%wx%h' "$out"))"
