#!/usr/bin/env bash
# signals_test.sh: a fatal signal ends the real game at once with a line naming it, the signal's own
# status and a core file where the limit allows one; TERM, INT and HUP end a recording as the close
# button does, whole and playable to the same end.
set -uo pipefail

e2e_binary=drennik e2e_name=signals
. "$(dirname "$0")/e2e_lib.sh"
export LP_NUM_THREADS=1
# A sanitizer build writes no core file unless told to.
export ASAN_OPTIONS=${ASAN_OPTIONS:-}:disable_coredump=0

# ---- fatal signals -------------------------------------------------------------------------------------
# signal | its number | the core file limit in kB | what the line calls it
fatal=(
  "SEGV|11|4096|SIGSEGV (segmentation fault)"
  "BUS|7|0|SIGBUS (bus error)"
  "ILL|4|0|SIGILL (illegal instruction)"
  "FPE|8|0|SIGFPE (arithmetic fault)"
  "ABRT|6|4096|SIGABRT (aborted)"
  "QUIT|3|4096|SIGQUIT (quit)"
)
for row in "${fatal[@]}"; do
  IFS='|' read -r signal number limit named <<<"$row"
  run_dir=$work/$signal
  mkdir -p "$run_dir"
  (cd "$run_dir" && ulimit -c "$limit" && exec "$binary" -noaudio -dir "$src/data/" >"$run_dir/out" 2>"$run_dir/err" </dev/null) &
  pid=$!
  find_window 60
  wait_for_play || fail "$signal: nothing drawn"
  kill -"$signal" "$pid"
  ends_within 10
  [ "$status" -eq $((128 + number)) ] || fail "$signal: status $status, wanted $((128 + number))"
  [ "$(grep -v -e XGetInputFocus -e ALSA "$run_dir/err")" = "Error : fatal signal $named" ] ||
    fail "$signal: stderr [$(cat "$run_dir/err")]"
  if [ "$(cat /proc/sys/kernel/core_pattern)" != core ]; then
    :  # the system sends core files elsewhere (a crash collector): none can show in the folder
  elif [ "$limit" -gt 0 ]; then
    [ -s "$run_dir/core" ] || fail "$signal: no core file under a limit of $limit kB: $(ls "$run_dir")"
  else
    [ -e "$run_dir/core" ] && fail "$signal: a core file under a limit of 0"
  fi
  rm -f "$run_dir/core"
done

# ---- signals asking the game to end, during a recording ---------------------------------------------------
for signal in TERM INT HUP; do
  start_game "record_$signal" drennik -noaudio -dir "$src/data/" -record "$work/$signal.demo" || continue
  xdotool mousemove --window "$wid" 400 300 click 1 keydown w
  sleep 0.5
  xdotool keyup w
  kill -"$signal" "$pid"
  ends_within 10
  [ "$status" -eq 0 ] || fail "$signal: status $status"
  recorded=$(sed -n 's/^final: //p' "$run_dir/out")
  [ -n "$recorded" ] && [ "$(sed -n 's/^end //p' "$work/$signal.demo" 2>/dev/null)" = "$recorded" ] ||
    fail "$signal: the recording does not end on the final line [$recorded]"
  (cd "$run_dir" && exec "$binary" -noaudio -dir "$src/data/" -timedemo "$work/$signal.demo" >"$run_dir/played" 2>&1 </dev/null)
  played_status=$?
  [ "$played_status" -eq 0 ] && [ "$(sed -n 's/^final: //p' "$run_dir/played")" = "$recorded" ] ||
    fail "$signal: played back with status $played_status to [$(sed -n 's/^final: //p' "$run_dir/played")]"
done

[ "$failures" -eq 0 ] && echo "signals: all passed"
exit $((failures > 0))
