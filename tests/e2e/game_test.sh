#!/usr/bin/env bash
# game_test.sh: the real game under its own Xvfb: start-up lines, the data search, the window it opens,
# the global keys as xdotool sends them, the pictures F10 and F11 write, and the two ways to quit.
set -uo pipefail

e2e_binary=drennik e2e_name=e2e
. "$(dirname "$0")/e2e_lib.sh"
game=$binary
e2e_sdl=$bin/tests/e2e_sdl
[ -x "$e2e_sdl" ] || { echo "FAIL: no $e2e_sdl to read pictures with"; exit 1; }
sdl_version=$("$e2e_sdl" version)

cc -o "$work/wm_close" "$src/tests/e2e/wm_close.c" -lX11 || { echo "FAIL: cannot build the close sender"; exit 1; }

# ---- running one game -------------------------------------------------------------------------------

# launch NAME ARGS...: starts the game in the directory $work/NAME (made if missing) and waits for its window.
launch() {
  run_dir=$work/$1
  shift
  mkdir -p "$run_dir"
  (cd "$run_dir" && exec "$game" "$@" >"$run_dir/out" 2>"$run_dir/err" </dev/null) &
  pid=$!
  # This game's window, never the last one's going away; searched again when SDL replaces it.
  find_window 30 || fail "$(basename "$run_dir"): no window"
}

# started: up to 60 s until start-up has looked for the data and gone on to the models. On a loaded
# machine the speed test asks whether to go on, and a close then ends the game there: a space answers.
started() {
  local tries
  for tries in $(seq 600); do
    grep -qx "Uploading Models: " "$run_dir/out" && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    [ $((tries % 30)) -eq 29 ] && key space
    sleep 0.1
  done
  return 1
}

newer_than_2000() { [ "$(stat -c %Y "$1")" -gt 946684800 ]; }

# finish: waits for the game to end by itself (up to 10 s); sets status.
finish() {
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    fail "$(basename "$run_dir"): the game did not end"
    kill "$pid"
  fi
  wait "$pid"
  status=$?
  pid=""
}

close_window() {
  window_now && "$work/wm_close" "$wid"
  finish
}

# expect_thanks NAME: status 0 and the thanks line, after an empty line, as the last output.
expect_thanks() {
  [ "$status" -eq 0 ] || fail "$1: exit status $status"
  tail -c 35 "$run_dir/out" | cmp -s - <(printf '\n   Thank you for playing drennik.\n') ||
    fail "$1: output does not end with the thanks line: [$(tail -c 60 "$run_dir/out" | cat -A)]"
}

# ---- pictures ---------------------------------------------------------------------------------------

# shot NAME: presses F10 and keeps the picture it writes, read through SDL's own loader (whatever the
# depth SDL wrote it in), as $run_dir/NAME.ppm.
shot() {
  local file=""
  key F10
  for _ in $(seq 100); do
    file=$(ls "$run_dir"/drennik_screenshot_*.bmp 2>/dev/null | head -1)
    [ -n "$file" ] && "$e2e_sdl" ppm "$file" "$run_dir/$1.ppm" 2>/dev/null && break
    sleep 0.05
  done
  if [ -z "$file" ]; then
    fail "$(basename "$run_dir"): F10 wrote no picture for $1"
    return 1
  fi
  if [ ! -f "$run_dir/$1.ppm" ]; then
    fail "$(basename "$run_dir"): SDL cannot read F10's picture for $1: $("$e2e_sdl" ppm "$file" /dev/null 2>&1)"
    return 1
  fi
  rm -f "$file"
}

# size FILE: "W H" of a picture kept by shot.
size() { sed -n 2p "$1"; }
header_bytes() { head -3 "$1" | wc -c; }

# pixel FILE X Y: "r g b" at column X, row Y counted from the top, of a picture kept by shot or of a
# picture the game wrote (read through SDL's loader into FILE.ppm first).
pixel() {
  local file=$1 w
  if [ "$(head -c 2 "$file" 2>/dev/null)" != P6 ]; then
    "$e2e_sdl" ppm "$file" "$file.ppm" || return 0
    file=$file.ppm
  fi
  read -r w _ <<<"$(size "$file")"
  od -An -tu1 -j $(($(header_bytes "$file") + ($3 * w + $2) * 3)) -N3 "$file" | awk '{print $1, $2, $3}'
}

# count FILE "R G B" X0 Y0 X1 Y1: pixels of exactly that colour in the box (rows from the top, inclusive).
count() {
  local w
  read -r w _ <<<"$(size "$1")"
  od -An -v -tu1 -w$((w * 3)) -j "$(header_bytes "$1")" "$1" |
    awk -v c="$2" -v x0="$3" -v y0="$4" -v x1="$5" -v y1="$6" '
      BEGIN { split(c, rgb, " ") }
      { y = NR - 1
        if (y < y0 || y > y1) next
        for (x = x0; x <= x1; x++)
          if ($(3 * x + 1) == rgb[1] && $(3 * x + 2) == rgb[2] && $(3 * x + 3) == rgb[3]) n++ }
      END { print n + 0 }'
}

blue="26 26 255"
white="250 250 250"
red="250 0 0"
green="0 250 0"

# help_pixels FILE: white text pixels where the help's left block is, near the bottom of the window.
help_pixels() {
  local h
  read -r _ h <<<"$(size "$1")"
  count "$1" "$white" 10 $((h - 120)) 300 $((h - 10))
}

# Windows on screen that cover the whole 1024 x 768 screen.
full_screen_windows() {
  local w n=0
  for w in $(xwininfo -root -children | awk '/ 1024x768\+0\+0 / {print $1}'); do
    xwininfo -id "$w" | grep -q "Map State: IsViewable" && n=$((n + 1))
  done
  echo "$n"
}

full_screen_is() { [ "$(full_screen_windows)" -eq "$1" ]; }

# Classic SDL 1.2 takes the whole screen by itself; SDL 1.2 over SDL 2 (1.2.50 on) asks the window
# manager for it, as on a player's desktop. There the full-screen checks run under one.
wm_pid=""
window_manager_on() {
  [ "$(printf '%s\n' 1.2.50 "$sdl_version" | sort -V | head -1)" = 1.2.50 ] || return 0
  if ! command -v openbox >/dev/null; then
    fail "SDL $sdl_version goes full screen through a window manager, and openbox is not installed"
    return 0
  fi
  openbox --sm-disable >/dev/null 2>&1 &
  wm_pid=$!
  wait_for eval 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' ||
    fail "openbox did not start"
}
window_manager_off() {
  [ -n "$wm_pid" ] || return 0
  kill "$wm_pid" 2>/dev/null
  wait "$wm_pid" 2>/dev/null
  wm_pid=""
}

expect_pixel() {
  local got
  got=$(pixel "$2" "$3" "$4")
  [ "$got" = "$5" ] || fail "$1: pixel ($3, $4) is ($got), wanted ($5)"
}

# ---- start-up without data --------------------------------------------------------------------------

banner=$'\n\ndrennik 1.1\n\t Using libSDL,SDL_mixer under the terms of the GNU LGPL\n\nUploading Font. \nTesting speed: \nStarting audio subsys. \nLoading audio: \n  Looking in data/\n'

window_manager_on
launch empty
wait_for shows_size 800x600 || fail "no arguments: window is $(window_size), wanted 800x600"
shot first
head -c ${#banner} "$run_dir/out" | cmp -s - <(printf '%s' "$banner") ||
  fail "banner and start-up lines: [$(head -10 "$run_dir/out" | cat -A)]"
if ls /usr/local/share/drennik/level_* /usr/share/drennik/level_* >/dev/null 2>&1; then
  echo "note: levels installed under /usr; the search from an empty directory ends there and is not checked"
else
  grep '^  Looking in \|^    Not found ' "$run_dir/out" >"$run_dir/search"
  printf '%s\n' "  Looking in data/" "    Not found " "  Looking in /usr/local/share/drennik/" "    Not found " \
    "  Looking in /usr/share/drennik/" "    Not found " "  Looking in " "    Not found " | cmp -s - "$run_dir/search" ||
    fail "search from an empty directory: [$(cat -A "$run_dir/search")]"
  grep -qxF "  Resources not found! " "$run_dir/err" || fail "no 'Resources not found!' line on stderr"
  grep -qF "Resources not found" "$run_dir/out" && fail "'Resources not found!' went to stdout"
fi
# The game runs without its data: its gauges are drawn.
[ -f "$run_dir/first.ppm" ] && expect_pixel "game without data" "$run_dir/first.ppm" 12 12 "$red"
# f shows the game on the whole screen (SDL maps a window of the screen's size) and takes it back.
[ "$(full_screen_windows)" -eq 0 ] || fail "full screen before f"
key f
wait_for full_screen_is 1 || fail "f did not go full screen"
key f
wait_for full_screen_is 0 || fail "f again did not leave full screen"
close_window
window_manager_off
expect_thanks "closing the window"

# ---- where the data is looked for ------------------------------------------------------------------

# A data directory is one that holds the levels; the sounds are loaded from it with or without them.
mkdir -p "$work/found/levels" "$work/found/bare" "$work/found/sounds"
cp "$src"/data/* "$work/found/levels/"
for f in "$src"/data/*; do cp "$f" "$work/found/bare/x_$(basename "$f")"; done
cp "$src"/data/*.ogg "$work/found/sounds/"

# name | arguments | data/ below the working directory | search lines, | between
search_cases=(
  "data below the working directory||yes|  Looking in data/"
  "a directory given|-dir $work/found/levels/|yes|  Looking in $work/found/levels/"
  "a bare prefix|-dir $work/found/bare/x_|no|  Looking in $work/found/bare/x_"
  "a directory of sounds alone|-dir $work/found/sounds/|yes|  Looking in $work/found/sounds/|    Not found "
  "a wrong directory|-dir $work/found/|yes|  Looking in $work/found/|    Not found "
  "no sound finds the data all the same|-noaudio|yes|  Looking in data/"
  "no sound with a directory|-noaudio -dir $work/found/levels/|no|  Looking in $work/found/levels/"
  "no sound with a wrong directory|-noaudio -dir $work/nowhere/|no|  Looking in $work/nowhere/|    Not found "
)
n=0
for entry in "${search_cases[@]}"; do
  IFS='|' read -r name args with_data want <<<"$entry"
  n=$((n + 1))
  mkdir -p "$work/search$n"
  [ "$with_data" = yes ] && cp -r "$src/data" "$work/search$n/data"
  # shellcheck disable=SC2086
  launch "search$n" $args
  started || fail "$name: start-up did not reach the models$(game_state)"
  close_window
  expect_thanks "$name"
  grep '^  Looking in \|^    Not found ' "$run_dir/out" >"$run_dir/search"
  tr '|' '\n' <<<"$want" | cmp -s - "$run_dir/search" || fail "$name: search lines [$(cat -A "$run_dir/search")]"
  case "$args" in
    *-noaudio*) grep -qx "Loading audio: " "$run_dir/out" && fail "$name: loaded sound though switched off" ;;
  esac
  case "$want" in
    *"Not found"*)
      grep -qxF "  Resources not found! " "$run_dir/err" || fail "$name: no 'Resources not found!'"
      grep -qx "error " "$run_dir/out" || fail "$name: a level was read though no data was found"
      ;;
    *)
      grep -qF "Resources not found" "$run_dir/err" && fail "$name: 'Resources not found!' though found"
      grep -qx "error " "$run_dir/out" && fail "$name: the first level could not be read"
      ;;
  esac
done

# ---- full screen from the start --------------------------------------------------------------------

window_manager_on
launch fullscreen -fullscreen -noaudio
wait_for full_screen_is 1 || fail "-fullscreen: not on the whole screen"
# The key must reach the loop, not a question of the speed test on a loaded machine.
wait_for_play -root || fail "-fullscreen: nothing drawn$(game_state)"
key f
wait_for full_screen_is 0 || fail "-fullscreen, then f: still on the whole screen"
close_window
window_manager_off
expect_thanks "-fullscreen"

# ---- a width of 0 ------------------------------------------------------------------------------------

# SDL reads 0 as the display's width; the overlay is laid out for the size the window really has.
launch zero -width 0 -height 500
wait_for shows_size 1024x500 ||
  fail "-width 0 -height 500: window is $(window_size), wanted the display's 1024 x 500"
if shot zero_help; then
  [ "$(help_pixels "$run_dir/zero_help.ppm")" -gt 500 ] || fail "-width 0: no help text at the window's bottom"
  [ "$(count "$run_dir/zero_help.ppm" "$white" 522 380 1000 490)" -gt 500 ] ||
    fail "-width 0: the controls are not beside the middle of the real width"
fi
close_window
expect_thanks "-width 0"

# ---- play: help, bars, pictures, resizing, quitting -------------------------------------------------

# The first level here is all open space: eight empty blocks, so the picture shows the clear colour.
mkdir -p "$work/open"
cp "$src"/data/*.ogg "$work/open/"
printf '\001\003\003\003\003\003\003\003\003' >"$work/open/level_easy1"
launch play -width 1024 -height 700 -dir "$work/open/"
wait_for shows_size 1024x700 || fail "-width 1024 -height 700: window is $(window_size)"

# The help is up from the start; h hides it, h again brings it back.
shot help_start
key h
shot help_hidden
key h
shot help_back
# Six keys that nobody uses call it up again, the sixth and not the fifth. (The same key twice in a
# row from xdotool comes so fast that SDL takes it for the keyboard's own repeat and drops it.)
key h
key k j k j k
shot five_keys
key u
shot six_keys
for picture in help_start help_back six_keys; do
  [ -f "$run_dir/$picture.ppm" ] && [ "$(help_pixels "$run_dir/$picture.ppm")" -gt 500 ] ||
    fail "$picture: no help text in the picture"
done
for picture in help_hidden five_keys; do
  [ -f "$run_dir/$picture.ppm" ] && [ "$(help_pixels "$run_dir/$picture.ppm")" -eq 0 ] ||
    fail "$picture: help text in the picture"
done

# A picture is the frame on screen: the window's size, the open space and the two gauges.
if [ -f "$run_dir/help_hidden.ppm" ]; then
  picture=$run_dir/help_hidden.ppm
  [ "$(size "$picture")" = "1024 700" ] || fail "picture size is not the window's"
  expect_pixel "time gauge" "$picture" 12 12 "$red"
  expect_pixel "health gauge" "$picture" 12 32 "$green"
  expect_pixel "between the gauges" "$picture" 12 22 "$blue"
  expect_pixel "open space" "$picture" 1000 690 "$blue"
fi

# A resized window is drawn at its new size.
xdotool windowsize "$wid" 640 480 2>/dev/null
sleep 0.5
if shot resized; then
  picture=$run_dir/resized.ppm
  [ "$(size "$picture")" = "640 480" ] || fail "picture after resizing is not 640x480"
  expect_pixel "time gauge after resizing" "$picture" 12 12 "$red"
fi

# F11 records every frame from number 1 until F11 again; a second recording replaces none of the first's
# frames: its numbers go on after them.
key F11
wait_for test -f "$run_dir/drennik_screenshot_3.bmp"
key F11
sleep 0.5
frames=$(ls "$run_dir"/drennik_screenshot_*.bmp 2>/dev/null | sed 's/.*_\([0-9]*\)\.bmp/\1/' | sort -n)
last=$(tail -1 <<<"$frames")
[ -n "$last" ] && [ "$(head -1 <<<"$frames")" = 1 ] && [ "$(wc -l <<<"$frames")" -eq "$last" ] ||
  fail "recording did not write frames 1 to n: [$(tr '\n' ' ' <<<"$frames")]"
touch -d '2000-01-01' "$run_dir"/drennik_screenshot_*.bmp
key F11
wait_for test -f "$run_dir/drennik_screenshot_$((last + 2)).bmp"
key F11
sleep 0.5
for frame in $frames; do
  newer_than_2000 "$run_dir/drennik_screenshot_$frame.bmp" && fail "second recording replaced frame $frame"
done
"$e2e_sdl" ppm "$run_dir/drennik_screenshot_$((last + 1)).bmp" "$run_dir/again.ppm" ||
  fail "SDL cannot read the second recording's first frame"
expect_pixel "second recording's first frame" "$run_dir/again.ppm" 12 12 "$red"
rm -f "$run_dir"/drennik_screenshot_*.bmp

# Links planted at the names pictures take: F10 (named by the second, so its picture takes the
# second's first free copy number) and F11 (from frame 1) write pictures of their own and never
# through a link into the file it points at.
printf 'keep me' > "$work/victim"
now=$(date +%s)
for second in $(seq "$now" $((now + 20))); do ln -s "$work/victim" "$run_dir/drennik_screenshot_$second.bmp"; done
ln -s "$work/victim" "$run_dir/drennik_screenshot_1.bmp"
key F10
picture_taken() { [ -n "$(find "$run_dir" -maxdepth 1 -name 'drennik_screenshot_*.bmp' -type f)" ]; }
wait_for picture_taken || fail "F10 wrote no picture beside the planted links"
key F11
wait_for test -f "$run_dir/drennik_screenshot_2.bmp"
key F11
sleep 0.5
[ "$(cat "$work/victim")" = "keep me" ] || fail "a picture was written through a planted link"
[ -L "$run_dir/drennik_screenshot_1.bmp" ] || fail "the recording replaced the link at frame 1"
"$e2e_sdl" ppm "$(find "$run_dir" -maxdepth 1 -name 'drennik_screenshot_1?????????_1.bmp' -type f | head -1)" \
  "$run_dir/beside.ppm" || fail "SDL cannot read the F10 picture beside the links"
expect_pixel "F10 picture beside the links" "$run_dir/beside.ppm" 12 12 "$red"
"$e2e_sdl" ppm "$run_dir/drennik_screenshot_2.bmp" "$run_dir/past.ppm" || fail "SDL cannot read frame 2"
expect_pixel "recording past the link" "$run_dir/past.ppm" 12 12 "$red"
rm -f "$run_dir"/drennik_screenshot_*.bmp

key Escape
finish
expect_thanks "Escape"

[ "$failures" -eq 0 ] && echo "shell_e2e_test: all passed"
exit $((failures > 0))
