#!/bin/bash
# level_tools_test.sh: the level compiler and inspector as a level maker runs them.
set -u
src=${DRENNIK_SOURCE_DIR:?}
bin=${DRENNIK_BINARY_DIR:?}/tools
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Compiling a shipped source gives the shipped file.
"$bin/levelc" "$src/levels/level_easy1.lvl" "$work/easy1" > "$work/out" || fail "levelc easy1 exit $?"
[ "$(cat "$work/out")" = "$src/levels/level_easy1.lvl -> $work/easy1" ] || fail "levelc progress line: $(cat "$work/out")"
cmp -s "$work/easy1" "$src/data/level_easy1" || fail "compiled easy1 differs from data/level_easy1"

# A bad source: the reason on stderr, exit 1, nothing written; the good pair after it still compiles.
printf 'depth 3\nsolid 0 0 0 9 1 1\n' > "$work/bad.lvl"
printf 'depth 1\nsolid 0 0 0 1 1 1\n' > "$work/good.lvl"
"$bin/levelc" "$work/bad.lvl" "$work/bad" "$work/good.lvl" "$work/good" > /dev/null 2> "$work/err"
[ $? -eq 1 ] || fail "levelc on a bad source should exit 1"
[ "$(cat "$work/err")" = "$work/bad.lvl:2: box outside the grid of 8 cells or empty" ] || fail "levelc error: $(cat "$work/err")"
[ ! -e "$work/bad" ] || fail "levelc wrote a file for a bad source"
[ "$(od -An -tx1 "$work/good" | tr -d ' \n')" = "010203030303030303" ] || fail "good level bytes: $(od -An -tx1 "$work/good")"
"$bin/levelc" > /dev/null 2>&1
[ $? -eq 2 ] || fail "levelc without arguments should exit 2"

# The inspector on a shipped file: the start known by name, the figures, a slice with the start in it.
"$bin/levelinspect" -slice 40 -attempts 20000 "$src/data/level_easy1" > "$work/report" || fail "levelinspect exit $?"
grep -qx "file: $src/data/level_easy1, $(stat -c %s "$src/data/level_easy1") bytes" "$work/report" || fail "file line"
grep -qx 'start 41 40 40.5: free' "$work/report" || fail "start line"
grep -q '^leaves per depth: 0:0 1:0 2:' "$work/report" || fail "leaves line"
grep -qE '^way out: [0-9.]+ units, [0-9.]+ s at full speed, [0-9]+ turns, [0-9]+ blind passages off it$' "$work/report" || fail "way out line"
grep -qx 'straight line out of the start: no' "$work/report" || fail "straight line"
grep -qE '^detector: 20000 attempts, [0-9]+ particles, [0-9.]+ % visible, [0-9.]+ % within 10 units of the way out, [0-9.]+ % in sight of the start$' \
  "$work/report" || fail "detector line"
grep -qE '^sparks in view: [0-9]+ at the start \(best axis\), [0-9]+ looking north as the level begins, median [0-9]+ along the way out, [0-9]+ dark of [0-9]+ points \([0-9]+ %\), [0-9]+ with the outside ahead$' \
  "$work/report" || fail "sparks line"
# Below the sparks line, one line per sampled point of the way, the dark ones and those that look out marked.
read -r dark points outside < <(sed -nE 's/^sparks in view: .* ([0-9]+) dark of ([0-9]+) points .* ([0-9]+) with the outside ahead$/\1 \2 \3/p' "$work/report")
[ "$(grep -cE '^  [0-9]+ along, at [0-9.]+ [0-9.]+ [0-9.]+: [0-9]+(, dark|, the outside ahead)?$' "$work/report")" -eq $((points + outside)) ] \
  || fail "one line per point of the way"
[ "$(grep -cE '^  [0-9]+ along, .*, dark$' "$work/report")" -eq "$dark" ] || fail "dark points marked"
[ "$(grep -cE '^  [0-9]+ along, .*, the outside ahead$' "$work/report")" -eq "$outside" ] || fail "outside points marked"
grep -qE '^  0 along, at 41.00 40.00 40.50: [0-9]+' "$work/report" || fail "first point at the start"
grep -qx 'slice at y 40 (cells 40 to 41.25), x to the right, z down' "$work/report" || fail "slice title"
[ "$(grep -c 'S' <(sed -n '/^slice/,$p' "$work/report" | tail -n +2))" -eq 1 ] || fail "one S in the slice"

# A start inside a wall, and a file that is not there.
"$bin/levelinspect" -start 33 40 40 -attempts 10 "$src/data/level_easy1" | grep -qx 'start 33 40 40: blocked' \
  || fail "blocked start"
"$bin/levelinspect" "$work/none" 2> "$work/err" > /dev/null
[ $? -eq 1 ] && [ "$(cat "$work/err")" = "$work/none: cannot be read" ] || fail "missing file: $(cat "$work/err")"

# Values that are no numbers, or a start outside the cube, are refused with a line and the usage: none is
# taken as 0, and no search starts from nowhere.
# arguments | the first line said
bad_values=(
  "-start nan nan nan|levelinspect: -start takes a number, not \"nan\""
  "-start 40 abc 40|levelinspect: -start takes a number, not \"abc\""
  "-slice abc|levelinspect: -slice takes a number, not \"abc\""
  "-attempts abc|levelinspect: -attempts takes a whole number from 0, not \"abc\""
  "-attempts 10x|levelinspect: -attempts takes a whole number from 0, not \"10x\""
  "-start 40 40 1e30|levelinspect: the start is outside the cube (0 to 80 on each axis)"
  "-start -1 40 40|levelinspect: the start is outside the cube (0 to 80 on each axis)"
)
for entry in "${bad_values[@]}"; do
  IFS='|' read -r arguments said <<<"$entry"
  # shellcheck disable=SC2086
  "$bin/levelinspect" $arguments "$src/data/level_easy1" 2>"$work/err" >/dev/null
  status=$?
  [ "$status" -eq 2 ] && [ "$(head -1 "$work/err")" = "$said" ] || fail "levelinspect $arguments: status $status, [$(head -1 "$work/err")]"
done

# levelc: a start outside the cube is refused, and a damaged line is quoted short, however long its word.
printf 'depth 3\nsolid 0 0 0 8 8 8\nempty 1 1 1 7 7 7\nstart 100 40 40\n' >"$work/outside.lvl"
"$bin/levelc" "$work/outside.lvl" "$work/outside" 2>"$work/err" >/dev/null
[ $? -eq 1 ] && [ "$(cat "$work/err")" = "$work/outside.lvl: the start is outside the cube (0 to 80 on each axis)" ] &&
  [ ! -e "$work/outside" ] || fail "levelc, a start outside: $(cat "$work/err")"
{
  printf 'depth 3\n'
  head -c 10000000 /dev/zero | tr '\0' x
  printf '\nsolid 0 0 0 8 8 8 %s\n' "$(head -c 100000 /dev/zero | tr '\0' y)"
} >"$work/long_word.lvl"
"$bin/levelc" "$work/long_word.lvl" "$work/long_word" 2>"$work/err" >/dev/null
[ "$(cat "$work/err")" = "$work/long_word.lvl:2: unknown command 'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...'" ] ||
  fail "levelc, a long word: $(head -c 200 "$work/err")"
sed -i 2d "$work/long_word.lvl"
"$bin/levelc" "$work/long_word.lvl" "$work/long_word" 2>"$work/err" >/dev/null
[ "$(cat "$work/err")" = "$work/long_word.lvl:2: unexpected 'yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy...'" ] ||
  fail "levelc, a long word after a box: $(head -c 200 "$work/err")"

# A FIFO or a directory given as a file is refused at once with the missing file's line; no tool waits
# on it (timeout is the hang guard).
mkfifo "$work/fifo"
mkdir "$work/folder"
for odd in fifo folder; do
  timeout 10 "$bin/levelinspect" -attempts 10 "$work/$odd" 2> "$work/err" > /dev/null
  [ $? -eq 1 ] && [ "$(cat "$work/err")" = "$work/$odd: cannot be read" ] || fail "levelinspect on a $odd: $(cat "$work/err")"
  timeout 10 "$bin/leveldump" "$work/$odd" "$work/$odd.lvl" 2> "$work/err" > /dev/null
  [ $? -eq 1 ] && [ "$(cat "$work/err")" = "$work/$odd: cannot be read" ] || fail "leveldump on a $odd: $(cat "$work/err")"
  timeout 10 "$bin/levelc" "$work/$odd" "$work/$odd.out" 2> "$work/err" > /dev/null
  [ $? -eq 1 ] && [ "$(cat "$work/err")" = "$work/$odd: cannot be read" ] || fail "levelc on a $odd: $(cat "$work/err")"
done

# The levels table of docs/levels.md: a header, its rule and one row per shipped level.
"$bin/levelinspect" -table "$src/data" > "$work/table" || fail "table exit $?"
[ "$(wc -l < "$work/table")" -eq 9 ] || fail "table has $(wc -l < "$work/table") lines"
grep -q '| sparks at start | sparks north | sparks median |' "$work/table" || fail "table header: sparks looking north"
grep -q '^| level_so | ' "$work/table" || fail "table row for level_so"

[ $failures -eq 0 ] && echo "all tool checks passed"
exit $failures
