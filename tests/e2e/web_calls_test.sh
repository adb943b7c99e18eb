#!/usr/bin/env bash
# web_calls_test.sh: the build's check of the web layer's call list (cmake/check_web_calls.cmake) on
# copies of src/web: it passes the real one and fails, naming the call, where a call is listed in
# gl_calls.h but not routed by GL/gl.h or GL/glu.h, or routed but not listed.
set -uo pipefail

src=${DRENNIK_SOURCE_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
work=$(mktemp -d /tmp/drennik_web_calls_XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0

# check NAME SED_FILE SED_SCRIPT WANTED: a copy of src/web changed by the sed script (none when empty),
# checked; WANTED is "" for a pass, else what the failure must say.
check() {
  local name=$1 file=$2 script=$3 wanted=$4 tree=$work/$1
  cp -r "$src/src/web" "$tree"
  [ -n "$file" ] && sed -i "$script" "$tree/$file"
  cmake -DWEB_DIR="$tree" -P "$src/cmake/check_web_calls.cmake" >"$tree.out" 2>&1
  local status=$?
  if [ -z "$wanted" ]; then
    [ "$status" -eq 0 ] || { echo "FAIL: $name: status $status: $(cat "$tree.out")"; failures=$((failures + 1)); }
  elif [ "$status" -eq 0 ] || ! tr -s ' \n' ' ' <"$tree.out" | grep -qF "$wanted"; then
    echo "FAIL: $name: status $status, wanted \"$wanted\" in: $(cat "$tree.out")"
    failures=$((failures + 1))
  fi
}

check as_shipped "" "" ""
check gl_call_not_routed GL/gl.h '/#define glFogi web_glFogi/d' "listed, not routed: glFogi"
check glu_call_not_routed GL/glu.h '/#define gluOrtho2D web_gluOrtho2D/d' "listed, not routed: gluOrtho2D"
check gl_call_not_listed gl_calls.h '/X(void, glLineWidth,/d' "routed, not listed: glLineWidth"
check own_call_not_routed GL/gl.h '/#define glDepthMask web_glDepthMask/d' "listed, not routed: glDepthMask"

[ "$failures" -eq 0 ] && echo "the web layer's calls: every check passed"
exit $((failures > 0))
