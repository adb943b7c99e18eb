#!/usr/bin/env bash
# make_icon.sh: the icon is the game's own look: a patch of detector particles on the black walls, cut from a real frame.
#   tools/make_icon.sh [-b build-dir] [-f frame.png] [-o icon-dir]
#     -b  where the built game is (default: build); a frame is then played with tools/make_screenshot.sh
#     -f  take this frame instead of playing one
#     -o  where drennik-16.png ... drennik-256.png go (default: dist/icons)
# Each size is cut at its own scale around the densest particles, so the small icons still show
# single sparks instead of a grey blur: 256 is the frame's pixels as they are, 16 a 32-pixel patch.
set -euo pipefail

src=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$src/build
frame=
outdir=$src/dist/icons
while getopts "b:f:o:" opt; do
  case $opt in
    b) build=$OPTARG ;;
    f) frame=$OPTARG ;;
    o) outdir=$OPTARG ;;
    *) sed -n '2,8p' "$0" >&2; exit 2 ;;
  esac
done

tmp=$(mktemp -d /tmp/drennik-icon.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
if [ -z "$frame" ]; then
  frame=$tmp/frame.png
  "$src/tools/make_screenshot.sh" -b "$build" -o "$frame" -t 20
fi
mkdir -p "$outdir"

width=$(identify -format '%w' "$frame")
height=$(identify -format '%h' "$frame")
cell=8
columns=$((width / cell)) rows=$((height / cell))

# Per cell of 8 x 8 pixels: how much spark light it holds (the brighter of red and green, as every
# particle colour has one of them and the walls have neither), and whether any of the blue outside or
# of the gauges' bars shows in it. The gauges sit in the top-left corner; their rows are left out.
convert "$frame" -alpha off -fx 'max(r,g)' -colorspace gray -scale "${columns}x${rows}!" \
  -depth 16 txt:- | sed -n 's/^\([0-9]*\),\([0-9]*\): (\([0-9.]*\).*/\1 \2 \3/p' >"$tmp/light"
convert "$frame" -alpha off -fx '(b > 0.7 && r < 0.2 && g < 0.2) ? 1 : 0' -colorspace gray \
  -scale "${columns}x${rows}!" -depth 16 txt:- | sed -n 's/^\([0-9]*\),\([0-9]*\): (\([0-9.]*\).*/\1 \2 \3/p' \
  >"$tmp/blue"

# The best square of n cells: the most spark light, with no blue in it and clear of the gauges.
best_square() {
  awk -v n="$1" -v cols="$columns" -v rows="$rows" -v top=$((48 / cell)) \
    -v x0="${2:-0}" -v y0="${3:-0}" -v x1="${4:-$columns}" -v y1="${5:-$rows}" '
    FNR == NR { light[$1, $2] = $3; next }
    { blue[$1, $2] = $3 }
    END {
      best = -1
      for (y = (y0 > top ? y0 : top); y + n <= y1; y++)
        for (x = x0; x + n <= x1; x++) {
          sum = 0; sky = 0
          for (j = 0; j < n; j++)
            for (i = 0; i < n; i++) { sum += light[x + i, y + j]; sky += blue[x + i, y + j] }
          if (sky == 0 && sum > best) { best = sum; bx = x; by = y }
        }
      if (best < 0) exit 1
      print bx, by
    }' "$tmp/light" "$tmp/blue"
}

# The 256 patch is found first; every smaller patch is looked for inside it, so all sizes show the
# same sparks.
read -r bx by < <(best_square $((256 / cell))) || { echo "no patch of 256 pixels without blue sky" >&2; exit 1; }
for pair in 256:256 128:256 64:128 48:96 32:64 16:32; do
  size=${pair%:*} patch=${pair#*:}
  n=$((patch / cell))
  read -r x y < <(best_square "$n" "$bx" "$by" $((bx + 256 / cell)) $((by + 256 / cell)))
  convert "$frame" -alpha off -crop "${patch}x${patch}+$((x * cell))+$((y * cell))" +repage \
    -filter Box -resize "${size}x${size}" -strip "PNG24:$outdir/drennik-$size.png"
  echo "drennik-$size.png: ${patch}-pixel patch at $((x * cell)),$((y * cell))"
done
