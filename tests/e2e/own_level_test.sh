#!/usr/bin/env bash
# own_level_test.sh: `drennik FILE` plays one level of one's own: each bad file refused with its reason
# before any window opens; a source and a level file flown out of to a clear, their times kept under
# their files' names beside the six levels', whatever the names hold, and nothing written elsewhere.
set -uo pipefail

e2e_binary=drennik e2e_name=ownlevel
. "$(dirname "$0")/e2e_lib.sh"
export LC_ALL=C

header="# drennik best times: seconds of play to clear each level"
levels=$work/levels
mkdir -p "$levels/sub"

# ---- refused before any window: no display to open one on, so a window tried would say so ---------
printf '\001\002\002\002' >"$levels/cut"
printf '\002' >"$levels/one"
: >"$levels/empty"
printf '\001\002\002\002\002\002\002\002\003\003' >"$levels/after"
printf '\001\002\002\002\002\002\002\002\005' >"$levels/byte"
printf 'depth 3\nsolid 0 0 0 9 1 1\n' >"$levels/box.lvl"
printf 'depth 3\nsolid 0 0 0 8 1 8\nstart 5 5 5\n' >"$levels/wall.lvl"
printf 'depth 3\nsolid 0 0 0 8 1 8\nstart 5 85 5\n' >"$levels/outside.lvl"
printf '\001\002\002\002\002\002\002\002\002' >"$levels/solid"
printf 'a level, it says\n' >"$levels/notes.txt"
head -c 64 "$binary" >"$levels/program"
mkfifo "$levels/fifo"
printf 'depth 3\n' >"$levels/private.lvl"
chmod 000 "$levels/private.lvl"
# file | the line said
refusals=(
  "$levels/missing|no such file"
  "$levels|not a regular file (a directory)"
  "$levels/fifo|not a regular file"
  "$levels/cut|damaged: it ends before its tree is complete"
  "$levels/one|the whole cube is one block: the game would load it as eight solid blocks"
  "$levels/empty|empty: no level in it"
  "$levels/after|damaged: bytes after its tree, from byte 10"
  "$levels/byte|damaged: byte 9 is 0x05, no block"
  "$levels/box.lvl|damaged: line 2: box outside the grid of 8 cells or empty"
  "$levels/wall.lvl|the start 5 5 5 is inside a wall or closer than 0.12 to one"
  "$levels/outside.lvl|the start 5 85 5 is outside the cube"
  "$levels/solid|the start 0 0.4 0 (the sandbox's, as the file names none) is inside a wall or closer than 0.12 to one"
  "$levels/notes.txt|not a level (a level file holds blocks, a level source begins with 'depth')"
  "$levels/program|not a level (a level file holds blocks, a level source begins with 'depth')"
)
# Whoever can read any file (root) reads this one too.
[ -r "$levels/private.lvl" ] || refusals+=("$levels/private.lvl|cannot be read (Permission denied)")
for entry in "${refusals[@]}"; do
  file=${entry%%|*}
  told=${entry#*|}
  out=$(env -u DISPLAY SDL_VIDEODRIVER=x11 timeout 20 "$binary" -noaudio "$file" 2>"$work/err")
  status=$?
  [ "$status" -eq 1 ] || fail "$(basename "$file"): status $status"
  [ -z "$out" ] || fail "$(basename "$file"): it went on past the file: [$out]"
  [ "$(cat "$work/err")" = "Level $file: $told" ] || fail "$(basename "$file"): said [$(cat "$work/err")]"
done
chmod 600 "$levels/private.lvl"

# Two files, or a file with a playback: said, and nothing else happens.
printf 'depth 3\nsolid 0 0 0 8 1 8\nstart 40 40 5\n' >"$levels/near face.lvl"
env -u DISPLAY "$binary" "$levels/near face.lvl" "$levels/one" >/dev/null 2>"$work/err"
[ "$?" -eq 1 ] && [ "$(cat "$work/err")" = "Only one level file: $levels/near face.lvl and $levels/one" ] ||
  fail "two files: said [$(cat "$work/err")]"
env -u DISPLAY "$binary" -playdemo "$src/demos/level1.demo" "$levels/near face.lvl" >/dev/null 2>"$work/err"
[ "$?" -eq 1 ] && [ "$(cat "$work/err")" = "A recorded run plays the level it was recorded on: no level file with -playdemo or -timedemo" ] ||
  fail "a file and a playback: said [$(cat "$work/err")]"

# key PATH: the name a file's time is kept under: its full path, every byte but a-z and 0-9 as _xx.
key_of() {
  local path=$1 text=file_ c i
  for ((i = 0; i < ${#path}; i++)); do
    c=${path:i:1}
    if [[ $c =~ [a-z0-9] ]]; then text+=$c; else text+=$(printf '_%02x' "'$c"); fi
  done
  printf '%s' "$text"
}

# kept_line KEY FILE: the milliseconds the times file keeps under key, empty when it keeps none.
kept_ms() {
  local line
  line=$(grep -F "$1 = " "$2" 2>/dev/null) || return 0
  [[ $line =~ ^"$1 = "([0-9]+)(\.([0-9]{1,3}))?$ ]] || return 0
  local fraction=${BASH_REMATCH[3]}000
  echo $((10#${BASH_REMATCH[1]} * 1000 + 10#${fraction:0:3}))
}

# played NAME FILE: plays FILE to a clear with the best times of the run NAME (the six levels' one
# best there before), then a key ends the game. Nothing but the player's files and the game's output
# may be written.
data_home=$work/player config_home=$work/config
mkdir -p "$data_home/drennik"
printf '%s\nlevel_easy1 = 12.5\n' "$header" >"$data_home/drennik/times"
played() {
  start_game "$1" drennik -dir "$src/data/" "$2"
  fly_out || fail "$1: the level was not cleared"
  wait_for time_up || fail "$1: no time under the level-cleared texts"
  key space
  ends_within 30
  [ "$status" -eq 0 ] || fail "$1: after the clear a key ended the game with status $status"
  [ "$(ls -A "$run_dir")" = "$(printf 'err\nout')" ] || fail "$1: written beside it: [$(ls -A "$run_dir")]"
}
time_up() { [ "$(time_whites)" -gt 100 ]; }

# ---- a source with its own start, named through "../" ------------------------------------------
played source "$levels/sub/../near face.lvl"
grep -q "names no start" "$run_dir/out" && fail "source: its own start was not taken"
source_key=$(key_of "$levels/near face.lvl")
ms=$(kept_ms "$source_key" "$data_home/drennik/times")
# 5 units from the face at 0.03 units a millisecond, and the time to press.
[ -n "$ms" ] && [ "$ms" -ge 160 ] && [ "$ms" -le 8000 ] || fail "source: kept [$(cat -A "$data_home/drennik/times")]"

# ---- a level file as the editor writes it, no start of its own, its name holding a new line ------
odd=$levels/$'new\nline'
# The corner at the origin empty, the sandbox's start there: forward is straight out of the cube.
printf '\001\003\002\002\002\002\002\002\002' >"$odd"
played level_file "$odd"
[ "$(grep -c "names no start: the probe starts where it does in the sandbox, 0 0.4 0" "$run_dir/out")" -eq 1 ] ||
  fail "level_file: the start was not said [$(grep Level "$run_dir/out")]"
file_key=$(key_of "$odd")
[ -n "$(kept_ms "$file_key" "$data_home/drennik/times")" ] || fail "level_file: nothing kept under $file_key"

# The six levels' best stays, each file has one line under its own name, and nothing else is there.
expected=$(printf '%s\n%s\n%s\nlevel_easy1 = 12.5' "$header" "$(grep -F "$file_key = " "$data_home/drennik/times")" \
  "$(grep -F "$source_key = " "$data_home/drennik/times")" | sort)
[ "$(sort "$data_home/drennik/times")" = "$expected" ] || fail "times: [$(cat -A "$data_home/drennik/times")]"
[ "$(ls -A "$data_home/drennik")" = "$(printf 'times\ntimes.lock')" ] ||
  fail "player's folder: [$(ls -A "$data_home/drennik")]"

# ---- a recorded run keeps its level: played back the same with the file gone, refused when damaged ---
cp "$levels/near face.lvl" "$work/kept.lvl"
start_game recorded drennik -noaudio -dir "$src/data/" -record run.demo "$work/kept.lvl"
fly_out || fail "recorded: the level was not cleared"
key space
ends_within 30
[ "$status" -eq 0 ] || fail "recorded: status $status"
run=$run_dir/run.demo
grep -qx "level 0" "$run" && grep -qx "levelfile kept.lvl" "$run" && grep -qx "start 40 40 5" "$run" &&
  grep -Eqx "tree [0-9a-f]{16} 01(0[123])+" "$run" || fail "recorded: the header is [$(head -12 "$run" | cut -c 1-80)]"
rm "$work/kept.lvl"
# Played back with the file gone: it plays to its end as recorded.
(cd "$work" && "$binary" -noaudio -dir "$src/data/" -timedemo "$run" >"$work/played" 2>"$work/played_err")
status=$?
[ "$status" -eq 0 ] || fail "recorded: played back with the file gone, status $status [$(tail -2 "$work/played_err")]"
[ "$(sed -n 's/^final: //p' "$work/played")" = "$(sed -n 's/^end //p' "$run")" ] ||
  fail "recorded: the playback ended as [$(grep final "$work/played")]"
# One digit of its last leaf changed: the tree stays whole, its checksum no longer holds, nothing is played.
sed -E 's/^(tree .*)02$/\103/; t; s/^(tree .*)03$/\102/' "$run" >"$work/damaged.demo"
cmp -s "$run" "$work/damaged.demo" && fail "damaged: the tree was not changed"
out=$(env -u DISPLAY SDL_VIDEODRIVER=x11 "$binary" -noaudio -playdemo "$work/damaged.demo" 2>"$work/err")
status=$?
[ "$status" -eq 1 ] && [[ $(tail -1 "$work/err") =~ ^"Demo $work/damaged.demo: line "[0-9]+": its level is damaged (the tree's checksum differs)"$ ]] ||
  fail "damaged: status $status, said [$(cat "$work/err")]"

[ "$failures" -eq 0 ] && echo "own level end to end: all passed"
exit $((failures > 0))
