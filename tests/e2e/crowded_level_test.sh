#!/usr/bin/env bash
# crowded_level_test.sh: a level of more walls than the game draws at 30 frames a second is refused at
# load with its figure and the limit: one of one's own before any window opens, one in the data folder
# as a level that cannot be read, the game playing on.
set -uo pipefail

e2e_binary=drennik e2e_name=crowded_level
. "$(dirname "$0")/e2e_lib.sh"
export LP_NUM_THREADS=1

# A chequerboard of the smallest cells, 18 along each edge, around a free corner.
printf 'depth 7\nlattice 55 55 55 73 73 73\nstart 0.3 0.3 0.3\n' >"$work/crowded.lvl"
said="17496 wall faces, more than the 16000 the game draws at 30 frames a second"

out=$(env -u DISPLAY timeout 60 "$binary" -noaudio "$work/crowded.lvl" 2>"$work/err")
status=$?
[ "$status" -eq 1 ] || fail "own level: status $status"
[ -z "$out" ] || fail "own level: it went on past the file: [$out]"
[ "$(cat "$work/err")" = "Level $work/crowded.lvl: $said" ] || fail "own level: said [$(cat "$work/err")]"

# In the data folder, in the first level's place.
mkdir -p "$work/data"
cp "$src"/data/level_* "$src"/data/*.ogg "$work/data/"
"$bin/tools/levelc" "$work/crowded.lvl" "$work/data/level_easy1" >/dev/null || fail "levelc: status $?"
start_game data drennik -noaudio -dir "$work/data/" || exit 1
quit
[ "$(grep -c '^error $' "$run_dir/out")" -eq 1 ] || fail "data: the refused level is not said as one not read"
[ "$(grep '^drennik: ' "$run_dir/err")" = "drennik: $work/data/level_easy1 is not played: $said" ] ||
  fail "data: said [$(cat "$run_dir/err")]"

[ "$failures" -eq 0 ] && echo "crowded level: all passed"
exit $((failures > 0))
