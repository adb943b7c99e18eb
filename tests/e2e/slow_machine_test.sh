#!/usr/bin/env bash
# slow_machine_test.sh: where the first frame is slow to show, a game played asks whether to go on and
# waits for the answer, while a playback says so on one line and plays to its end without asking; the
# slow frames come from a preloaded SDL_GL_SwapBuffers.
set -uo pipefail

e2e_binary=drennik e2e_name=slow_machine
. "$(dirname "$0")/e2e_lib.sh"
preload slow_swap
export LP_NUM_THREADS=1
export DRENNIK_SLOW_SWAPS=1 DRENNIK_SLOW_SWAP_MS=900

said='^  system slow \([0-9]+ ms for one line of text\): not asked in a playback, it goes on$'
for way in -timedemo -playdemo; do
  run_dir=$work/$way
  mkdir -p "$run_dir"
  (cd "$run_dir" && LD_PRELOAD=$shim exec "$bin/drennik" -noaudio -dir "$src/data/" "$way" "$src/demos/level_so.demo" \
    >"$run_dir/out" 2>"$run_dir/err" </dev/null) &
  pid=$!
  ends_within 120
  [ "$status" -eq 0 ] || fail "$way: status $status (999: still running 120 s later) [$(tail -3 "$run_dir/out")]"
  grep -Eq "$said" "$run_dir/out" || fail "$way: the slow start not said [$(cat "$run_dir/out")]"
  grep -q '^final: ' "$run_dir/out" || fail "$way: no final line"
done

# Played, the game asks and waits: the start goes no further until a key answers, and Escape ends it.
run_dir=$work/play
mkdir -p "$run_dir"
(cd "$run_dir" && LD_PRELOAD=$shim exec "$bin/drennik" -noaudio -dir "$src/data/" >"$run_dir/out" 2>"$run_dir/err" \
  </dev/null) &
pid=$!
find_window 60
if [ -z "$wid" ]; then
  fail "play: no window"
else
  asked() { grep -q '^Testing speed: $' "$run_dir/out"; }
  wait_for asked || fail "play: the speed was not tested [$(cat "$run_dir/out")]"
  sleep 1
  grep -q 'Starting audio' "$run_dir/out" && fail "play: went on without an answer"
  grep -Eq "$said" "$run_dir/out" && fail "play: said a playback's line"
  quit
fi

[ "$failures" -eq 0 ] && echo "slow machine: all passed"
exit $((failures > 0))
