#!/usr/bin/env bash
# own_display.sh: runs a program on an X server of its own, so that windows of tests running
# beside it can take neither its keyboard focus nor its pointer (a game that loses the focus pauses).
# The server picks a free display itself (-displayfd), so programs started at the same moment never
# race for one number.
# Usage: own_display.sh PROGRAM [ARGUMENTS...]
set -euo pipefail
number_file=$(mktemp /tmp/drennik_display_XXXXXX)
Xvfb -displayfd 3 -screen 0 1024x768x24 -noreset -nolisten tcp 3>"$number_file" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -f "$number_file"' EXIT
trap 'exit 143' TERM INT
# The server writes its display number once it takes connections.
for _ in $(seq 1 200); do
  [ -s "$number_file" ] && break
  kill -0 "$server" 2>/dev/null || { echo "own_display.sh: Xvfb did not start" >&2; exit 1; }
  sleep 0.05
done
number=$(tr -dc 0-9 <"$number_file")
[ -n "$number" ] || { echo "own_display.sh: Xvfb gave no display number" >&2; exit 1; }
status=0
DISPLAY=:$number "$@" || status=$?
exit "$status"
