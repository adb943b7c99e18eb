#!/usr/bin/env bash
# gamepad_test.sh: the real game with a pad where there is none (a preloaded SDL that finds one and
# feeds it lines): start-up names it, its sticks fly and turn, its pause button pauses and goes on, and
# the run recorded with it plays back to the same end with no pad at all; a playback names no pad and
# reads none. A pad of four axes turns with its third; one that cannot be opened is said.
set -uo pipefail

e2e_binary=drennik e2e_name=gamepad
. "$(dirname "$0")/e2e_lib.sh"
preload fake_pad
export LP_NUM_THREADS=1

export DRENNIK_PAD_EVENTS=$work/pad_events
pad() { echo "$*" >>"$DRENNIK_PAD_EVENTS"; }
# whites X Y W H: white text pixels in that box of the window (rows from the top).
whites() { xwd -id "$wid" -silent 2>/dev/null | convert xwd:- -crop "$3x$4+$1+$2" txt:- 2>/dev/null | grep -c '(250,250,250)'; }
paused_shown() { [ "$(whites 248 18 192 22)" -gt 100 ]; }
playing_shown() { [ "$(whites 248 18 192 22)" -eq 0 ]; }
# The yaw of the view a recording ended with.
end_yaw() { sed -n 's/^end .* view [^ ]* \([^ ]*\) .*/\1/p' "$1"; }

# ---- a run flown, turned and paused with the pad, recorded -----------------------------------------------
: >"$DRENNIK_PAD_EVENTS"
LD_PRELOAD=$shim start_game flown drennik -noaudio -dir "$src/data/" -record run.demo || exit 1
[ "$(grep -c '^Gamepad' "$run_dir/out")" -eq 1 ] && grep -qxF 'Gamepad: drennik test pad' "$run_dir/out" ||
  fail "flown: start-up said [$(grep '^Gamepad' "$run_dir/out")]"
# A flight of three passes ahead, turning right: longer, and the level may end, where Escape only goes on.
printf 'a 1 -32768\na 3 20000\np\np\np\na 1 0\na 3 0\n' >>"$DRENNIK_PAD_EVENTS"
pad b 7
wait_for paused_shown || fail "flown: the pause button did not pause"
pad b 7
wait_for playing_shown || fail "flown: the pause button did not go on"
quit
demo=$run_dir/run.demo
grep -qx 'J 7' "$demo" && grep -qx 'j 7' "$demo" || fail "flown: no pause button in the recording"
grep -Eq '^f [0-9]+ [0-9]+ 16 20000 0$' "$demo" || fail "flown: no frame flown ahead and turning"
yaw=$(end_yaw "$demo")
[ -n "$yaw" ] && [ "$yaw" != 0x0p+0 ] || fail "flown: the view did not turn [$yaw]"

# ---- played back with no pad; then with the pad there and pushed: a playback reads none --------------------
for preloaded in "" "$shim"; do
  name=${preloaded:+with the pad pushed}
  name=${name:-without a pad}
  : >"$DRENNIK_PAD_EVENTS"
  [ -n "$preloaded" ] && printf 'a 1 32767\na 4 -32768\nb 7\n' >"$DRENNIK_PAD_EVENTS"
  (cd "$run_dir" && LD_PRELOAD=$preloaded exec "$binary" -noaudio -dir "$src/data/" -timedemo run.demo \
    >"$run_dir/played" 2>"$run_dir/played_err" </dev/null)
  status=$?
  [ "$status" -eq 0 ] || fail "played back $name: status $status: $(cat "$run_dir/played_err")"
  [ "$(sed -n 's/^final: //p' "$run_dir/played")" = "$(sed -n 's/^end //p' "$demo")" ] ||
    fail "played back $name: another end"
  grep -q '^Gamepad' "$run_dir/played" && fail "played back $name: named a pad"
done

# ---- a pad of two sticks and no triggers turns with its third axis ---------------------------------------
: >"$DRENNIK_PAD_EVENTS"
DRENNIK_PAD_AXES=4 LD_PRELOAD=$shim start_game four_axes drennik -noaudio -dir "$src/data/" -record run.demo || exit 1
# Paused once the lines before are taken; Escape ends a paused game.
printf 'a 2 32767\np\np\np\na 2 0\nb 7\n' >>"$DRENNIK_PAD_EVENTS"
wait_for paused_shown || fail "four axes: the pause button did not pause"
quit
yaw=$(end_yaw "$run_dir/run.demo")
[ -n "$yaw" ] && [ "$yaw" != 0x0p+0 ] || fail "four axes: the view did not turn [$yaw]"

# ---- a pad that cannot be opened is said on one line, and the game plays on ---------------------------
: >"$DRENNIK_PAD_EVENTS"
DRENNIK_PAD_UNOPENED=1 LD_PRELOAD=$shim start_game unopened drennik -noaudio -dir "$src/data/" || exit 1
grep -q '^Gamepad' "$run_dir/out" && fail "unopened: start-up said [$(grep '^Gamepad' "$run_dir/out")]"
[ "$(grep -c '^Gamepad' "$run_dir/err")" -eq 1 ] && grep -qxF 'Gamepad drennik test pad cannot be opened' "$run_dir/err" ||
  fail "unopened: no line on the pad [$(grep '^Gamepad' "$run_dir/err")]"
quit

[ "$failures" -eq 0 ] && echo "gamepad: all passed"
exit $((failures > 0))
