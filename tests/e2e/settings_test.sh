#!/usr/bin/env bash
# settings_test.sh: the real game keeps 'r', 'v' and -sensitivity in the settings file of a
# scratch XDG_CONFIG_HOME: the bytes it writes, what it reads back at the next start (sound off is
# silence on the disk audio driver), damaged lines, a folder it cannot make, and the editor keeping none
# (nor showing the level's title).
set -uo pipefail

e2e_binary=drennik e2e_name=settings
. "$(dirname "$0")/e2e_lib.sh"

header="# drennik settings: on or off; sensitivity in degrees per 100 pixels of mouse motion"

# launch NAME BINARY ARGS...: the game started as start_game does; $settings is its settings file.
launch() {
  settings=${config_home:-$work/$1/config}/drennik/settings
  start_game "$@"
}

# file_is BYTES: the settings file holds exactly these bytes.
file_is() { printf '%s' "$1" | cmp -s - "$settings"; }

# title_whites: white text pixels in the band at the top where a level's title is written.
title_whites() { xwd -id "$wid" -silent | convert xwd:- -crop 800x54+0+56 txt:- | grep -c '(250,250,250)'; }

# Our own lines on standard error, without what the libraries print.
our_errors() { grep '^drennik: ' "$run_dir/err"; }

# ---- no file yet: defaults, and 'r' writes the whole file ---------------------------------------
launch fresh drennik -dir "$src/data/"
# The game, unlike the editor, starts with the first level's title.
[ "$(title_whites)" -gt 500 ] || fail "fresh: no title at the start ($(title_whites) white pixels)"
[ -e "$settings" ] && fail "fresh: a settings file was written before anything changed"
key r
want="$header"$'\n''invert_mouse = on'$'\n''sound = on'$'\n''sensitivity = 20'$'\n'
wait_for file_is "$want" || fail "fresh: after 'r' the file was [$(cat -A "$settings" 2>&1)]"
key v
want="$header"$'\n''invert_mouse = on'$'\n''sound = off'$'\n''sensitivity = 20'$'\n'
wait_for file_is "$want" || fail "fresh: after 'v' the file was [$(cat -A "$settings" 2>&1)]"
quit
[ -z "$(our_errors)" ] || fail "fresh: unexpected lines [$(our_errors)]"
[ "$(stat -c %a "$run_dir/config/drennik")" = 700 ] || fail "fresh: the folder is not the player's alone"

# ---- a hand-written file with a damaged line: one line for it, the rest used; 'r' changes the
# mouse's line and nothing else (the comment, the spacing, the damaged line stay) -------------------
mkdir -p "$work/kept/config/drennik"
printf '# by hand\ninvert_mouse = yes\nsensitivity=40\nsound = loud\n' >"$work/kept/config/drennik/settings"
launch kept drennik -dir "$src/data/"
key r
want='# by hand'$'\n''invert_mouse = off'$'\n''sensitivity=40'$'\n''sound = loud'$'\n'
wait_for file_is "$want" || fail "kept: after 'r' the file was [$(cat -A "$settings" 2>&1)]"
quit
[ "$(our_errors)" = "drennik: $settings:4: line skipped: sound = loud" ] ||
  fail "kept: error lines were [$(our_errors)]"

# ---- the command line's sensitivity wins over the file's and is kept at once --------------------
mkdir -p "$work/line/config/drennik"
printf 'sensitivity = 40\ninvert_mouse = on\n' >"$work/line/config/drennik/settings"
launch line drennik -sensitivity 7.5 -dir "$src/data/"
want='sensitivity = 7.5'$'\n''invert_mouse = on'$'\n'
wait_for file_is "$want" || fail "line: the file was [$(cat -A "$settings" 2>&1)]"
quit

# ---- sound off in the file: the title jingle is not heard; on: it is ----------------------------
# name | sound line | whether the first seconds of the mix hold any sound
sound_cases=(
  "silent|sound = off|no"
  "loud|sound = on|yes"
)
for entry in "${sound_cases[@]}"; do
  IFS='|' read -r name line heard <<<"$entry"
  mkdir -p "$work/$name/config/drennik"
  echo "$line" >"$work/$name/config/drennik/settings"
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$work/$name/mix.raw SDL_DISKAUDIODELAY=23 launch "$name" drennik -dir "$src/data/"
  sleep 2
  quit
  # Any byte other than 0 is sound; the samples are signed 16 bits, silence is all zeros.
  loud_bytes=$(tr -d '\000' <"$work/$name/mix.raw" | wc -c)
  size=$(stat -c %s "$work/$name/mix.raw" 2>/dev/null || echo 0)
  [ "$size" -gt 10000 ] || fail "$name: the disk driver wrote only $size bytes"
  if [ "$heard" = yes ]; then
    [ "$loud_bytes" -gt 1000 ] || fail "$name: the title jingle was not heard ($loud_bytes bytes of sound)"
  else
    [ "$loud_bytes" -eq 0 ] || fail "$name: $loud_bytes bytes of sound with the sound off"
  fi
done

# ---- a folder that cannot be made: one line, and the game plays on --------------------------------
mkdir -p "$work/blocked/config"
echo "in the way" >"$work/blocked/config/drennik"
launch blocked drennik -dir "$src/data/"
key r
key r
key v
sleep 1
kill -0 "$pid" 2>/dev/null || fail "blocked: the game ended"
quit
[ "$(our_errors)" = "drennik: cannot write $settings (its folder cannot be made), settings are not kept" ] ||
  fail "blocked: error lines were [$(our_errors)]"
[ "$(grep -c 'settings are not kept' "$run_dir/err")" -eq 1 ] || fail "blocked: not exactly one line"

# ---- the editor keeps nothing and shows no title ------------------------------------------------
mkdir -p "$work/editor/config/drennik"
printf 'invert_mouse = on\n' >"$work/editor/config/drennik/settings"
launch editor drennik-edit -dir "$src/data/"
sleep 0.5
[ "$(title_whites)" -eq 0 ] || fail "editor: $(title_whites) white pixels where a title would be"
key r
key v
sleep 1
quit
[ "$(cat "$settings")" = "invert_mouse = on" ] || fail "editor: the file became [$(cat -A "$settings")]"
[ -z "$(our_errors)" ] || fail "editor: unexpected lines [$(our_errors)]"

[ "$failures" -eq 0 ] && echo "settings end to end: all passed"
exit $((failures > 0))
