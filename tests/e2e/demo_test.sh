#!/usr/bin/env bash
# demo_test.sh: a run played with the real keyboard and mouse under -record, then played back
# with -playdemo and -timedemo to the same final line; a demo whose end was changed, Escape during a
# playback, a cut-off recording played to its cut and a recording that cannot be written, each as the
# player sees them.
set -uo pipefail

e2e_binary=drennik e2e_name=demo
. "$(dirname "$0")/e2e_lib.sh"
# The player's own files (settings, best times) go to the scratch directory.
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data

mkdir -p "$work/run"
game() { (cd "$work/run" && exec "$binary" -noaudio -dir "$src/data/" "$@" >"$work/out" 2>"$work/err" </dev/null); }
start() {
  (cd "$work/run" && exec "$binary" -noaudio -dir "$src/data/" "$@" >"$work/out" 2>"$work/err" </dev/null) &
  pid=$!
  find_window 30
  [ -n "$wid" ] || { echo "FAIL: no window for $*"; exit 1; }
}
# playing ARGS...: start, then its first frame shown in the window it keeps, so that the keys and
# clicks after it reach the loop.
playing() {
  start "$@"
  wait_for_play || { echo "FAIL: nothing drawn for $*"; exit 1; }
}
# Waits up to 10 s for the game to end; its status in status, 999 when it did not end.
finish() {
  status=999
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid"
    status=$?
    pid=""
  fi
}
final() { sed -n 's/^final: //p' "$work/out"; }

# A player clicks in, flies forward, turns, strafes, asks the detector by hand and quits with Escape.
playing -record "$work/run.demo"
xdotool mousemove --window "$wid" 400 300 click 1
sleep 0.5
xdotool keydown w
sleep 0.3
xdotool mousemove_relative -- 60 -20
sleep 0.3
xdotool keyup w keydown d
sleep 0.4
xdotool keyup d key p p p
sleep 0.3
xdotool key Escape
finish
[ "$status" -eq 0 ] || fail "recording: status $status"
recorded=$(final)
[ -n "$recorded" ] || fail "recording: no final line [$(cat "$work/out")]"
[ "$(sed -n 's/^end //p' "$work/run.demo")" = "$recorded" ] || fail "the file's end line is not the final line shown"
case "$recorded" in
  # On a loaded machine the flight may already leave the first level: any level, quit by Escape.
  "level "[1-6]" state 6 pos "*" health "*) ;;
  *) fail "recording: final line [$recorded]" ;;
esac
grep -q '^K 112 ' "$work/run.demo" || fail "the p presses were not recorded"
grep -q '^f [0-9]* [0-9]* 16$' "$work/run.demo" || fail "no frame with forward held"
[ "$(ls -A "$work/run")" = "" ] || fail "recording left files behind: $(ls -A "$work/run")"

# Both playbacks end on the same line; the timed one says how fast it went.
for mode in -playdemo -timedemo; do
  game "$mode" "$work/run.demo"
  status=$?
  [ "$status" -eq 0 ] || fail "$mode: status $status [$(cat "$work/err")]"
  [ "$(final)" = "$recorded" ] || fail "$mode: ended on [$(final)], recorded [$recorded]"
done
frames=$(grep -c '^f ' "$work/run.demo")
grep -Eq "^$frames frames, [0-9]+\.[0-9]{3} seconds, [0-9]+\.[0-9] frames a second$" "$work/out" ||
  fail "timedemo: no speed line for $frames frames [$(cat "$work/out")]"

# A run recorded in one window plays back in whatever window is asked for, larger or smaller, to the
# same end: what is in view decides nothing but the picture.
playing -width 640 -height 480 -record "$work/small.demo"
xdotool mousemove --window "$wid" 300 200 click 1 keydown w
sleep 0.3
xdotool keyup w key p
sleep 0.3
xdotool key Escape
finish
small=$(final)
[ "$status" -eq 0 ] && grep -q '^window 640 480$' "$work/small.demo" || fail "small window: status $status, no 640 x 480 header"
for size in 1024x700 320x240; do
  start -width "${size%x*}" -height "${size#*x}" -playdemo "$work/small.demo"
  wait_for shows_size "$size" || fail "played back at $size: the window is $(window_size)"
  finish
  [ "$status" -eq 0 ] && [ "$(final)" = "$small" ] || fail "played back at $size: status $status, ended on [$(final)], recorded [$small]"
done

# The same inputs with a different recorded end: the playback says so and fails.
sed 's/^end \(.*\) health [0-9]* /end \1 health 7 /' "$work/run.demo" >"$work/changed.demo"
game -timedemo "$work/changed.demo"
status=$?
[ "$status" -eq 1 ] || fail "changed end: status $status"
want="Demo $work/changed.demo ended differently from its recording
  recorded: $(sed -n 's/^end //p' "$work/changed.demo")
  played:   $recorded"
[ "$(cat "$work/err")" = "$want" ] || fail "changed end: stderr [$(cat "$work/err")]"
grep -q 'Thank you' "$work/out" && fail "changed end: the player was thanked"

# The same file cut off inside a line (as a killed game leaves it) plays to its last whole frame.
head -c $(($(stat -c %s "$work/run.demo") / 2)) "$work/run.demo" >"$work/cut.demo"
whole=$(head -n "$(wc -l <"$work/cut.demo")" "$work/cut.demo" | grep -c '^f ')
game -timedemo "$work/cut.demo"
status=$?
[ "$status" -eq 2 ] || fail "cut-off demo: status $status"
[ "$(cat "$work/err")" = "Demo $work/cut.demo was cut off after $whole frames: played to its cut, with no end to compare" ] ||
  fail "cut-off demo: stderr [$(cat "$work/err")]"
grep -Eq "^$whole frames, " "$work/out" || fail "cut-off demo: not $whole frames played [$(cat "$work/out")]"

# Escape on the real keyboard stops a paced playback; the recorded keys are what the game obeys.
playing -playdemo "$src/demos/level_so.demo"
key Escape
finish
[ "$status" -eq 3 ] || fail "stopped playback: status $status"
grep -Eq '^Playback stopped by the player after [0-9]+ of [0-9]+ frames$' "$work/out" ||
  fail "stopped playback: [$(cat "$work/out")]"

# A recording that cannot be written: said at the start, and the game plays on.
playing -record "$work/no/such/dir/run.demo"
[ "$(cat "$work/err")" = "Demo file $work/no/such/dir/run.demo cannot be written: its folder is missing; playing without recording" ] ||
  fail "unwritable recording: stderr [$(cat "$work/err")]"
xdotool mousemove --window "$wid" 400 300 click 1 keydown w
sleep 0.5
xdotool keyup w key Escape
finish
[ "$status" -eq 0 ] || fail "unwritable recording: status $status"
[ -z "$(final)" ] || fail "unwritable recording: a final line for a run that was not recorded"
grep -q 'Thank you for playing' "$work/out" || fail "unwritable recording: no thanks"

[ "$failures" -eq 0 ] && echo "demos end to end: all passed"
exit $((failures > 0))
