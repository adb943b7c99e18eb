#!/usr/bin/env bash
# test.sh: installs what is missing, builds drennik with its tests and runs them all.
#   ./test.sh             the whole suite (under Xvfb when there is no display)
#   ./test.sh --sanitize  the same, built with AddressSanitizer and UndefinedBehaviorSanitizer
#   ./test.sh --bench     builds and prints the benchmark table
#   ./test.sh --soak [s]  plays the sanitizer build for s seconds (default 180) with random input
#   ./test.sh --web       builds the browser's version into build-web/, serves it on a local port and plays
#                         every shipped demo in headless Chromium to its recorded end, then drives the page
#                         as a player would (mouse, pause, window size, full screen, F10, kept settings,
#                         what the page says), and compares its frames with the desktop's of the same runs
#   ./test.sh --web-bench the browser's figures (frames a second, -timedemo, its frame beside the desktop's)
#   ./test.sh --compat    the whole suite again, the same build run on SDL 1.2 over SDL 2 (Debian's
#                         libsdl1.2-compat, unpacked into build/sdl12-compat, not installed)
set -euo pipefail
cd "$(dirname "$0")"

mode="${1:-}"
deps_args=("$mode")
[ "$mode" = "--soak" ] && deps_args=(--sanitize)
[ "$mode" = "--compat" ] && deps_args=(--compat build/sdl12-compat)
[ "$mode" = "--web-bench" ] && deps_args=(--web)
./tools/deps.sh "${deps_args[@]}"

if [ "$mode" = "--web-bench" ]; then
  exec tools/web/bench.sh
fi

if [ "$mode" = "--web" ]; then
  tools/web/build.sh
  log=$(mktemp)
  tools/web/serve.sh >"$log" &
  server=$!
  trap 'kill "$server" 2>/dev/null; rm -f "$log"' EXIT
  for _ in $(seq 100); do grep -q '^http' "$log" && break; sleep 0.1; done
  url=$(head -1 "$log")
  [ -n "$url" ] || { echo "the page could not be served" >&2; exit 1; }
  export NODE_PATH="$PWD/build-webdriver/node_modules"
  node tests/e2e/web_demos.js "$url" demos/*.demo
  node tests/e2e/web_page.js "$url"
  # The page's frames against the desktop's, the same runs played in both.
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j "$(nproc)" --target drennik frame_grab >/dev/null
  rm -rf build-web-frames
  xvfb-run -a -s "-screen 0 1024x768x24 -noreset" node tests/e2e/web_same_picture.js "$url" build/drennik \
    build/tests/libframe_grab.so data build-web-frames demos/*.demo
  # The bench's page: every level's frames drawn the same culled by the walls' depth as not.
  NODE_PATH=/usr/share/nodejs cmake --build build-emscripten -j "$(nproc)" --target drennik-bench >/dev/null
  bench_log=$(mktemp)
  tools/web/serve.sh 0 build-web-bench >"$bench_log" &
  bench_server=$!
  trap 'kill "$server" "$bench_server" 2>/dev/null; rm -f "$log" "$bench_log"' EXIT
  for _ in $(seq 100); do grep -q '^http' "$bench_log" && break; sleep 0.1; done
  node tests/e2e/web_depth_cull.js "$(head -1 "$bench_log")"
  exit 0
fi

build=build
cmake_args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
[ "${CI:-}" = "true" ] && cmake_args+=(-DDRENNIK_WERROR=ON)
case "$mode" in
  --sanitize|--soak) build=build-sanitize; cmake_args+=(-DDRENNIK_SANITIZE=ON -DDRENNIK_BENCH=OFF) ;;
  --bench) cmake_args=(-DCMAKE_BUILD_TYPE=Release) ; build=build-bench ;;
  ""|--compat) ;;
  *) echo "usage: $0 [--sanitize|--soak [seconds]|--bench|--compat|--web|--web-bench]" >&2; exit 2 ;;
esac

cmake -S . -B "$build" "${cmake_args[@]}" >/dev/null
targets=()
[ "$mode" = "--soak" ] && targets=(--target drennik)
cmake --build "$build" -j "$(nproc)" "${targets[@]}"

run() {
  if [ -n "${DISPLAY:-}" ]; then "$@"; else xvfb-run -a -s "-screen 0 1024x768x24 -noreset" "$@"; fi
}

if [ "$mode" = "--soak" ]; then
  run bash tests/e2e/soak.sh "$build/drennik" "${2:-180}"
  exit $?
fi

if [ "$mode" = "--bench" ]; then
  run "$build/bench/drennik_bench" --benchmark_counters_tabular=true
  exit 0
fi

# The compatibility pass: every binary and test finds the layer's libSDL-1.2.so.0 first, and says so.
if [ "$mode" = "--compat" ]; then
  export LD_LIBRARY_PATH="$PWD/build/sdl12-compat/lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
  for exe in "$build/drennik" "$build/drennik-edit"; do
    # Read whole first: grep -q stops at the match, and ldd cut off by the closed pipe fails the
    # pipeline under pipefail though the layer is there.
    libraries=$(ldd "$exe")
    if ! grep -q "libSDL-1.2.so.0 => $PWD/build/sdl12-compat/lib/" <<<"$libraries"; then
      echo "$exe does not load the compatibility layer: $(grep libSDL <<<"$libraries")" >&2
      exit 1
    fi
  done
  version=$("$build/tests/e2e_sdl" version)
  if [ "$(printf '%s\n' 1.2.50 "$version" | sort -V | head -1)" != 1.2.50 ]; then
    echo "SDL_Linked_Version reports $version: not the compatibility layer" >&2
    exit 1
  fi
  echo "running the suite on SDL $version: $(readlink -f build/sdl12-compat/lib/libSDL-1.2.so.0)"
fi

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
run ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
# The browser's version is built by the suite, and played only where the browser is here.
if [ -f "$build/web-checks" ]; then
  echo "browser's version: $(cat "$build/web-checks"); the page's own checks and its frames against the" \
    "desktop's run with ./test.sh --web"
fi

# The sanitizer pass ends with a short run of every fuzzer over its committed seeds.
if [ "$mode" = "--sanitize" ]; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -DDRENNIK_FUZZ=ON -DDRENNIK_SANITIZE=ON \
    -DDRENNIK_TESTS=OFF -DDRENNIK_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build-fuzz -j "$(nproc)"
  for fuzzer in build-fuzz/fuzz/*_fuzz; do
    name=$(basename "$fuzzer" _fuzz)
    corpus=$(mktemp -d)
    cp fuzz/corpus/"$name"/* "$corpus"/
    # What a fuzzer finds (crash-, leak-, timeout- files) goes below the build, never the sources.
    findings=build-fuzz/findings/$name
    mkdir -p "$findings"
    echo "fuzzing $name for ${FUZZ_SECONDS:-60} s (findings into $findings/)"
    ASAN_OPTIONS=detect_leaks=1 "$fuzzer" "$corpus" -max_total_time="${FUZZ_SECONDS:-60}" \
      -artifact_prefix="$findings/" -rss_limit_mb=1024 -max_len=65536 -close_fd_mask=1 -print_final_stats=1 \
      2>&1 | tail -4
    rm -rf "$corpus"
  done
fi
