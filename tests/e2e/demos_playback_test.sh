#!/usr/bin/env bash
# demos_playback_test.sh: every shipped demo played back with -timedemo by the real game ends exactly
# as it was recorded (its own end line), with the speed line after it; one that ends otherwise fails.
set -uo pipefail

e2e_binary=drennik e2e_name=demos
. "$(dirname "$0")/e2e_lib.sh"
# The player's own files (settings, best times) go to the scratch directory.
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
# One rasteriser thread: the ends do not depend on it, and the suite's other windows keep their share.
export LP_NUM_THREADS=1

# One demo for every level the game has by today's rules, and one by the rules as first built.
for folder in demos demos/classic; do
  want=standard
  [ "$folder" = demos/classic ] && want=classic
  found=("$src/$folder"/*.demo)
  [ -e "${found[0]}" ] || { echo "FAIL: no demos in $src/$folder"; exit 1; }
  levels=$(for demo in "${found[@]}"; do sed -n 's/^level //p' "$demo"; done | sort -n | tr '\n' ' ')
  [ "$levels" = "1 2 3 4 5 6 " ] || fail "$folder starts on levels [$levels], wanted one on each of 1 to 6"
  for demo in "${found[@]}"; do
    [ "$(sed -n 's/^rules //p' "$demo")" = "$want" ] || fail "$demo was not played by the $want rules"
  done
done
demos=("$src"/demos/*.demo "$src"/demos/classic/*.demo)

for demo in "${demos[@]}"; do
  name=${demo#"$src/demos/"}
  (cd "$work" && exec "$binary" -noaudio -dir "$src/data/" -timedemo "$demo" >"$work/out" 2>"$work/err" </dev/null)
  status=$?
  recorded=$(sed -n 's/^end //p' "$demo")
  played=$(sed -n 's/^final: //p' "$work/out")
  frames=$(grep -c '^f ' "$demo")
  if [ "$status" -ne 0 ] || [ "$played" != "$recorded" ]; then
    fail "$name: status $status"$'\n'"  recorded: $recorded"$'\n'"  played:   $played"$'\n'"$(cat "$work/err")"
    continue
  fi
  speed=$(grep -A1 '^final: ' "$work/out" | tail -1)
  [[ "$speed" =~ ^$frames\ frames,\ [0-9]+\.[0-9]{3}\ seconds,\ [0-9]+\.[0-9]\ frames\ a\ second$ ]] ||
    fail "$name: speed line [$speed], wanted $frames frames"
  echo "$name: $speed"
done

# Every demo clears its level, a new best time for a player with none: a playback keeps none of it.
kept=$(find "$work/config" "$work/data" -type f 2>/dev/null)
[ -z "$kept" ] || fail "playbacks wrote the player's files: $kept"

[ "$failures" -eq 0 ] && echo "demos played back: all passed"
exit $((failures > 0))
