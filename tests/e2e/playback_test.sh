#!/usr/bin/env bash
# playback_test.sh: what a playback refuses before any window opens (files that are not demos, too
# large or too crowded ones, FIFOs and devices), that a playback writes no file whatever keys it holds,
# and that Escape, the close button, TERM and INT stop it at once however much work a frame of it holds
# (with status 3: it did not play to its end).
set -uo pipefail

e2e_binary=drennik e2e_name=playback
. "$(dirname "$0")/e2e_lib.sh"
export LP_NUM_THREADS=1
cc -o "$work/wm_close" "$src/tests/e2e/wm_close.c" -lX11 || { echo "FAIL: cannot build the close sender"; exit 1; }

demo=$src/demos/level_easy1.demo
header=$(head -7 "$demo")
# game PROGRAM DIR ARGS...: runs PROGRAM in DIR to its end (at most 60 s); status, out and err are kept.
game() {
  local program=$1 dir=$2
  shift 2
  mkdir -p "$dir"
  (cd "$dir" && exec timeout 60 "$bin/$program" -noaudio -dir "$src/data/" "$@" >"$work/out" 2>"$work/err" </dev/null)
  status=$?
}

# ---- refused before a window opens ------------------------------------------------------------------
mkfifo "$work/fifo.demo"
mkdir "$work/folder.demo"
truncate -s $((64 * 1024 * 1024 + 1)) "$work/huge.demo"
{
  echo "$header"
  for _ in $(seq 4097); do echo "K 110 0 0"; done
  echo "f 16 16 0"
  echo "end no level"
} >"$work/crowded.demo"
echo "$header" >"$work/header_only.demo"
# file | the reason given
refused=(
  "$work/fifo.demo|not a regular file"
  "/dev/zero|not a regular file"
  "$work/folder.demo|not a regular file"
  "$work/huge.demo|larger than 64 MB, too large to be a demo"
  "$work/crowded.demo|line 4104: more than 4096 events in one frame"
  "$work/header_only.demo|cut off before its first frame"
)
for row in "${refused[@]}"; do
  file=${row%%|*} reason=${row#*|}
  game drennik "$work/refused" -playdemo "$file"
  [ "$status" -eq 1 ] || fail "$file: status $status"
  [ "$(grep -v XGetInputFocus "$work/err")" = "Demo $file: $reason" ] || fail "$file: stderr [$(cat "$work/err")]"
  grep -q '^Uploading Font' "$work/out" && fail "$file: a window was opened"
done

# ---- a playback writes no file --------------------------------------------------------------------------
# The run as recorded, with F2, F10 and F11 pressed and let go before its first frame: its end is the same.
sed '0,/^f /s//K 283 0 0\nk 283 0 0\nK 291 0 0\nk 291 0 0\nK 292 0 0\nk 292 0 0\nf /' "$demo" >"$work/keys.demo"
[ "$(grep -c '^[Kk] 2[89][0-9] ' "$work/keys.demo")" -eq 6 ] || fail "the keys were not put into the demo"
game drennik "$work/keys" -timedemo "$work/keys.demo"
[ "$status" -eq 0 ] || fail "keys: status $status [$(cat "$work/err")]"
[ "$(sed -n 's/^final: //p' "$work/out")" = "$(sed -n 's/^end //p' "$demo")" ] || fail "keys: a different end"
[ -z "$(ls -A "$work/keys")" ] || fail "keys: the playback wrote $(ls -A "$work/keys" | head -5 | tr '\n' ' ')"
# The editor plays a recording differently (it draws every block), but writes no more.
game drennik-edit "$work/keys_edit" -timedemo "$work/keys.demo"
[ "$status" -le 1 ] || fail "editor keys: status $status"
[ -z "$(ls -A "$work/keys_edit")" ] || fail "editor keys: the playback wrote $(ls -A "$work/keys_edit" | head -5 | tr '\n' ' ')"

# ---- a playback stops at once, however much a frame holds -----------------------------------------------
# One frame to open on, then frames each holding as many new games as a frame may: seconds of work each.
{
  echo "$header"
  echo "f 16 16 0"
  for frame in $(seq 30); do
    for _ in $(seq 4096); do echo "K 110 0 0"; done
    echo "f 16 $((16 + 16 * frame)) 0"
  done
  echo "end no level"
} >"$work/busy.demo"
for way in Escape close TERM INT; do
  run_dir=$work/busy_$way
  mkdir -p "$run_dir"
  (cd "$run_dir" && exec "$bin/drennik" -noaudio -dir "$src/data/" -playdemo "$work/busy.demo" >"$run_dir/out" \
    2>"$run_dir/err" </dev/null) &
  pid=$!
  find_window 60
  [ -n "$wid" ] || { fail "busy $way: no window"; continue; }
  # The first frame shown, in the window the game keeps (SDL may replace the first one it maps).
  wait_for_play || fail "busy $way: nothing drawn"
  case $way in
    Escape) key Escape ;;
    close) window_now && "$work/wm_close" "$wid" ;;
    *) kill -"$way" "$pid" ;;
  esac
  ends_within 10
  [ "$status" -eq 3 ] || fail "busy $way: status $status (999: still playing 10 s later)"
  grep -Eq '^Playback stopped by the player after [0-9]+ of 31 frames$' "$run_dir/out" ||
    fail "busy $way: [$(tail -3 "$run_dir/out")]"
done

[ "$failures" -eq 0 ] && echo "playback: all passed"
exit $((failures > 0))
