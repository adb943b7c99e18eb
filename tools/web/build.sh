#!/usr/bin/env bash
# build.sh: builds the page into build-web/ (the CMake tree in build-emscripten/) with Debian's emscripten.
#   tools/web/build.sh        prints the folder's files and sizes, plain and gzipped, and the build's time
set -euo pipefail
cd "$(dirname "$0")/../.."
# Debian's emcc finds its JavaScript tools (acorn among them) only with the system's node modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
start=$(date +%s%N)
emcmake cmake -S . -B build-emscripten -DCMAKE_BUILD_TYPE=Release -DDRENNIK_WEB_OUT="$PWD/build-web" \
  -DDRENNIK_WEB_BENCH_OUT="$PWD/build-web-bench" >/dev/null
cmake --build build-emscripten -j "$(nproc)"
end=$(date +%s%N)
total=0
total_gz=0
for file in build-web/*; do
  size=$(stat -c %s "$file")
  gz=$(gzip -9 -c "$file" | wc -c)
  total=$((total + size))
  total_gz=$((total_gz + gz))
  printf '  %-18s %8d bytes, %8d gzipped\n' "$(basename "$file")" "$size" "$gz"
done
printf '  %-18s %8d bytes, %8d gzipped\n' "all" "$total" "$total_gz"
ms=$(((end - start) / 1000000))
printf 'build-web/ built in %d.%d s\n' $((ms / 1000)) $((ms % 1000 / 100))
