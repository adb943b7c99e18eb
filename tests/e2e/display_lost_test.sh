#!/usr/bin/env bash
# display_lost_test.sh: the X server goes away under a running game (a crash, a log-out): the
# game ends by itself, at once, with status 1 and its own line, on whichever SDL 1.2 it runs; the run it
# was recording stays as FILE.part, in whole lines, and nothing else is left.
set -uo pipefail
src=${DRENNIK_SOURCE_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
bin=${DRENNIK_BINARY_DIR:-$src/build}
game=$bin/drennik
[ -x "$game" ] || { echo "FAIL: no binary at $game"; exit 1; }

source "$src/tests/support/x_server.sh"
work=$(mktemp -d /tmp/drennik_display_lost_XXXXXX)
x_server="" pid=""
cleanup() {
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null
  [ -n "$x_server" ] && kill "$x_server" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# A server of the test's own, which it can take away.
start_x_server || { echo "FAIL: no X server"; exit 1; }

(cd "$work" && SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data \
  exec "$game" -noaudio -record run.demo >"$work/out" 2>"$work/err" </dev/null) &
pid=$!
timeout 60 xdotool search --sync --pid "$pid" --name '^drennik$' >/dev/null 2>&1 || fail "no window"
# A moment of play, so that the loop draws into the window.
sleep 1
kill "$x_server"
wait "$x_server" 2>/dev/null
x_server=""

ended=""
for _ in $(seq 200); do
  kill -0 "$pid" 2>/dev/null || { ended=yes; break; }
  sleep 0.1
done
if [ -z "$ended" ]; then
  fail "the game still runs 20 s after its display went away: $(ps -o stat=,pcpu= -p "$pid")"
else
  wait "$pid"
  status=$?
  pid=""
  [ "$status" -eq 1 ] || fail "exit status $status, wanted 1"
  grep -qxF "Error : lost the connection to the display" "$work/err" ||
    fail "no line for the lost display on stderr: [$(tail -3 "$work/err")]"
  left=$(ls "$work" | grep -vx 'out\|err\|config\|data' | tr '\n' ' ')
  [ "$left" = "run.demo.part " ] || fail "the recording left [$left]"
  grep -qxF "Recorded run kept up to its last second in run.demo.part" "$work/err" ||
    fail "where the recording is kept not said: [$(tail -3 "$work/err")]"
  [ "$(tail -c 1 "$work/run.demo.part" | od -An -c | tr -d ' ')" = '\n' ] || fail "run.demo.part ends inside a line"
fi

[ "$failures" -eq 0 ] && echo "lost display end to end: all passed"
exit "$failures"
