#!/usr/bin/env bash
# play.sh: installs what is missing, builds drennik and starts it with the bundled data.
#   ./play.sh [-- game options]   e.g. ./play.sh -- -width 1024 -height 768
#   ./play.sh --web [port]        builds the browser's version into build-web/ and serves it here;
#                                 open the address it prints (Ctrl-C stops the server)
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = "--web" ]; then
  ./tools/deps.sh --web
  tools/web/build.sh
  exec tools/web/serve.sh "${2:-0}"
fi
./tools/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target drennik
[ "${1:-}" = "--" ] && shift
exec ./build/drennik "$@"
