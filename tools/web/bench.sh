#!/usr/bin/env bash
# bench.sh: the browser's figures: builds the bench page (bench/web) into build-web-bench/, plays it in
# headless Chromium (software WebGL, 800 x 600), plays every demo there with -timedemo one after the
# other, and puts the browser's frame of level 3 after 20 s beside the desktop's frame of the same scene
# (build/bench/drennik_frame) in build-web-bench/side_by_side.png, with their mean brightness; and
# compares each level's frames drawn with the particles culled by the walls' depth and without, frame by
# frame.
set -euo pipefail
cd "$(dirname "$0")/../.."
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
echo "load: $(uptime)"
emcmake cmake -S . -B build-emscripten -DCMAKE_BUILD_TYPE=Release -DDRENNIK_WEB_OUT="$PWD/build-web" \
  -DDRENNIK_WEB_BENCH_OUT="$PWD/build-web-bench" >/dev/null
cmake --build build-emscripten -j "$(nproc)" --target drennik drennik-bench >/dev/null
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target drennik_frame >/dev/null

export NODE_PATH="$PWD/build-webdriver/node_modules"
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true' EXIT
# Started here, not in a subshell, so that the trap ends them; each address read from its log.
logs=()
for dir in build-web-bench build-web; do
  log=$(mktemp)
  logs+=("$log")
  tools/web/serve.sh 0 "$dir" >"$log" &
  pids+=($!)
done
address() {
  for _ in $(seq 100); do grep -q '^http' "$1" && break; sleep 0.1; done
  head -1 "$1"
}
bench_url=$(address "${logs[0]}")
game_url=$(address "${logs[1]}")
rm -f "${logs[@]}"
node bench/web/run.js "$bench_url" build-web-bench/browser_level3.png
# Every level's frames after 20 s and crowds, culled by the walls' depth against not, frame by frame.
node bench/web/run.js "$bench_url?compare"
WEB_DEMO_SERIAL=1 node tests/e2e/web_demos.js "$game_url" demos/*.demo

run() { if [ -n "${DISPLAY:-}" ]; then "$@"; else xvfb-run -a -s "-screen 0 1024x768x24 -noreset" "$@"; fi; }
run build/bench/drennik_frame build-web-bench/desktop_level3.bmp data/ >/dev/null
convert build-web-bench/desktop_level3.bmp build-web-bench/desktop_level3.png
declare -A mean
for side in browser desktop; do
  mean[$side]=$(convert "build-web-bench/${side}_level3.png" -colorspace gray -format '%[fx:mean*255]' info:)
  echo "$side level 3 after 20 s: mean brightness ${mean[$side]} of 255"
done
# compare says by its status whether the pictures differ at all: the count is what is judged below.
differing=$(compare -metric AE -fuzz 3% build-web-bench/browser_level3.png build-web-bench/desktop_level3.png null: 2>&1 || true)
echo "pixels differing by more than 3 %: $differing of 480000"
convert build-web-bench/browser_level3.png build-web-bench/desktop_level3.png -bordercolor 'rgb(128,128,128)' \
  -border 2 +append build-web-bench/side_by_side.png
# Figures of a black or empty picture measure nothing: the bench fails on one, or on a picture that
# is not the desktop's.
if ! awk -v b="${mean[browser]}" -v d="${mean[desktop]}" -v n="$differing" \
  'BEGIN { exit !(d > 0.5 && b > 0.9 * d && b < 1.1 * d && n ~ /^[0-9]+$/ && n <= 4800) }'; then
  echo "the browser's frame is not the desktop's (mean ${mean[browser]} against ${mean[desktop]}, $differing pixels" \
    "differing): see build-web-bench/side_by_side.png" >&2
  exit 1
fi
echo "side by side (browser left, desktop right): build-web-bench/side_by_side.png"
echo "load: $(uptime)"
