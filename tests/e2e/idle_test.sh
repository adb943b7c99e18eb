#!/usr/bin/env bash
# idle_test.sh: a paused or iconified game shows no new frame until something may change it (it waits
# for events instead of drawing), and draws on as before once it goes on; the frames are counted by a
# preloaded SDL_GL_SwapBuffers.
set -uo pipefail

e2e_binary=drennik e2e_name=idle
. "$(dirname "$0")/e2e_lib.sh"
preload swap_count
export LP_NUM_THREADS=1

count=$work/swaps
frames() { tr -d ' ' <"$count"; }
# shown_in SECONDS: the frames shown over that many seconds.
shown_in() {
  local before
  before=$(frames)
  sleep "$1"
  echo $(($(frames) - before))
}

DRENNIK_SWAP_COUNT=$count LD_PRELOAD=$shim start_game idle drennik -noaudio -dir "$src/data/" || exit 1
xdotool mousemove --window "$wid" 400 300 click 1
sleep 0.5
playing=$(shown_in 2)
[ "$playing" -ge 10 ] || fail "playing: only $playing frames in 2 s"

# paused | how | how it goes on
while IFS='|' read -r name pause resume; do
  eval "$pause"
  sleep 0.5
  still=$(shown_in 3)
  [ "$still" -eq 0 ] || fail "$name: $still frames shown in 3 s of standing still"
  kill -0 "$pid" 2>/dev/null || { fail "$name: the game ended"; break; }
  eval "$resume"
  sleep 0.5
  again=$(shown_in 2)
  [ "$again" -ge 10 ] || fail "$name: only $again frames in 2 s after going on"
done <<TABLE
the Pause key|key Pause|key Pause
iconified|xdotool windowunmap --sync \$wid|xdotool windowmap --sync \$wid; xdotool windowfocus \$wid; sleep 0.3; xdotool mousemove --window \$wid 400 300 click 1
TABLE

quit
[ "$failures" -eq 0 ] && echo "idle: all passed"
exit $((failures > 0))
