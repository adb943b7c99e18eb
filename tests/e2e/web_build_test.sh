#!/usr/bin/env bash
# web_build_test.sh: the browser's version still builds from these sources and plays every demo to its
# recorded end in headless Chromium, and that the browser's bench page draws every level's frames the
# same with the particles culled by the walls' depth as without, so a change that breaks the page shows
# in the suite, not only in ./test.sh --web. Without Debian's emscripten it is skipped (status 77); without chromium or the driver
# (build-webdriver/, which ./test.sh --web installs) it only builds.
set -euo pipefail
src=${DRENNIK_SOURCE_DIR:?}
bin=${DRENNIK_BINARY_DIR:?}
driver=$src/build-webdriver/node_modules
# What this run did with the browser's version, for ./test.sh to say after the suite.
verdict=$bin/web-checks
rm -f "$verdict"
if ! command -v emcmake >/dev/null; then
  echo "skipped: no emscripten (./test.sh --web installs it)"
  echo "not built: no emscripten here" >"$verdict"
  exit 77
fi
tree=$bin/web-tree
out=$tree/page
export NODE_PATH=/usr/share/nodejs
bench=$tree/bench
emcmake cmake -S "$src" -B "$tree" -DCMAKE_BUILD_TYPE=Release -DDRENNIK_WEB_OUT="$out" \
  -DDRENNIK_WEB_BENCH_OUT="$bench" >/dev/null
cmake --build "$tree" -j 4 --target drennik drennik-bench 2>&1 | grep -E 'error:|undefined symbol' && exit 1
cmake --build "$tree" -j 4 --target drennik drennik-bench >/dev/null
if [ ! -x /usr/lib/chromium/chromium ] || [ ! -d "$driver/playwright-core" ]; then
  echo "built; not played: no chromium or playwright-core here (./test.sh --web installs them)"
  echo "built, NOT played: no chromium or playwright-core here" >"$verdict"
  exit 0
fi

servers=()
trap 'kill "${servers[@]}" 2>/dev/null' EXIT
# Serves a folder on a free port (tools/web/serve.sh); the page's address in page once it answers.
serve() {
  local log
  log=$(mktemp)
  "$src/tools/web/serve.sh" 0 "$1" >"$log" &
  servers+=($!)
  for _ in $(seq 100); do grep -q '^http' "$log" && break; sleep 0.1; done
  page=$(head -1 "$log")
  rm -f "$log"
}
serve "$out"
NODE_PATH=$driver node "$src/tests/e2e/web_demos.js" "$page" "$src"/demos/*.demo
serve "$bench"
NODE_PATH=$driver node "$src/tests/e2e/web_depth_cull.js" "$page"
echo "built, every demo played to its end and the depth cull's frames compared in headless Chromium" >"$verdict"
