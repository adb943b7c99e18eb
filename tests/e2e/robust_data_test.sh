#!/usr/bin/env bash
# robust_data_test.sh: missing or broken data never stops the game: no data directory, a missing or garbage
# level, a missing sample, a FIFO or a directory in place of a file, no audio device, a working directory
# that cannot be written. Each case runs the real binary, checks the line it prints, and that the game
# still plays and ends with status 0 on Escape.
set -uo pipefail

e2e_binary=drennik e2e_name=robust
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
game=$binary
[ -n "${KEEP:-}" ] && trap 'echo "kept $work"' EXIT
fail() { echo "FAIL: $case_name: $*"; failures=$((failures + 1)); }

# where: the probe's place as 'y' prints it, once the game has printed it.
where() {
  local lines
  lines=$(grep -c '^pos: ' "$out")
  key y
  wait_for eval '[ "$(grep -c "^pos: " "$out")" -gt '"$lines"' ]' || return 1
  grep '^pos: ' "$out" | tail -1
}

# advance: 'l', then waits until the probe stands at another place, the next level's start: an 'l'
# in the same pass of the loop as the one before would skip no further.
advance() {
  local before tries
  before=$(where)
  key l
  for tries in $(seq 100); do
    [ "$(where)" != "$before" ] && return 0
  done
  fail "the next level did not begin"
}

# play CASE CWD [ENV=VALUE ...] -- ARGS...: starts the game, waits until it plays, presses the keys in
# $keys, then Escape.
play() {
  case_name=$1 cwd=$2
  shift 2
  local envs=()
  while [ "$1" != "--" ]; do envs+=("$1"); shift; done
  shift
  run_dir=$work/runs/$case_name
  mkdir -p "$run_dir"
  out=$run_dir/out err=$run_dir/err
  (cd "$cwd" && exec env "${envs[@]}" "$game" "$@" >"$out" 2>"$err" </dev/null) &
  pid=$!
  # This game's own window, never the last case's while it goes away; keys once the loop draws.
  find_window 60
  if [ -z "$wid" ] || ! wait_for_play; then
    fail "not in play$(game_state)"
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    pid=""
    keys="" after_keys=""
    return
  fi
  for k in ${keys:-}; do
    if [ "$k" = l ]; then advance; else key "$k"; fi
  done
  [ -n "${after_keys:-}" ] && "$after_keys"
  kill -0 "$pid" 2>/dev/null || fail "the game died$(game_state)"
  quit
  grep -q "Thank you for playing drennik." "$out" || fail "no thanks line"
  keys="" after_keys=""
}

expect_line() { grep -qxF -- "$2" "$1" || fail "missing line '$2' in $(basename "$1")"; }

data() { # a private copy of the shipped data in $work/$1/
  rm -rf "$work/$1"
  mkdir -p "$work/$1"
  cp "$src"/data/level_* "$src"/data/save "$src"/data/*.ogg "$work/$1/"
}

# No data directory at all: an empty working directory and no -dir.
mkdir -p "$work/empty"
play no_data "$work/empty" --
expect_line "$err" "  Resources not found! "
expect_line "$out" "    Not found "
grep -q "error $" "$out" || fail "the missing level is not reported"

# A missing first level.
data nolevel; rm "$work/nolevel/level_easy1"
play missing_level "$work/empty" -- -dir "$work/nolevel/"
grep -q "error $" "$out" || fail "the missing level is not reported"

# A garbage first level: bytes that are no records.
data garbage; printf 'this is not a level\x00\xff' > "$work/garbage/level_easy1"
play garbage_level "$work/empty" -- -dir "$work/garbage/"
grep -q "invalid data t$" "$out" || fail "no invalid data line"

# A missing sample: the directory holds the levels, so it is the data directory; that one sound is
# silent, the levels play.
data nosample; rm "$work/nosample/collision2.ogg"
play missing_sample "$work/empty" -- -dir "$work/nosample/"
expect_line "$out" "failed to load $work/nosample/collision2.ogg"
grep -q "Resources not found" "$err" && fail "a missing sample made the levels' directory unfound"
grep -q "error $" "$out" && fail "a level was not read beside a missing sample"

# What is not a regular file is refused at once with the line a missing file gets: the game never waits
# on a FIFO nobody writes, nor reads a directory as a level. (play's own limits are the hang guard: no
# window in 60 s, or no end 30 s after Escape, fails the case.)
data fifo_level; rm "$work/fifo_level/level_easy1"; mkfifo "$work/fifo_level/level_easy1"
play fifo_level "$work/empty" -- -dir "$work/fifo_level/"
grep -q "error $" "$out" || fail "the FIFO level is not reported"

data dir_level; rm "$work/dir_level/level_easy1"; mkdir "$work/dir_level/level_easy1"
play dir_level "$work/empty" -- -dir "$work/dir_level/"
grep -q "error $" "$out" || fail "the directory level is not reported"

data fifo_sample; rm "$work/fifo_sample/collision2.ogg"; mkfifo "$work/fifo_sample/collision2.ogg"
play fifo_sample "$work/empty" -- -dir "$work/fifo_sample/"
expect_line "$out" "failed to load $work/fifo_sample/collision2.ogg"
grep -q "error $" "$out" && fail "a level was not read beside a FIFO sample"

# The seventh level is "save": six skips reach it.
data fifo_save; rm "$work/fifo_save/save"; mkfifo "$work/fifo_save/save"
keys="l l l l l l"
play fifo_save "$work/empty" -- -dir "$work/fifo_save/"
[ "$(grep -c "error $" "$out")" -eq 1 ] || fail "the FIFO save is not reported once"

# A FIFO in place of the settings file reads as no settings file.
mkdir -p "$work/fifo_config/drennik"; mkfifo "$work/fifo_config/drennik/settings"
play fifo_settings "$src" XDG_CONFIG_HOME="$work/fifo_config" --
[ -p "$work/fifo_config/drennik/settings" ] || fail "the FIFO at the settings file was replaced"

# No audio device: the mixer cannot open, the data is still found and the game plays silently.
play no_audio "$src" SDL_AUDIODRIVER=nonexistent --
expect_line "$err" "  Error in Mix_OpenAudio"
grep -q "  Looking in data/$" "$out" || fail "the data search did not run"
grep -q "error $" "$out" && fail "levels not found without audio"

# A working directory nobody can write (root included): F2 saves, F10 and F11 write screenshots.
# F11 is let go once the capture has said it cannot write (in the same pass as the first F11, it
# would capture nothing).
keys="F2 F10 F11" after_keys=capture_said
capture_said() {
  wait_for grep -q "^drennik: capture's frames not written: " "$err"
  key w F11
}
play read_only /proc -- -dir "$src/data/"
[ "$(grep -c 'error $' "$out")" -eq 2 ] || fail "F2 into a read-only directory should report two errors"
grep -q "^drennik: capture's frames not written: drennik_screenshot_1.bmp: " "$err" ||
  fail "F11's capture not said as a capture: [$(grep screenshot_1 "$err")]"

if [ "$failures" -eq 0 ]; then echo "robust data: all cases passed"; exit 0; fi
exit 1
