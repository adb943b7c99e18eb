#!/usr/bin/env bash
# editor_test.sh: the real level editor under its own Xvfb: a click picks the wall in front, 1 toggles
# that one leaf, F2 writes "save" and its time-stamped backup, making backup/ when missing; after a failed
# load F2 never loses the save that was there.
set -uo pipefail

e2e_binary=drennik-edit e2e_name=editor
. "$(dirname "$0")/e2e_lib.sh"
editor=$binary

level=$src/data/level_easy1
clear_blue="26,26,255"

# launch NAME: starts the editor on the shipped levels in the directory $work/NAME and waits for its window.
launch() {
  run_dir=$work/$1
  mkdir -p "$run_dir"
  (cd "$run_dir" && exec "$editor" -dir "$src/data/" >"$run_dir/out" 2>"$run_dir/err" </dev/null) &
  pid=$!
  find_window 20
  [ -n "$wid" ] || fail "$1: no window"
  # Clicks pick with the camera of the last frame drawn: wait for the first frames (the time gauge is
  # up), as long as a loaded machine takes, in the window the editor shows now.
  wait_for_play || fail "$1: nothing drawn$(game_state)"
  sleep 0.5
}

# grab NAME: the window as it is on screen, in $run_dir/NAME.png.
grab() { xwd -id "$wid" -silent | convert xwd:- "png:$run_dir/$1.png"; }

# color NAME X Y: "srgb(r,g,b)" of that pixel of the picture (rows from the top).
color() { convert "$run_dir/$1.png" -format "%[pixel:p{$2,$3}]" info:; }

# blue_pixels NAME X Y W H: how many pixels of the box are the clear colour, the open space.
blue_pixels() {
  convert "$run_dir/$1.png" -crop "${4}x${5}+${2}+${3}" +repage txt:- | grep -c "($clear_blue)"
}


# ---- click, toggle, save ----------------------------------------------------------------------------

mkdir -p "$work/edit/backup"
before_run=$(date +%s)
launch edit
# The first level starts in the middle of a room, looking at its north wall, which fills the view.
grab before
centre=$(color before 400 300)
[ -n "$centre" ] && [ "$centre" != "srgb($clear_blue)" ] || fail "the centre of the first frame is open space, not a drawn block"
[ "$(blue_pixels before 380 280 100 100)" -eq 0 ] || fail "open space around the centre before any edit"

xdotool mousemove --window "$wid" 400 300 2>/dev/null
xdotool click 1 2>/dev/null
sleep 0.3
key 1
# The toggled leaf of the wall is gone: through the hole the probe sees out of the cube.
hole() { grab after && [ "$(blue_pixels after 380 280 100 100)" -gt 1500 ]; }
wait_for hole ||
  fail "no hole in the wall after clicking it and pressing 1: $(blue_pixels after 380 280 100 100) open pixels"
key F2
wait_for test -s "$work/edit/save" || fail "F2 wrote no save"
sleep 0.3
quit
after_run=$(date +%s)

save=$work/edit/save
if [ -f "$save" ]; then
  [ "$(stat -c %s "$save")" -eq "$(stat -c %s "$level")" ] ||
    fail "save has $(stat -c %s "$save") bytes, level_easy1 $(stat -c %s "$level"): the tree changed shape"
  # cmp -l: one line per differing byte, offset then the two bytes in octal.
  diffs=$(cmp -l "$save" "$level")
  read -r _ saved shipped <<<"$diffs"
  if [ "$(grep -c . <<<"$diffs")" -ne 1 ]; then
    fail "save and level_easy1 differ in other than one byte: [$diffs]"
  elif [ "$saved $shipped" != "3 2" ]; then
    # The clicked wall was solid: the save has that leaf empty.
    fail "the one differing byte is not the wall's solid leaf made empty: [$diffs]"
  fi
fi

backups=$(cd "$work/edit/backup" && ls)
if [ "$(grep -c . <<<"$backups")" -ne 1 ] || ! [[ $backups =~ ^save_[0-9]+$ ]]; then
  fail "backup/ holds [$backups], wanted one save_<seconds>"
else
  stamp=${backups#save_}
  [ "$stamp" -ge "$before_run" ] && [ "$stamp" -le "$after_run" ] ||
    fail "backup time $stamp is not between $before_run and $after_run"
  cmp -s "$save" "$work/edit/backup/$backups" || fail "backup/$backups differs from save"
fi
grep -qx "error " "$work/edit/out" && fail "a save with a backup directory reported an error"

# ---- no backup directory ----------------------------------------------------------------------------

# Nothing selected, nothing changed: F2 makes backup/ and writes the level as it was loaded to both.
launch nobackup
key 1
key F2
wait_for test -s "$work/nobackup/save" || fail "F2 without backup/ wrote no save"
sleep 0.3
quit
cmp -s "$work/nobackup/save" "$level" || fail "the unedited save differs from level_easy1"
backups=$(cd "$work/nobackup/backup" 2>/dev/null && ls)
[[ $backups =~ ^save_[0-9]+$ ]] && cmp -s "$work/nobackup/backup/$backups" "$level" ||
  fail "F2 without backup/ did not make it with one copy of the level: [$backups]"
grep -qx "error " "$work/nobackup/out" && fail "F2 without backup/ reported an error"

# ---- a failed load, then F2 ------------------------------------------------------------------------

# A level maker's own "save", put there by hand a day ago, no backup/. F4 fails and leaves one block;
# two F2 in a row then save that block twice. The maker's work is kept under its own time.
mkdir -p "$work/trap"
cp "$level" "$work/trap/save"
touch -d @1700000000 "$work/trap/save"
launch trap
key F4
sleep 0.2
# Apart: a release and a press of the same key at once is taken for auto-repeat and dropped.
key F2
sleep 0.1
key F2
three_copies() { [ "$(ls "$work/trap/backup" 2>/dev/null | wc -l)" -eq 3 ]; }
wait_for three_copies || fail "two F2 did not make three copies: [$(ls "$work/trap/backup" 2>&1)]"
sleep 0.3
quit
[ "$(grep -cx "error " "$work/trap/out")" -eq 1 ] || fail "the failed load did not print a single 'error '"
cmp -s "$work/trap/backup/save_1700000000" "$level" || fail "the maker's save was not kept as save_1700000000"
printf '\x02' | cmp -s - "$work/trap/save" || fail "save is not the one block F4 left"
block_copies=0
for copy in "$work"/trap/backup/save_*; do
  [ "$copy" = "$work/trap/backup/save_1700000000" ] && continue
  printf '\x02' | cmp -s - "$copy" && block_copies=$((block_copies + 1))
done
[ "$block_copies" -eq 2 ] || fail "two F2 kept $block_copies copies of their own: [$(ls "$work/trap/backup")]"

# ---- saves that cannot be made: said in the window too ----------------------------------------------

# patient COMMAND...: up to a minute until the command succeeds, for an editor slowed by a loaded machine.
patient() {
  for _ in $(seq 6); do
    wait_for "$@" && return 0
  done
  return 1
}

# note_pixels NAME: how many pixels under the gauges have the red of a failed save's lines.
note_pixels() { convert "$run_dir/$1.png" -crop 700x60+0+55 +repage txt:- | grep -c '(255,89,89)'; }

# A "save" that is a link to a private file: not read through for a copy, and left as it is.
mkdir -p "$work/linked" "$work/private"
printf 'private' >"$work/private/notes"
chmod 600 "$work/private/notes"
ln -s "$work/private/notes" "$work/linked/save"
launch linked
grab calm
key F2
said_link() { grep -q 'not saved' "$run_dir/err"; }
patient said_link || fail "linked: F2 said nothing"
# The frame with the lines may come a moment after the line on standard error.
told_in_window() { grab told && [ "$(note_pixels told)" -gt 50 ]; }
patient told_in_window
quit
[ "$(grep '^drennik: ' "$run_dir/err")" = "drennik: save not saved: it is a link to $work/private/notes, not followed to keep a copy of it" ] ||
  fail "linked: stderr [$(cat "$run_dir/err")]"
[ "$(readlink "$work/linked/save")" = "$work/private/notes" ] && [ "$(cat "$work/private/notes")" = private ] ||
  fail "linked: the link or its file changed"
grep -rlq private "$work/linked/backup" && fail "linked: the private file was copied into backup/"
cmp -s "$work/linked/backup/"save_* "$level" || fail "linked: the level itself was not kept in backup/"
[ "$(note_pixels calm)" -eq 0 ] && [ "$(note_pixels told)" -gt 50 ] ||
  fail "linked: the window did not say it ($(note_pixels calm) red pixels before, $(note_pixels told) after)"

# A working folder mounted read-only (where this machine lets a test mount one): each file gets the
# true reason, not a missing folder.
mkdir -p "$work/read_only"
if unshare -m true 2>/dev/null; then
  run_dir=$work/read_only
  (cd "$run_dir" && exec unshare -m sh -c 'mount --bind . . && mount -o remount,ro,bind . . && cd "$0" &&
    exec "$1" -dir "$2" >"$0/../read_only.out" 2>"$0/../read_only.err" </dev/null' "$run_dir" "$editor" "$src/data/") &
  pid=$!
  wid=$(timeout 60 xdotool search --sync --name '^drennik$' 2>/dev/null | head -1)
  wait_for_play || fail "read_only: nothing drawn$(game_state)"
  key F2
  said_twice() { [ "$(grep -c 'not saved' "$work/read_only.err")" -eq 2 ]; }
  patient said_twice || fail "read_only: F2 said [$(cat "$work/read_only.err")]"
  quit
  grep -Eq '^drennik: save not saved: its folder cannot be written$' "$work/read_only.err" &&
    grep -Eq '^drennik: backup/save_[0-9]+ not saved: backup cannot be made \(its folder cannot be written\)$' "$work/read_only.err" ||
    fail "read_only: stderr [$(cat "$work/read_only.err")]"
else
  echo "SKIPPED: the read-only folder case: this machine lets no test mount one"
fi

[ "$failures" -eq 0 ] && echo "editor_e2e_test: all passed"
exit $((failures > 0))
