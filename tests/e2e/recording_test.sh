#!/usr/bin/env bash
# recording_test.sh: a recorded run goes to FILE.part as it is played and becomes FILE when it ends; a game
# killed hard, ended by a fatal signal or stopped by the file size limit leaves FILE.part in whole frames,
# which plays back to its cut; nothing else is ever left beside it. A target that cannot take the run (no
# name, a full disk, a folder that cannot be written) is said before the first frame.
set -uo pipefail

e2e_binary=drennik e2e_name=recording
. "$(dirname "$0")/e2e_lib.sh"
export LP_NUM_THREADS=1

# record NAME [ulimit -f blocks]: starts a recording into $work/NAME/run.demo and plays it for 2.5 s.
record() {
  run_dir=$work/$1
  mkdir -p "$run_dir"
  (cd "$run_dir" && ulimit -f "${2:-unlimited}" && exec "$binary" -noaudio -dir "$src/data/" -record run.demo \
    >"$run_dir/out" 2>"$run_dir/err" </dev/null) &
  pid=$!
  find_window 60
  wait_for_play || fail "$1: nothing drawn"
  # A short flight: longer, and the level may end, where Escape only goes on to the next.
  xdotool mousemove --window "$wid" 400 300 click 1 keydown w
  sleep 0.3
  xdotool keyup w
  sleep 2.2
}

# cut_and_playable NAME [FRAMES]: run.demo.part is all there is, ends on a whole frame, holds at least
# FRAMES of them (10: 2.5 s of play less the last second) and plays to its cut.
cut_and_playable() {
  local part=$run_dir/run.demo.part
  [ "$(ls "$run_dir" | grep -v -e '^out$' -e '^err$')" = run.demo.part ] ||
    fail "$1: the folder holds [$(ls "$run_dir" | tr '\n' ' ')]"
  [ -s "$part" ] || return
  [ "$(tail -c 1 "$part" | od -An -c | tr -d ' ')" = '\n' ] || fail "$1: the file ends inside a line"
  tail -n 1 "$part" | grep -Eq '^f [0-9]+ [0-9]+ [0-9]+$' || fail "$1: the last line is not a frame: [$(tail -n 1 "$part")]"
  local frames
  frames=$(grep -c '^f ' "$part")
  [ "$frames" -ge "${2:-10}" ] || fail "$1: only $frames frames kept"
  (cd "$run_dir" && exec "$binary" -noaudio -dir "$src/data/" -timedemo run.demo.part >"$run_dir/played" 2>"$run_dir/played_err" </dev/null)
  local status=$?
  [ "$status" -eq 2 ] || fail "$1: played back with status $status"
  grep -qxF "Demo run.demo.part was cut off after $frames frames: played to its cut, with no end to compare" \
    "$run_dir/played_err" || fail "$1: played back saying [$(cat "$run_dir/played_err")]"
  rm -f "$run_dir/played" "$run_dir/played_err"
}

# ---- as it goes, and in place at the end --------------------------------------------------------------------
record as_it_goes
grep -q '^f ' "$run_dir/run.demo.part" 2>/dev/null || fail "as it goes: no frame in run.demo.part after 2.5 s"
[ -e "$run_dir/run.demo" ] && fail "as it goes: run.demo is there before the run ended"
xdotool key Escape
ends_within 10
[ "$status" -eq 0 ] || fail "as it goes: status $status"
[ "$(ls "$run_dir" | grep -v -e '^out$' -e '^err$')" = run.demo ] || fail "as it goes: the folder holds [$(ls "$run_dir" | tr '\n' ' ')]"
[ "$(sed -n 's/^end //p' "$run_dir/run.demo")" = "$(sed -n 's/^final: //p' "$run_dir/out")" ] || fail "as it goes: no end line"

# ---- killed hard, or by a fatal signal -----------------------------------------------------------------------
record killed
kill -KILL "$pid"
ends_within 10
cut_and_playable killed

record quit
kill -QUIT "$pid"
ends_within 10
[ "$status" -eq 131 ] || fail "quit: status $status"
[ "$(grep -v -e XGetInputFocus -e ALSA "$run_dir/err")" = "Error : fatal signal SIGQUIT (quit)
Recorded run kept up to its last second in run.demo.part" ] || fail "quit: stderr [$(cat "$run_dir/err")]"
cut_and_playable quit

# ---- past the file size limit: said once, the game plays on ------------------------------------------------
# Five kB: the page looked at when the recording starts fits, and the run's lines reach the limit within
# seconds of play.
record size_limit 5
line="Demo file run.demo could not be written further: the recording stops, run.demo.part keeps it up to here"
wait_for grep -qxF "$line" "$run_dir/err" || wait_for grep -qxF "$line" "$run_dir/err" ||
  wait_for grep -qxF "$line" "$run_dir/err" || fail "size limit: stderr [$(cat "$run_dir/err")]"
kill -0 "$pid" 2>/dev/null || fail "size limit: the game died"
xdotool key Escape
ends_within 10
[ "$status" -eq 1 ] || fail "size limit: status $status"
[ "$(grep -c 'run.demo' "$run_dir/err")" -eq 1 ] || fail "size limit: more than one line [$(cat "$run_dir/err")]"
[ "$(stat -c %s "$run_dir/run.demo.part" 2>/dev/null || echo 0)" -le 5120 ] || fail "size limit: past the limit"
cut_and_playable size_limit 1

# ---- a target that cannot take the run: said before the first frame, the game plays without recording ----
# Small file systems of their own stand for a full disk and a folder that cannot be written; only root
# may mount them.
mounts=()
small_disk() { # small_disk DIR OPTIONS
  mkdir -p "$1"
  [ "$(id -u)" -eq 0 ] && mount -t tmpfs -o "$2" tmpfs "$1" 2>/dev/null && mounts+=("$1")
}
trap 'for m in "${mounts[@]}"; do umount -l "$m"; done; cleanup' EXIT
full=$work/full_disk readonly=$work/read_only
small_disk "$full" size=16k && head -c 1M /dev/zero >"$full/filler" 2>/dev/null
small_disk "$readonly" ro,size=16k
# name | target (empty: the game's own folder is looked at) | why
while IFS='|' read -r name target why; do
  folder=$work/target_$name
  [ -n "$target" ] && folder=$(dirname "$target")
  if [ "$folder" != "$work/target_$name" ] && ! mountpoint -q "$folder"; then
    echo "SKIPPED: -record onto a $name: only root may mount its small file system"
    continue
  fi
  before=$(ls -A "$folder" 2>/dev/null | grep -vx 'out\|err\|config\|data' | tr '\n' ' ')
  start_game "target_$name" drennik -noaudio -dir "$src/data/" -record "$target" || continue
  [ "$(grep -v -e XGetInputFocus -e ALSA "$run_dir/err")" = "Demo file $target cannot be written: $why; playing without recording" ] ||
    fail "$name: by the first frame stderr was [$(cat "$run_dir/err")]"
  quit
  grep -q '^final: ' "$run_dir/out" && fail "$name: a final line for a run not recorded"
  after=$(ls -A "$folder" | grep -vx 'out\|err\|config\|data' | tr '\n' ' ')
  [ "$after" = "$before" ] || fail "$name: the folder held [$before], now [$after]"
done <<TABLE
no_name||it has no name
full_disk|$full/run.demo|the disk is full
read_only_folder|$readonly/run.demo|its folder cannot be written
TABLE

[ "$failures" -eq 0 ] && echo "recording: all passed"
exit $((failures > 0))
