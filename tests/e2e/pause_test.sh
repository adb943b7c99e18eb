#!/usr/bin/env bash
# pause_test.sh: the real game under its own Xvfb pauses while another window has the focus:
# the red bar stands still for the 5 s away, "game paused" is shown, and a click in the focused window goes on.
set -uo pipefail

e2e_binary=drennik e2e_name=pause
. "$(dirname "$0")/e2e_lib.sh"

mkdir -p "$work/run"
(cd "$work/run" && exec "$binary" -noaudio -dir "$src/data/" >"$work/out" 2>"$work/err" </dev/null) &
pid=$!
find_window 30 || { echo "FAIL: no window"; exit 1; }
wait_for_play || { echo "FAIL: nothing drawn"; exit 1; }

# box X Y W H: the window's pixels in that box (rows from the top), as raw bytes in hex.
box() { xwd -id "$wid" -silent | convert xwd:- -crop "$3x$4+$1+$2" rgb:- | od -An -v -tx1 | tr -d ' \n'; }
# whites X Y W H: white text pixels in that box.
whites() { xwd -id "$wid" -silent | convert xwd:- -crop "$3x$4+$1+$2" txt:- | grep -c '(250,250,250)'; }
red_bar() { box 10 10 100 5; }
paused_text() { whites 248 18 192 22; }
shows_paused() { [ "$(paused_text)" -gt 100 ]; }
shows_no_pause() { [ "$(paused_text)" -eq 0 ]; }
bar_moved_from() { [ "$(red_bar)" != "$1" ]; }

# The player clicks into the window (the mouse is grabbed) and plays a moment: a step starts the clock.
xdotool mousemove --window "$wid" 400 300 click 1
xdotool key --window "$wid" w
shows_no_pause || fail "game paused shown before any pause"

# Another client's window, off the game's, takes the focus.
xclock -geometry 100x100+900+650 &
clock=$!
clock_wid=$(timeout 30 xdotool search --sync --pid "$clock" 2>/dev/null | head -1)
if [ -z "$clock_wid" ]; then
  fail "no second window"
else
  xdotool windowfocus "$clock_wid"
  wait_for shows_paused || fail "game paused is not shown while away"
  before=$(red_bar)
  # What is tested is that nothing moves over a time away.
  sleep 5
  after=$(red_bar)
  [ -n "$before" ] && [ "$before" = "$after" ] || fail "the red bar moved during 5 s away"

  # A click while another window has the focus does not go on.
  xdotool mousemove --window "$wid" 400 300 click 1
  sleep 0.5
  [ "$(red_bar)" = "$before" ] || fail "a click without the focus went on"

  # Back in focus, the click goes on: the bar shortens again and the text goes.
  # The focus reaches the game as an event of its own: a click before it is one without the focus,
  # so the click is made again until the game goes on (up to 20 s).
  xdotool windowfocus "$wid"
  for _ in $(seq 20); do
    xdotool mousemove --window "$wid" 400 300 click 1
    bar_moved_from "$before" && break
    sleep 1
  done
  bar_moved_from "$before" || fail "the red bar did not move after going on"
  wait_for shows_no_pause || fail "game paused still shown after going on"

  # The Pause key stops it too, and Escape quits a paused game.
  xdotool key --window "$wid" Pause
  wait_for shows_paused || fail "the Pause key did not pause"
  kill "$clock" 2>/dev/null
fi

xdotool key --window "$wid" Escape
for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  fail "Escape did not end a paused game"
else
  wait "$pid"
  status=$?
  pid=""
  [ "$status" -eq 0 ] || fail "exit status $status"
fi

[ "$failures" -eq 0 ] && echo "pause end to end: all passed"
exit $((failures > 0))
