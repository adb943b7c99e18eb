#!/usr/bin/env bash
# play.sh: installs what is missing, builds drennik and starts it with the bundled data.
#   ./play.sh [-- game options]   e.g. ./play.sh -- -width 1024 -height 768
set -euo pipefail
cd "$(dirname "$0")"
./tools/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target drennik
[ "${1:-}" = "--" ] && shift
exec ./build/drennik "$@"
