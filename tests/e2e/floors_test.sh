#!/usr/bin/env bash
# floors_test.sh: the build's floors check (cmake/check_floors.cmake) on copies of the sources: it passes
# the real tree and fails, naming the file and the include, on one that runs up the floors, in whichever
# form the include is written.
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
check "angle brackets, world on the game" world/block.cpp '#include <game/game.h>' \
  'src/world/block.cpp: includes game/game.h, a floor above world/ (game/)'
check "blanks around the hash" present/part.cpp '  #  include "app/main.h"' \
  'src/present/part.cpp: includes app/main.h, a floor above present/ (app/)'
check "the plain numbers on SDL, which the browser's build takes from web/" math/c3_tpl.h '#include <SDL.h>' \
  'src/math/c3_tpl.h: includes SDL.h, a floor above math/ (web/)'
check "the plain numbers on GL" math/matrix4_tpl.h '#include <GL/gl.h>' \
  'src/math/matrix4_tpl.h: includes GL/gl.h, a floor above math/ (web/)'
check "a system header" math/c3_tpl.h '#include <cmath>' ""
check "SDL above the browser's floor" base/random.cpp '#include <SDL.h>' ""
check "an include it cannot resolve" world/map.cpp '#include LEVEL_HEADER' \
  'src/world/map.cpp: an include this check cannot read: #include LEVEL_HEADER'
check "a folder that is no floor" shell/util.cpp '#include "base/tweak.h"' \
  'src/shell/util.cpp: its folder is not a floor'

# The build itself: a copy of the project configured and built stops at the check, naming the include.
project=$work/project
mkdir -p "$project"
tar -C "$src" --exclude='./build*' --exclude=./.git -cf - . | tar -C "$project" -xf -
printf '%s\n' '#include <game/game.h>' >>"$project/src/world/block.cpp"
if ! cmake -S "$project" -B "$project/build" >"$work/configure.out" 2>&1; then
  fail "the copy did not configure: $(cat "$work/configure.out")"
elif cmake --build "$project/build" --target drennik_floors >"$work/build.out" 2>&1; then
  fail "the build went on past an include that runs up"
else
  grep -qF 'src/world/block.cpp: includes game/game.h, a floor above world/ (game/)' "$work/build.out" ||
    fail "the build stopped without naming the include: $(cat "$work/build.out")"
fi

[ $failures -eq 0 ] && echo "all floors checks passed"
exit $failures
