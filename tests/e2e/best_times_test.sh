#!/usr/bin/env bash
# best_times_test.sh: the real game clears a level flown out of by a held key and keeps its
# time in the times file of a scratch XDG_DATA_HOME (or below HOME): the bytes, the line on the
# level-cleared screen, a slower run that keeps the best, and a damaged file's bad lines said and dropped.
set -uo pipefail

e2e_binary=drennik e2e_name=times
. "$(dirname "$0")/e2e_lib.sh"

header="# drennik best times: seconds of play to clear each level"

# The shipped data with an open first level: eight empty blocks, so w flies straight out of the
# cube, 40 units from the start, in about 1.3 s of play.
cp -r "$src/data" "$work/open"
printf '\001\003\003\003\003\003\003\003\003' >"$work/open/level_easy1"

# kept_ms FILE: the milliseconds the file keeps for level_easy1, when the file is exactly one such line
# after the header; empty otherwise.
kept_ms() {
  local text
  text=$(cat -A "$1" 2>/dev/null)
  [[ $text =~ ^"$header"\$$'\n'"level_easy1 = "([0-9]+)(\.([0-9]{1,3}))?\$$ ]] || return 0
  local fraction=${BASH_REMATCH[3]}000
  echo $((10#${BASH_REMATCH[1]} * 1000 + 10#${fraction:0:3}))
}

# ---- the first clear: a new best, kept ---------------------------------------------------------
start_game first drennik -dir "$work/open/"
times=$run_dir/data/drennik/times
fly_out || fail "first: the level was not cleared"
sleep 0.3
[ "$(time_whites)" -gt 100 ] || fail "first: no time under the level-cleared texts"
ms=$(kept_ms "$times")
if [ -z "$ms" ]; then
  fail "first: the times file was [$(cat -A "$times" 2>&1)]"
else
  # Holding w from the first frames: 40 units at 0.03 units a millisecond and the time to press.
  [ "$ms" -ge 1300 ] && [ "$ms" -le 8000 ] || fail "first: $ms ms kept for a flight of about 1 333 ms"
fi
[ "$(stat -c %a "$run_dir/data/drennik")" = 700 ] || fail "first: the folder is not the player's alone"
key space
quit
[ -z "$(grep '^drennik: ' "$run_dir/err")" ] || fail "first: lines said: [$(grep '^drennik: ' "$run_dir/err")]"

# ---- a slower run keeps the best that is there ---------------------------------------------------
mkdir -p "$work/slower/data/drennik"
printf '%s\nlevel_easy1 = 0.5\nlevel_so = 99.125\n' "$header" >"$work/slower/data/drennik/times"
cp "$work/slower/data/drennik/times" "$work/slower_before"
start_game slower drennik -dir "$work/open/"
fly_out || fail "slower: the level was not cleared"
sleep 0.3
[ "$(time_whites)" -gt 100 ] || fail "slower: no time under the level-cleared texts"
key space
quit
cmp -s "$work/slower_before" "$run_dir/data/drennik/times" ||
  fail "slower: the file became [$(cat -A "$run_dir/data/drennik/times")]"

# ---- a damaged file: a line for each bad line, which the rewrite with this clear's time keeps -------
# name | the line said, after the file's name | the bad line | bytes of the file before
damaged_cases=(
  "garbage|:1: line skipped: this is not a file of times|this is not a file of times|this is not a file of times"
  "cut|:3: line skipped: level_st|level_st|$header"$'\n'"level_easy1 = 30"$'\n'"level_st"
)
for entry in "${damaged_cases[@]}"; do
  IFS='|' read -r -d '' name told bad bytes <<<"$entry"
  bytes=${bytes%$'\n'}
  mkdir -p "$work/$name/data/drennik"
  printf '%s' "$bytes" >"$work/$name/data/drennik/times"
  start_game "$name" drennik -dir "$work/open/"
  fly_out || fail "$name: the level was not cleared"
  key space
  quit
  grep -Eq '^level_easy1 = [0-9]\.[0-9]{1,3}$' "$run_dir/data/drennik/times" &&
    grep -qxF "$bad" "$run_dir/data/drennik/times" ||
    fail "$name: the file became [$(cat -A "$run_dir/data/drennik/times")]"
  [ "$(grep '^drennik: ' "$run_dir/err")" = "drennik: $run_dir/data/drennik/times$told" ] ||
    fail "$name: lines said: [$(grep '^drennik: ' "$run_dir/err")]"
done

# ---- XDG_DATA_HOME not an absolute path, so not to be used: below the home directory ---------------
mkdir -p "$work/home"
HOME=$work/home data_home=relative/data start_game homeless drennik -dir "$work/open/"
fly_out || fail "homeless: the level was not cleared"
key space
quit
[ -n "$(kept_ms "$work/home/.local/share/drennik/times")" ] ||
  fail "homeless: nothing kept in ~/.local/share/drennik/times"
[ -e "$run_dir/relative" ] && fail "homeless: a relative XDG_DATA_HOME was used"

[ "$failures" -eq 0 ] && echo "best times end to end: all passed"
exit $((failures > 0))
