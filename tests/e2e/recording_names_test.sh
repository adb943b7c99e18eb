#!/usr/bin/env bash
# recording_names_test.sh: two games recording to one name: the second is refused at its start, naming
# the first one's FILE.part, and plays without recording, while the first's run lands whole; a FILE.part
# taken away during a run is said lost, never said kept.
set -uo pipefail

e2e_binary=drennik e2e_name=recording_names
. "$(dirname "$0")/e2e_lib.sh"
export LP_NUM_THREADS=1

mkdir -p "$work/runs"
start_game first drennik -noaudio -dir "$src/data/" -record "$work/runs/same.demo" || exit 1
first_pid=$pid first_dir=$run_dir
# The second's window opens over the first's, whose picture shows through it until it draws: it is
# waited for by its line, not by its picture.
run_dir=$work/second
mkdir -p "$run_dir"
(cd "$run_dir" && exec "$binary" -noaudio -dir "$src/data/" -record "$work/runs/same.demo" >"$run_dir/out" \
  2>"$run_dir/err" </dev/null) &
pid=$!
refused="Demo file $work/runs/same.demo cannot be written: another game is recording into $work/runs/same.demo.part; playing without recording"
said() { [ "$(cat "$run_dir/err")" = "$refused" ] && grep -q '^Uploading Models' "$run_dir/out"; }
for _ in $(seq 6); do said && break; wait_for said; done
said || fail "second: stderr [$(cat "$run_dir/err")]"
# Neither window has the focus now, and an unfocused game pauses: each ends as a closed window does.
kill -TERM "$pid"
ends_within 30
[ "$status" -eq 0 ] || fail "second: status $status"
pid=$first_pid
kill -TERM "$pid"
ends_within 30
[ "$status" -eq 0 ] || fail "first: status $status"
[ -s "$first_dir/err" ] && fail "first: stderr [$(cat "$first_dir/err")]"
[ "$(ls "$work/runs")" = same.demo ] || fail "the folder holds [$(ls "$work/runs" | tr '\n' ' ')]"
(cd "$work" && exec timeout 120 "$binary" -noaudio -dir "$src/data/" -timedemo "$work/runs/same.demo" >"$work/played" 2>&1 </dev/null)
status=$?
[ "$status" -eq 0 ] || fail "the first's run: status $status [$(tail -3 "$work/played")]"

# FILE.part removed under the run: the end says the run is lost, and names no file that is not there.
start_game removed drennik -noaudio -dir "$src/data/" -record "$work/runs/gone.demo" || exit 1
rm "$work/runs/gone.demo.part"
key Escape
ends_within 30
[ "$status" -eq 1 ] || fail "removed: status $status"
[ "$(cat "$run_dir/err")" = "Demo file $work/runs/gone.demo could not be written; $work/runs/gone.demo.part was removed or replaced meanwhile: the run is lost" ] ||
  fail "removed: stderr [$(cat "$run_dir/err")]"
[ -e "$work/runs/gone.demo" ] && fail "removed: gone.demo was made"

[ "$failures" -eq 0 ] && echo "recording names: all passed"
exit $((failures > 0))
