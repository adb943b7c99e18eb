#!/usr/bin/env bash
# editor_play_test.sh: the editor's F5 plays the level it holds as it is now, by the rules and drawn as
# the game draws it, and at the play's end, whichever way it ends, the editor has its level back
# unchanged; a level the rules cannot play is said and the editor goes on.
set -uo pipefail

e2e_binary=drennik-edit e2e_name=editplay
. "$(dirname "$0")/e2e_lib.sh"

clear_blue="26,26,255"

# grab NAME: the window as it is on screen, in $run_dir/NAME.png.
grab() { xwd -id "$wid" -silent | convert xwd:- "png:$run_dir/$1.png"; }
# blue_pixels NAME: how many pixels of the box round the centre show the open space.
blue_pixels() { convert "$run_dir/$1.png" -crop 100x100+380+280 +repage txt:- | grep -c "($clear_blue)"; }
# title_whites NAME: white pixels where a played level's title stands, at the top of the window.
title_whites() { convert "$run_dir/$1.png" -crop 600x40+100+54 +repage txt:- | grep -c '(250,250,250)'; }
# cube_pixels NAME: pixels of the lit face of the small cubes the editor draws for the empty leaves,
# which the game never draws, between the title and the help.
cube_pixels() { convert "$run_dir/$1.png" -crop 800x380+0+100 +repage txt:- | grep -c '(154,232,255)'; }

playing() { grab play && [ "$(title_whites play)" -gt 100 ]; }
editing() { grab edit && [ "$(title_whites edit)" -eq 0 ] && [ "$(cube_pixels edit)" -gt 300 ]; }
hole_in_play() { grab play && [ "$(title_whites play)" -gt 100 ] && [ "$(blue_pixels play)" -gt 1500 ]; }
hole_in_edit() { grab edit && [ "$(blue_pixels edit)" -gt 1500 ]; }

start_game edit drennik-edit -dir "$src/data/"
# The first level, its empty leaves drawn as small cubes by the editor.
wait_for editing || fail "the editor does not show level 1's empty leaves: $(cube_pixels edit) pixels of them"

# ---- the shipped level played: drawn as the game draws it, then Escape: the editor again ----------
key F5
wait_for playing || fail "F5 started no play (no title)"
[ "$(cube_pixels play)" -lt 50 ] || fail "the play draws the empty leaves, as the editor does: $(cube_pixels play)"
key Escape
wait_for editing || fail "Escape in the play did not give the editor back"
kill -0 "$pid" 2>/dev/null || fail "Escape in the play ended the editor"

# ---- an edit, then a play of the level as it is now, skipped with l ------------------------------
xdotool mousemove --window "$wid" 400 300 2>/dev/null
xdotool click 1 2>/dev/null
sleep 0.3
key 1
wait_for hole_in_edit || fail "no hole in the wall after clicking it and pressing 1"
key F2
wait_for test -s "$run_dir/save" || fail "F2 wrote no save"
cp "$run_dir/save" "$work/before_play"
key F5
# Through the hole the play looks out of the cube: the edit is in it.
wait_for hole_in_play || fail "the play is not of the level as edited: $(blue_pixels play) open pixels"
# The editor's keys reshape nothing in a play: a click grabs the mouse, 1 toggles nothing.
xdotool click 1 2>/dev/null
key 1
sleep 0.3
key l
wait_for hole_in_edit || fail "l in the play did not give the editor back, hole and all"
rm -f "$run_dir/save"
key F2
wait_for test -s "$run_dir/save" || fail "F2 after the play wrote no save"
cmp -s "$work/before_play" "$run_dir/save" || fail "the level changed in the play"

# ---- a level the rules cannot play: said, and the editor goes on ---------------------------------
# F4 leaves the map one block.
key F4
sleep 0.3
key F5
said() { grep -qx "drennik-edit: the level cannot be played: the whole cube is one block: the game would load it as eight solid blocks" "$run_dir/err"; }
wait_for said || fail "an unplayable level was not said: [$(grep drennik-edit "$run_dir/err")]"
sleep 0.5
grab after
[ "$(title_whites after)" -eq 0 ] || fail "an unplayable level was played"
quit

[ "$failures" -eq 0 ] && echo "editor play end to end: all passed"
exit $((failures > 0))
