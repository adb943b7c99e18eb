# game_frames.sh: what the picture tools share (sourced): the real game started in a scratch folder
# under the X server the tool runs on, its frames read from outside, and the tool's own re-run under
# an Xvfb of its own. Under Xvfb's software GL the game's own F10 reads the front buffer, which comes
# back black there, so frames are taken with xwd.
#   . "$src/tools/media/game_frames.sh"   after setting src to the top of the source tree

# start_game EXE WIDTH HEIGHT WORK LOG: the game in WORK with the shipped data, output to LOG; sets pid
# and wid, and ends the script when no window comes. The player's own settings (an inverted mouse)
# and best times stay out of it.
start_game() {
  local exe=$1 width=$2 height=$3 work=$4 log=$5
  (cd "$work" && exec env SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
    "$exe" -dir "$src/data/" -width "$width" -height "$height") \
    >"$log" 2>&1 &
  pid=$!
  wid=$(timeout 30 xdotool search --sync --name '^drennik$' | head -1)
  [ -n "$wid" ] || { echo "the game opened no window:" >&2; cat "$log" >&2; exit 1; }
}

# shot FILE: the game's window as it is now, as a PNG.
shot() { xwd -id "$wid" -silent | convert xwd:- -alpha off "png:$1"; }

# still_running LOG: ends the script, showing the game's output, when the game has gone.
still_running() { kill -0 "$pid" 2>/dev/null || { echo "the game ended early:" >&2; cat "$1" >&2; exit 1; }; }

# absolute PATH: the path from the top, for an output named on the command line.
absolute() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }

# built_game BUILD: the game in the build folder BUILD, or the script ends saying to build it.
built_game() {
  [ -x "$1/drennik" ] || { echo "no game at $1/drennik: build it first" >&2; exit 1; }
  echo "$1/drennik"
}

# on_own_display SCRIPT ARGS...: runs SCRIPT --inner ARGS under an Xvfb of its own, large enough for
# any window the tools ask for.
on_own_display() {
  local script=$1
  shift
  xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bash "$script" --inner "$@"
}
