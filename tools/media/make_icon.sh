#!/usr/bin/env bash
# make_icon.sh: the icon is the game's own look: a patch of detector particles on the black walls, cut from a real frame.
#   tools/media/make_icon.sh [-b build-dir] [-f frame.png] [-o icon-dir]
#     -b  where the built game is (default: build); a frame is then played with tools/media/make_screenshot.sh
#     -f  take this frame instead of playing one
#     -o  where drennik-16.png ... drennik-256.png go (default: dist/icons)
set -euo pipefail

src=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$src/build
frame=
outdir=$src/dist/icons
while getopts "b:f:o:" opt; do
  case $opt in
    b) build=$OPTARG ;;
    f) frame=$OPTARG ;;
    o) outdir=$OPTARG ;;
    *) sed -n '2,6p' "$0" >&2; exit 2 ;;
  esac
done

tmp=$(mktemp -d /tmp/drennik-icon.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
if [ -z "$frame" ]; then
  frame=$tmp/frame.png
  "$src/tools/media/make_screenshot.sh" -b "$build" -o "$frame" -t 20
fi
mkdir -p "$outdir"

cell=8
columns=$(($(identify -format '%w' "$frame") / cell)) rows=$(($(identify -format '%h' "$frame") / cell))

# A map of the frame in cells of 8 x 8 pixels, one "x y value" line per cell: the mean of an image
# made from the frame by the ImageMagick operators given.
cell_map() {
  convert "$frame" -alpha off "$@" -colorspace gray -scale "${columns}x${rows}!" -depth 16 txt:- |
    sed -n 's/^\([0-9]*\),\([0-9]*\): (\([0-9.]*\).*/\1 \2 \3/p'
}
# Spark light: the brighter of red and green, as every particle colour has one of them and the black
# walls and the blue outside have neither.
cell_map -fx 'max(r,g)' >"$tmp/light"
# Cells that must stay out of an icon: the blue outside...
cell_map -fx '(b > 0.7 && r < 0.2 && g < 0.2) ? 1 : 0' >"$tmp/sky"
# ... and blots: a particle right in front of the probe that would fill the icon. $1 is the largest
# spark, in pixels, that an icon cut from a patch of that size may hold.
blot_map() {
  cell_map -fx 'max(r,g)' -threshold 8% -define connected-components:area-threshold="$1" \
    -define connected-components:mean-color=true -connected-components 8 -threshold 50%
}

# The best square of n cells: the most spark light, weighted towards its middle so that the bright
# sparks sit inside the icon and not cut at its edge; no blue, no blot, clear of the gauges.
best_square() {
  awk -v n="$1" -v top=$((48 / cell)) '
    FILENAME == ARGV[1] { light[$1, $2] = $3; if ($1 + 1 > cols) cols = $1 + 1; if ($2 + 1 > rows) rows = $2 + 1; next }
    { bad[$1, $2] += $3 }
    END {
      half = (n - 1) / 2
      for (j = 0; j < n; j++)
        for (i = 0; i < n; i++) weight[i, j] = (1 - ((i - half) / (half + 1)) ^ 2) * (1 - ((j - half) / (half + 1)) ^ 2)
      best = -1
      for (y = top; y + n <= rows; y++)
        for (x = 0; x + n <= cols; x++) {
          sum = 0; forbidden = 0
          for (j = 0; j < n && !forbidden; j++)
            for (i = 0; i < n; i++) { sum += light[x + i, y + j] * weight[i, j]; forbidden += bad[x + i, y + j] }
          if (!forbidden && sum > best) { best = sum; bx = x; by = y }
        }
      if (best < 0) exit 1
      print bx, by
    }' "$tmp/light" "$tmp/sky" "$tmp/blot"
}

# One patch of 256 pixels for every size, so that all of them show the same sparks: 256 is the frame's
# pixels as they are, the smaller sizes are that patch scaled down, where the big near sparks still
# read as glowing balls on black.
patch=256
blot_map $(((patch / 3) * (patch / 3))) >"$tmp/blot"
read -r x y < <(best_square $((patch / cell))) || {
  echo "no ${patch}-pixel patch of the frame is free of sky and blots" >&2
  exit 1
}
convert "$frame" -alpha off -crop "${patch}x${patch}+$((x * cell))+$((y * cell))" +repage "$tmp/patch.png"
echo "the ${patch}-pixel patch at $((x * cell)),$((y * cell)) of $frame"
for size in 256 128 64 48 32 16; do
  convert "$tmp/patch.png" -resize "${size}x${size}" -strip "PNG24:$outdir/drennik-$size.png"
done
