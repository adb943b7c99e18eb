# e2e_lib.sh: what the end-to-end scripts share: where the build is, an X server of their own,
# a scratch directory that goes when they end, and the failure count.
# Set e2e_binary (drennik or drennik-edit) and e2e_name (the scratch directory's prefix), then source it.

src=${DRENNIK_SOURCE_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
bin=${DRENNIK_BINARY_DIR:-$src/build}
binary=$bin/$e2e_binary
[ -x "$binary" ] || { echo "FAIL: no binary at $binary"; exit 1; }

# Every run of a script gets an X server of its own, so no other window takes the keys and clicks.
if [ -z "${DRENNIK_E2E_OWN_DISPLAY:-}" ]; then
  exec env DRENNIK_E2E_OWN_DISPLAY=1 bash "$src/tests/support/own_display.sh" bash "$0"
fi

work=$(mktemp -d "/tmp/drennik_${e2e_name}_XXXXXX")
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
export SDL_AUDIODRIVER=dummy
# The game keeps settings and best times: in the scratch directory, whoever runs the script.
export XDG_CONFIG_HOME=$work/player/config XDG_DATA_HOME=$work/player/data

# preload NAME: the test shim tests/support/NAME.c as built, in shim, for LD_PRELOAD; the script ends
# when it is missing.
preload() {
  shim=$bin/tests/lib$1.so
  [ -f "$shim" ] || { echo "FAIL: no $1 shim at $shim"; exit 1; }
  # A sanitizer build takes a preloaded library that is not its runtime.
  export ASAN_OPTIONS=${ASAN_OPTIONS:-}:verify_asan_link_order=0
}

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# What driving one game needs, for scripts that keep its process in $pid, its window in $wid and
# its scratch directory in $run_dir.
# find_window SECONDS: up to SECONDS until the game in $pid maps its window, in wid; false when it
# did not, or the game ended. A window vanishing while xdotool looks at it (SDL over SDL 2 replaces
# its first one) ends xdotool's search with BadWindow: the search is tried again.
find_window() {
  local end=$((SECONDS + $1))
  wid=""
  while [ -z "$wid" ] && [ "$SECONDS" -lt "$end" ]; do
    kill -0 "$pid" 2>/dev/null || return 1
    wid=$(timeout $((end - SECONDS + 1)) xdotool search --sync --pid "$pid" --name '^drennik$' 2>/dev/null | head -1)
    [ -n "$wid" ] || sleep 0.1
  done
  [ -n "$wid" ]
}

# window_now: $wid, looked up again by the game's process when the window it names has gone.
window_now() {
  xdotool getwindowname "$wid" >/dev/null 2>&1 && return 0
  wid=$(xdotool search --pid "$pid" --name '^drennik$' 2>/dev/null | tail -1)
  [ -n "$wid" ]
}

# window_size: the game's window's size as WIDTHxHEIGHT; shows_size SIZE: whether it is that size.
# The window is mapped before SDL sets its mode (32 x 32 for a moment, or one SDL then replaces).
window_size() { window_now && xdotool getwindowgeometry "$wid" 2>/dev/null | sed -n 's/ *Geometry: //p'; }
shows_size() { [ "$(window_size)" = "$1" ]; }

# key KEYS...: sends them to the game's window. SDL over SDL 2 may replace the window while it sets the
# mode: a window gone (xdotool fails with BadWindow, nothing sent) is looked up again by the game's
# process and the keys sent to the one it shows now.
key() {
  local tries
  for tries in $(seq 50); do
    xdotool key --window "$wid" "$@" 2>/dev/null && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
    wid=$(xdotool search --pid "$pid" --name '^drennik$' 2>/dev/null | tail -1)
  done
  return 1
}

# wait_for COMMAND...: up to 10 s until the command succeeds.
wait_for() {
  for _ in $(seq 200); do
    "$@" && return 0
    sleep 0.05
  done
  return 1
}

# ends_within SECONDS: waits for $pid to end by itself; its status in status, or 999 (and the game
# killed) when it did not end in time.
ends_within() {
  status=999
  for _ in $(seq $(($1 * 10))); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid"
    wait "$pid" 2>/dev/null
  else
    wait "$pid" 2>/dev/null
    status=$?
  fi
  pid=""
}

# quit: Escape, then the game must end by itself (up to 30 s, for a machine loaded by other work)
# with status 0.
quit() {
  key Escape
  for _ in $(seq 300); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    fail "$(basename "$run_dir"): Escape did not end the game"
    kill "$pid"
  fi
  wait "$pid"
  local status=$?
  pid=""
  [ "$status" -eq 0 ] || fail "$(basename "$run_dir"): exit status $status"
}

# start_game NAME BINARY ARGS...: starts BINARY in $work/NAME with its output in out and err there,
# the player's settings under $work/NAME/config and best times under $work/NAME/data (unless
# config_home or data_home name others), and waits for its window and its first frames.
start_game() {
  run_dir=$work/$1
  local program=$bin/$2
  shift 2
  mkdir -p "$run_dir"
  (cd "$run_dir" && XDG_CONFIG_HOME=${config_home:-$run_dir/config} XDG_DATA_HOME=${data_home:-$run_dir/data} \
    exec "$program" "$@" >"$run_dir/out" 2>"$run_dir/err" </dev/null) &
  pid=$!
  find_window 60
  [ -n "$wid" ] || { fail "$(basename "$run_dir"): no window$(game_state)"; return 1; }
  # Keys go to the loop only once it runs: wait for the first frames, where the red bar is drawn.
  wait_for_play && return 0
  fail "$(basename "$run_dir"): nothing drawn$(game_state)"
}

# wait_for_play [-root]: up to 60 s until the loop draws its first frames (the red bar shows in $wid,
# or with -root anywhere at the screen's top left, for a game on the whole screen).
# On a machine loaded by other work the speed test may ask whether to go on: any key but Escape
# answers it, and in play a space is a key without a meaning.
# Under load the search can also catch a window that SDL replaces while it sets the mode: look
# again whenever the one found is gone.
wait_for_play() {
  local tries
  for tries in $(seq 600); do
    red_bar_drawn "$@" && return 0
    xdotool getwindowname "$wid" >/dev/null 2>&1 ||
      wid=$(xdotool search --pid "$pid" --name '^drennik$' 2>/dev/null | tail -1)
    [ $((tries % 30)) -eq 0 ] && key space
    sleep 0.1
  done
  return 1
}

# game_state: whether the game still runs and the last it wrote, for a failure's message.
game_state() {
  kill -0 "$pid" 2>/dev/null && echo " (running)" || echo " (ended)"
  tail -3 "$run_dir/out" "$run_dir/err" 2>/dev/null | grep -v XGetInputFocus
}

# red_bar_drawn [-root]: the time gauge's red shows at the left of its place in $wid, or with -root
# anywhere in the screen's top left quarter (a full screen may hold the picture in a black frame).
red_bar_drawn() {
  if [ "${1:-}" = -root ]; then
    # grep -c reads to the end: grep -q would stop the pipe early, which pipefail takes as a failure.
    [ "$(xwd -root -silent 2>/dev/null | convert xwd:- -crop 50%x50%+0+0 +repage -unique-colors txt:- 2>/dev/null |
      grep -c '(250,0,0)')" -ge 1 ]
    return
  fi
  [ "$(xwd -id "$wid" -silent 2>/dev/null | convert xwd:- -crop 1x1+12+12 txt:- 2>/dev/null | grep -c '(250,0,0)')" -eq 1 ]
}

# The level-cleared screen of an 800 x 600 window, and flying out of a level to it.
# time_whites: white text pixels on the line below the level-cleared texts (centre 400, 270).
time_whites() { xwd -id "$wid" -silent | convert xwd:- -crop 400x16+200+262 txt:- | grep -c '(250,250,250)'; }
# text_whites: white pixels of "Level cleared." and "Click to continue." (centres at 230 and 250).
text_whites() { xwd -id "$wid" -silent | convert xwd:- -crop 400x36+200+222 txt:- | grep -c '(250,250,250)'; }

# fly_out: holds w until the level is cleared (its texts are up), at most 10 s.
fly_out() {
  xdotool keydown --window "$wid" w 2>/dev/null
  wait_for cleared_texts_up
  local up=$?
  xdotool keyup --window "$wid" w 2>/dev/null
  return $up
}
cleared_texts_up() { [ "$(text_whites)" -gt 100 ]; }
