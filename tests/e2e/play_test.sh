#!/usr/bin/env bash
# play_test.sh: ./play.sh hands the game options after "--" (or without it) to the real game.
# play.sh builds in ./build of its own tree; here it runs in a scratch tree whose project only copies
# the already built game there, so the check never touches a real build directory.
set -uo pipefail

src=${DRENNIK_SOURCE_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
bin=${DRENNIK_BINARY_DIR:-$src/build}
[ -x "$bin/drennik" ] || { echo "FAIL: no binary at $bin/drennik"; exit 1; }

work=$(mktemp -d /tmp/drennik_play_XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tools"
cp "$src/play.sh" "$work/"
cp "$src/tools/deps.sh" "$work/tools/"
cat >"$work/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.16)
project(play_check NONE)
add_custom_target(drennik ALL COMMAND \${CMAKE_COMMAND} -E copy "$bin/drennik" "\${CMAKE_BINARY_DIR}/drennik")
EOF

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The window-less video driver makes the mode fail, and its error line shows the options that arrived.
# name | play.sh arguments | status | first line on stderr starts with
cases=(
  "options after --|-- -width 640 -height 480|1|SDL_SetVideoMode error 640x480 0  "
  "options without --|-height 300 -fullscreen|1|SDL_SetVideoMode error 800x300 1  "
  "no options|--|1|SDL_SetVideoMode error 800x600 0  "
  "help through play.sh|-- -help|0|Usage: ./build/drennik [ -width xx ]"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name args want_status want_err <<<"$entry"
  # shellcheck disable=SC2086
  (cd "$work" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ./play.sh $args >"$work/out" 2>"$work/err" </dev/null)
  status=$?
  [ "$status" -eq "$want_status" ] || fail "$name: status $status, wanted $want_status [$(tail -3 "$work/err")]"
  first=$(grep -m1 -E '^(SDL_|Usage)' "$work/err")
  case "$first" in
    "$want_err"*) ;;
    *) fail "$name: stderr [$first], wanted it to start with [$want_err]" ;;
  esac
done

[ "$failures" -eq 0 ] && echo "shell_play_test: all passed"
exit $((failures > 0))
