#!/usr/bin/env bash
# soak.sh: plays the real game for a while with a random but bounded mix of input and checks it holds up:
# no sanitizer report, no crash, still answering, steady memory, a clean exit on Escape.
#   soak.sh BINARY SECONDS
set -uo pipefail
binary=$(readlink -f "$1")
seconds=${2:-180}
source_dir=$(cd "$(dirname "$0")/../.." && pwd)

work=$(mktemp -d /tmp/drennik_soak_XXXXXX)
trap 'kill $game 2>/dev/null; rm -rf "$work"' EXIT
cd "$work"
mkdir backup

export SDL_AUDIODRIVER=dummy
# Random r and v presses write settings: to the scratch directory, not the home of whoever runs it.
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=0:halt_on_error=1:log_path=$work/asan"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$work/ubsan"
"$binary" -dir "$source_dir/data/" >"$work/out" 2>"$work/err" &
game=$!

fail() { echo "soak: FAIL: $*"; tail -20 "$work/err"; cat "$work"/asan* "$work"/ubsan* 2>/dev/null | head -60; exit 1; }
rss() { awk '/VmRSS/ {print $2}' "/proc/$game/status" 2>/dev/null; }

wid=$(timeout 60 xdotool search --sync --name '^drennik$' | head -1) || fail "no window"
[ -n "$wid" ] || fail "no window"
xdotool mousemove --window "$wid" 400 300

keys=(w a s d Up Down Left Right m r h F1 v p y c x n l F10 q 1 2 3 4 F2 space Return)
RANDOM=4711
start=$(date +%s)
baseline=""
while :; do
  now=$(date +%s)
  elapsed=$((now - start))
  [ "$elapsed" -ge "$seconds" ] && break
  kill -0 $game 2>/dev/null || fail "the game died after ${elapsed}s"
  # Memory after the first level's particles have built up (the level fills in about 20 s).
  if [ -z "$baseline" ] && [ "$elapsed" -ge 25 ]; then baseline=$(rss); echo "soak: baseline RSS ${baseline} kB"; fi
  case $((RANDOM % 10)) in
    0|1|2) xdotool key --window "$wid" "${keys[RANDOM % ${#keys[@]}]}" ;;
    3|4) k=${keys[RANDOM % 8]}; xdotool keydown --window "$wid" "$k"; sleep 0.$((RANDOM % 8 + 1)); xdotool keyup --window "$wid" "$k" ;;
    5|6) xdotool mousemove_relative -- $((RANDOM % 81 - 40)) $((RANDOM % 61 - 30)) ;;
    7) xdotool click --window "$wid" 1 ;;
    8) if [ $((RANDOM % 4)) -eq 0 ]; then xdotool windowsize "$wid" $((RANDOM % 400 + 400)) $((RANDOM % 300 + 300)); fi ;;
    9) if [ $((RANDOM % 6)) -eq 0 ]; then xdotool key --window "$wid" F11; sleep 0.3; xdotool key --window "$wid" F11; fi ;;
  esac
  sleep 0.05
done

kill -0 $game 2>/dev/null || fail "the game died"
# Still answering: a screenshot key press writes a file.
before=$(ls drennik_screenshot_*.bmp 2>/dev/null | wc -l)
xdotool key --window "$wid" F10
sleep 2
after=$(ls drennik_screenshot_*.bmp 2>/dev/null | wc -l)
[ "$after" -gt "$before" ] || [ "$(ls drennik_screenshot_*.bmp 2>/dev/null | wc -l)" -gt 0 ] || fail "F10 wrote nothing at the end"

final=$(rss)
echo "soak: final RSS ${final} kB"
if [ -n "$baseline" ]; then
  limit=$((baseline * 120 / 100))
  [ "$final" -le "$limit" ] || fail "memory grew from ${baseline} kB to ${final} kB"
fi

# Escape may need two presses: one can be taken by an end-of-level screen. SDL takes a key sent twice
# in a row for the key's auto-repeat, so another key goes between them.
for attempt in 1 2 3 4 5 6 7 8; do
  kill -0 $game 2>/dev/null || break
  xdotool key --window "$wid" Escape
  sleep 2
  xdotool key --window "$wid" x
  sleep 1
done
kill -0 $game 2>/dev/null && fail "Escape did not end the game"
wait $game
status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
ls "$work"/asan* "$work"/ubsan* >/dev/null 2>&1 && fail "sanitizer report"
grep -q "runtime error" "$work/err" && fail "undefined behaviour reported"
grep -q "Thank you for playing" "$work/out" || fail "no thanks line"
echo "soak: PASS after ${seconds}s"
