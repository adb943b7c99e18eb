#!/usr/bin/env bash
# closed_descriptors_test.sh: a game started with its standard input, output or error closed plays and
# ends with Escape: nothing it or the sound library says is written into the display's connection. The
# sound driver named does not exist, so the sound's failure is said on standard error after the window
# opened.
set -uo pipefail

e2e_binary=drennik e2e_name=closed_descriptors
. "$(dirname "$0")/e2e_lib.sh"
export LP_NUM_THREADS=1

# descriptor closed | the redirections of the other two
while IFS='|' read -r closed others; do
  run_dir=$work/closed_$closed
  mkdir -p "$run_dir"
  (cd "$run_dir" && eval "SDL_AUDIODRIVER=no_such_driver exec \"$binary\" -dir \"$src/data/\" $others $closed>&-") &
  pid=$!
  find_window 60
  if [ -z "$wid" ]; then
    fail "closed_$closed: no window$(game_state)"
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    pid=""
    continue
  fi
  wait_for_play || fail "closed_$closed: nothing drawn$(game_state)"
  # A game blocked in the display's connection hears neither Escape nor TERM: it is killed, not awaited.
  key Escape
  ends_within 30
  [ "$status" -eq 0 ] || fail "closed_$closed: status $status (999: Escape did not end it)"
done <<TABLE
0|>out 2>err
1|<"/dev/null" 2>err
2|<"/dev/null" >out
TABLE

[ "$failures" -eq 0 ] && echo "closed descriptors: all passed"
exit $((failures > 0))
