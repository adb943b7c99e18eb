#!/usr/bin/env bash
# cli_test.sh: the real binary's command line: the exact messages, streams and exit statuses,
# and how the options reach the video mode. Needs no X display: the failing cases never open a window,
# and the option values are read back from the video-mode error that SDL's window-less driver gives.
set -uo pipefail

src=${DRENNIK_SOURCE_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
bin=${DRENNIK_BINARY_DIR:-$src/build}
game=$bin/drennik
[ -x "$game" ] || { echo "FAIL: no binary at $game"; exit 1; }

work=$(mktemp -d /tmp/drennik_cli_XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
export SDL_AUDIODRIVER=dummy
# The player's own files go to the scratch directory; -help names them.
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

banner=$'\n\ndrennik 1.1\n\t Using libSDL,SDL_mixer under the terms of the GNU LGPL\n\n'
options=" [ -width xx ] [ -height xx ] [ -fullscreen ] [ -noaudio ] [ -dir datadir ] [ -sensitivity n ] [ -classic ] [ -record file | -playdemo file | -timedemo file ] [ levelfile ]"
usage_line="Usage: $game$options"
# What -help says after the usage line.
help_lines="  -sensitivity n  degrees the view turns for 100 pixels of mouse motion, over 0 up to 1000 (default 20)
  -classic        play by the rules as first built: the detector alone, a touch stops the probe, the clock runs from the first frame (the settings' \"rules = classic\")
  -record file    play, and write the run to file
  -playdemo file  play the run in file back in the window; status 1 when it ends differently, 2 when the file was cut off (played to its cut), 3 when stopped before its end
  -timedemo file  play it back as fast as frames are drawn, then print the speed
  levelfile       play that one level: a level source (.lvl) or a level file as the editor's F2 writes it
Settings kept between runs ('r', 'v', -sensitivity): $work/config/drennik/settings
Best time of each cleared level: $work/data/drennik/times"

# Runs the game with the given arguments (and environment from the caller); keeps out, err and status.
run() {
  "$game" "$@" >"$work/out" 2>"$work/err" </dev/null
  status=$?
}

# expect NAME STATUS STDOUT STDERR: the last run against the exact bytes it must have written.
expect() {
  local name=$1 want_status=$2 want_out=$3 want_err=$4
  [ "$status" -eq "$want_status" ] || fail "$name: status $status, wanted $want_status"
  printf '%s' "$want_out" | cmp -s - "$work/out" || fail "$name: stdout was [$(cat -A "$work/out")]"
  printf '%s' "$want_err" | cmp -s - "$work/err" || fail "$name: stderr was [$(cat -A "$work/err")]"
}

# Errors in the command line: nothing on stdout (no banner, no thanks line), no window.
# name | arguments | status | stderr, with \n for line ends
cli_cases=(
  "help alone|-help|0|$usage_line\n${help_lines//$'\n'/\\n}\n"
  "help in the middle|-width 640 -help -bogus -dir|0|$usage_line\n${help_lines//$'\n'/\\n}\n"
  "record last|-noaudio -record|1|Argument missing for -record \n"
  "playdemo last|-playdemo|1|Argument missing for -playdemo \n"
  "timedemo last|-width 640 -timedemo|1|Argument missing for -timedemo \n"
  "two recorded runs at once|-record a.demo -timedemo b.demo|1|Only one of -record, -playdemo and -timedemo\n"
  "the same twice|-playdemo a.demo -playdemo a.demo|1|Only one of -record, -playdemo and -timedemo\n"
  "dir last|-dir|1|Argument missing for -dir \n"
  "dir last after other options|-width 640 -noaudio -dir|1|Argument missing for -dir \n"
  "width last|-fullscreen -width|1|Argument missing for -width \n"
  "height last|-height|1|Argument missing for -height \n"
  "unknown argument|-noaudio -bogus -help|1|$usage_line\nUnrecognized argument -bogus\n"
  "options are case-sensitive|-Width 640|1|$usage_line\nUnrecognized argument -Width\n"
  "a word without an option is a level file|640|1|Level 640: no such file\n"
  "a width past the largest side|-width 16385|1|$usage_line\nSize out of range for -width 16385\n"
  "a width that would turn negative|-width 3000000000|1|$usage_line\nSize out of range for -width 3000000000\n"
  "a height the X server would cut|-noaudio -height 100000 -bogus|1|$usage_line\nSize out of range for -height 100000\n"
  "a number too large for any side|-width 640 -width 4294967296|1|$usage_line\nSize out of range for -width 4294967296\n"
  "a negative side|-height -5|1|$usage_line\nBad value for -height: -5 (a whole number of pixels, 0 for the display's size)\n"
  "trailing non-digits|-width 1024x -height 700|1|$usage_line\nBad value for -width: 1024x (a whole number of pixels, 0 for the display's size)\n"
  "both sides in one|-width 800x600|1|$usage_line\nBad value for -width: 800x600 (a whole number of pixels, 0 for the display's size)\n"
  "no digit at all|-width 640 -height abc|1|$usage_line\nBad value for -height: abc (a whole number of pixels, 0 for the display's size)\n"
  "a sign|-width +800|1|$usage_line\nBad value for -width: +800 (a whole number of pixels, 0 for the display's size)\n"
  "a number past a bad one is not looked at|-width x5 -width 99999|1|$usage_line\nBad value for -width: x5 (a whole number of pixels, 0 for the display's size)\n"
  "sensitivity last|-sensitivity|1|Argument missing for -sensitivity \n"
  "sensitivity of nothing|-sensitivity 0|1|$usage_line\nBad value for -sensitivity: 0 (degrees per 100 pixels, over 0 up to 1000)\n"
  "sensitivity past the largest|-sensitivity 1000.5|1|$usage_line\nBad value for -sensitivity: 1000.5 (degrees per 100 pixels, over 0 up to 1000)\n"
  "sensitivity not a number|-sensitivity fast -help|1|$usage_line\nBad value for -sensitivity: fast (degrees per 100 pixels, over 0 up to 1000)\n"
)
for entry in "${cli_cases[@]}"; do
  IFS='|' read -r name args want_status want_err <<<"$entry"
  # shellcheck disable=SC2086
  SDL_VIDEODRIVER=dummy run $args
  want_err=$(printf '%b_' "$want_err")
  expect "$name" "$want_status" "" "${want_err%_}"
done

# The program name in the usage line is the one the command line gave.
(cd "$bin" && ./drennik -help >"$work/out" 2>"$work/err")
status=$?
expect "usage names the program as called" 0 "" "Usage: ./drennik$options"$'\n'"$help_lines"$'\n'

# Where the player's files live: the XDG variable when it is an absolute path, else below the home.
# variable | its value | HOME | the line of -help that names the file
place_cases=(
  "XDG_CONFIG_HOME|/elsewhere/conf|/home/p|Settings kept between runs ('r', 'v', -sensitivity): /elsewhere/conf/drennik/settings"
  "XDG_CONFIG_HOME||/home/p|Settings kept between runs ('r', 'v', -sensitivity): /home/p/.config/drennik/settings"
  "XDG_CONFIG_HOME|relative/conf|/home/p|Settings kept between runs ('r', 'v', -sensitivity): /home/p/.config/drennik/settings"
  "XDG_DATA_HOME|/elsewhere/share|/home/p|Best time of each cleared level: /elsewhere/share/drennik/times"
  "XDG_DATA_HOME||/home/p|Best time of each cleared level: /home/p/.local/share/drennik/times"
  "XDG_DATA_HOME|share|/home/p|Best time of each cleared level: /home/p/.local/share/drennik/times"
)
for entry in "${place_cases[@]}"; do
  IFS='|' read -r variable value home want <<<"$entry"
  env "$variable=$value" HOME="$home" "$game" -help >/dev/null 2>"$work/err"
  grep -qxF "$want" "$work/err" || fail "$variable=[$value] HOME=$home: -help said [$(cat "$work/err")]"
done

# Neither HOME nor the XDG folders: nothing is kept, one line says so, and no folder is made, not in
# the folder the game runs in nor below the root (a -sensitivity is written at the start otherwise).
mkdir -p "$work/nohome"
made_below_root() { ls -d /.config/drennik /.local/share/drennik 2>/dev/null; }
root_before=$(made_below_root)
(cd "$work/nohome" && env -u HOME -u XDG_CONFIG_HOME -u XDG_DATA_HOME SDL_VIDEODRIVER=dummy \
  "$game" -noaudio -sensitivity 30 >out 2>err </dev/null)
[ "$(sed -n 1p "$work/nohome/err")" = "drennik: neither HOME nor XDG_CONFIG_HOME and XDG_DATA_HOME name a folder, so settings and best times are not kept" ] ||
  fail "no home: errors [$(cat "$work/nohome/err")]"
[ "$(ls -A "$work/nohome" | tr '\n' ' ')" = "err out " ] || fail "no home: the folder holds [$(ls -A "$work/nohome")]"
[ "$(made_below_root)" = "$root_before" ] || fail "no home: folders made below the root: [$(made_below_root)]"
env -u HOME -u XDG_CONFIG_HOME -u XDG_DATA_HOME "$game" -help >/dev/null 2>"$work/err"
grep -qxF "Settings kept between runs ('r', 'v', -sensitivity): not kept (no home folder)" "$work/err" ||
  fail "no home: -help said [$(cat "$work/err")]"

# A demo that cannot be played back is refused after the banner, before any window opens.
printf 'drennik demo 1\ngame 1.1\nlevel 1\n' >"$work/cut.demo"
printf 'drennik demo 7\n' >"$work/newer.demo"
# name | arguments | stderr
demo_cases=(
  "no such demo|-noaudio -playdemo $work/none.demo|Demo $work/none.demo: cannot be opened"
  "a demo cut off in its header|-timedemo $work/cut.demo|Demo $work/cut.demo: cut off in its header"
  "a demo of a newer format|-playdemo $work/newer.demo|Demo $work/newer.demo: format version 7, this game reads version 1"
  "a level file as a demo|-timedemo $src/data/level_easy1|Demo $src/data/level_easy1: not a drennik demo"
)
for entry in "${demo_cases[@]}"; do
  IFS='|' read -r name args want_err <<<"$entry"
  # shellcheck disable=SC2086
  SDL_VIDEODRIVER=dummy run $args
  expect "$name" 1 "$banner" "$want_err"$'\n'
done

# The options as the video mode sees them. SDL's dummy driver has no OpenGL, so setting the mode
# fails and its error line shows width, height and full screen; the status is 1 and nobody is thanked.
# name | arguments | "w x h fullscreen" in the error line
mode_cases=(
  "defaults||800x600 0"
  "width and height|-width 640 -height 480|640x480 0"
  "full screen|-fullscreen -width 1024|1024x600 1"
  "leading zeros|-width 0640 -height 00480|640x480 0"
  "the last value wins|-height 300 -height 400|800x400 0"
  "the largest side and the smallest|-width 16384 -height 1|16384x1 0"
  "other options pass|-noaudio -dir /nowhere/ -height 500|800x500 0"
  "a good sensitivity passes|-sensitivity 35.5 -width 700|700x600 0"
)
for entry in "${mode_cases[@]}"; do
  IFS='|' read -r name args mode <<<"$entry"
  # shellcheck disable=SC2086
  SDL_VIDEODRIVER=dummy run $args
  [ "$status" -eq 1 ] || fail "$name: status $status, wanted 1"
  printf '%s' "$banner" | cmp -s - "$work/out" || fail "$name: stdout was [$(cat -A "$work/out")]"
  first=$(sed -n 1p "$work/err")
  case "$first" in
    "SDL_SetVideoMode error $mode  "?*) ;;
    *) fail "$name: first error line [$first], wanted it to start with 'SDL_SetVideoMode error $mode  '" ;;
  esac
  [ "$(sed -n 2p "$work/err")" = "SDL_SetVideoMode error" ] || fail "$name: no closing mode error line"
  [ "$(wc -l <"$work/err")" -eq 2 ] || fail "$name: stderr has more than the two mode lines: [$(cat "$work/err")]"
done

# No video device at all: the banner, then one line, and status 1.
SDL_VIDEODRIVER=no_such_driver run -noaudio
expect "video cannot start" 1 "$banner" "SDL_Init error SDL_INIT_VIDEO"$'\n'

[ "$failures" -eq 0 ] && echo "shell_cli_test: all passed"
exit $((failures > 0))
