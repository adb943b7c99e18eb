#!/usr/bin/env bash
# floors_test.sh: the build's floors check (cmake/check_floors.cmake) on copies of the sources: it passes
# the real tree and fails, naming the file and the include, on one that runs up the floors.
set -uo pipefail

src=${DRENNIK_SOURCE_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
work=$(mktemp -d /tmp/drennik_floors_XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# check NAME FILE LINE WANTED: a fresh copy of src/ with LINE added to FILE (none when FILE is empty),
# checked; WANTED is "" for a pass, else the line the failure must show (CMake indents it by two).
check() {
  local name=$1 file=$2 line=$3 wanted=$4 tree=$work/$1
  mkdir -p "$tree"
  cp -r "$src/src" "$tree/src"
  if [ -n "$file" ]; then
    mkdir -p "$(dirname "$tree/src/$file")"
    printf '%s\n' "$line" >>"$tree/src/$file"
  fi
  cmake -DSOURCE_DIR="$tree" -P "$src/cmake/check_floors.cmake" >"$tree.out" 2>&1
  local status=$?
  if [ -z "$wanted" ]; then
    [ "$status" -eq 0 ] || fail "$name: status $status: $(cat "$tree.out")"
  else
    [ "$status" -ne 0 ] || fail "$name: passed"
    grep -qxF "  $wanted" "$tree.out" || fail "$name: no line [$wanted] in [$(cat "$tree.out")]"
  fi
}

check "the tree as it is" "" "" ""
check "a floor below" game/game.cpp '#include "world/map.h"' ""
check "world on the game" world/block.cpp '#include "game/game.h"' \
  'src/world/block.cpp: includes game/game.h, a floor above world/ (game/)'
check "math on base" math/quaternion.h '#include "base/tweak.h"' \
  'src/math/quaternion.h: includes base/tweak.h, a floor above math/ (base/)'
check "the recorded runs on the program" app/demo/demo.cpp '#include "app/main.h"' \
  'src/app/demo/demo.cpp: includes app/main.h, a floor above app/demo/ (app/)'
check "a folder that is no floor" shell/util.cpp '#include "base/tweak.h"' \
  'src/shell/util.cpp: its folder is not a floor'

[ $failures -eq 0 ] && echo "all floors checks passed"
exit $failures
